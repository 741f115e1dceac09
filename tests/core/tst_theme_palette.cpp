// The palette QML paints with: it follows the controller, moves every colour
// over 200 ms and never jumps when the look changes again half-way.

#include "app_theme.h"
#include "theme_controller.h"
#include "theme_palette.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using ornavel::color::ColorRole;
using ornavel::color::kColorRoleCount;
using Mode = ThemeController::Mode;

namespace {

std::vector<QColor> snapshot(const ThemePalette &palette)
{
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors.push_back(palette.color(ColorRole(i)));
    colors.push_back(palette.topBarBackground());
    colors.push_back(palette.topBarForeground());
    colors.push_back(palette.cardColor());
    return colors;
}

std::vector<QColor> expected(const ThemeData &theme)
{
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors.push_back(theme.role(ColorRole(i)));
    colors.push_back(theme.topBarBackground);
    colors.push_back(theme.topBarForeground);
    colors.push_back(theme.resolvedCardColor());
    return colors;
}

} // namespace

class TestThemePalette : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lerp_data();
    void lerp();
    void startsWithTheControllersLook_data();
    void startsWithTheControllersLook();
    void changeTakesTheAnimationTime();
    void reversalStartsFromCurrentColors();
    void withoutAnimationChangesAtOnce();
    void sameLookDoesNotAnimate();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ThemeController> m_controller;
};

void TestThemePalette::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_controller = std::make_unique<ThemeController>(m_dir->filePath(QStringLiteral("settings.ini")));
    m_controller->setSystemDarkProvider([] { return false; });
}

void TestThemePalette::lerp_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<qreal>("t");
    QTest::addColumn<QColor>("result");
    QTest::newRow("start") << QColor(0, 0, 0) << QColor(255, 255, 255) << 0.0 << QColor(0, 0, 0);
    QTest::newRow("end") << QColor(0, 0, 0) << QColor(255, 255, 255) << 1.0 << QColor(255, 255, 255);
    QTest::newRow("half, rounded") << QColor(0, 10, 255) << QColor(255, 0, 0) << 0.5 << QColor(128, 5, 128);
    QTest::newRow("alpha moves too") << QColor(0, 0, 0, 0) << QColor(0, 0, 0, 200) << 0.25 << QColor(0, 0, 0, 50);
}

void TestThemePalette::lerp()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(qreal, t);
    QFETCH(QColor, result);
    QCOMPARE(ThemePalette::lerp(from, to, t), result);
}

void TestThemePalette::startsWithTheControllersLook_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<bool>("dark");
    QTest::newRow("system, light platform") << Mode::System << false << false;
    QTest::newRow("system, dark platform") << Mode::System << true << true;
    QTest::newRow("light on a dark platform") << Mode::Light << true << false;
    QTest::newRow("dark") << Mode::Dark << false << true;
}

void TestThemePalette::startsWithTheControllersLook()
{
    QFETCH(Mode, mode);
    QFETCH(bool, systemDark);
    QFETCH(bool, dark);
    m_controller->setSystemDarkProvider([systemDark] { return systemDark; });
    m_controller->showMode(mode);
    ThemePalette palette(m_controller.get());
    QCOMPARE(palette.dark(), dark);
    QVERIFY(snapshot(palette) == expected(AppTheme::forDark(dark)));
    QVERIFY(!palette.animating());
}

void TestThemePalette::changeTakesTheAnimationTime()
{
    ThemePalette palette(m_controller.get());
    const auto light = expected(AppTheme::lightTheme());
    const auto dark = expected(AppTheme::darkTheme());
    QSignalSpy darkSpy(&palette, &ThemePalette::darkChanged);

    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(m_controller->toggleTheme()); // system -> light: same look
    QCoro::waitFor(m_controller->toggleTheme()); // light -> dark
    QCOMPARE(darkSpy.count(), 1);
    QVERIFY(palette.dark());
    QVERIFY(palette.animating());
    QVERIFY(snapshot(palette) == light); // nothing jumps at the switch

    QTRY_VERIFY_WITH_TIMEOUT(!palette.animating(), 5000);
    // Lower bound only: a slow machine makes it longer, never shorter.
    QVERIFY2(clock.elapsed() >= ThemePalette::kAnimationMs - 20, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(snapshot(palette) == dark);
}

void TestThemePalette::reversalStartsFromCurrentColors()
{
    ThemePalette palette(m_controller.get());
    m_controller->showMode(Mode::Dark);
    QTRY_VERIFY_WITH_TIMEOUT(palette.primary() != AppTheme::lightTheme().role(ColorRole::primary), 5000);
    const QColor before = palette.primary();
    m_controller->showMode(Mode::Light);
    QCOMPARE(palette.primary(), before);
    QTRY_VERIFY_WITH_TIMEOUT(!palette.animating(), 5000);
    QVERIFY(snapshot(palette) == expected(AppTheme::lightTheme()));
}

void TestThemePalette::withoutAnimationChangesAtOnce()
{
    ThemePalette palette(m_controller.get());
    palette.setAnimationEnabled(false);
    m_controller->showMode(Mode::Dark);
    QVERIFY(!palette.animating());
    QVERIFY(snapshot(palette) == expected(AppTheme::darkTheme()));

    palette.setAnimationEnabled(true);
    m_controller->showMode(Mode::Light);
    QVERIFY(palette.animating());
    palette.finishAnimation();
    QVERIFY(!palette.animating());
    QVERIFY(snapshot(palette) == expected(AppTheme::lightTheme()));
}

void TestThemePalette::sameLookDoesNotAnimate()
{
    ThemePalette palette(m_controller.get());
    QSignalSpy colors(&palette, &ThemePalette::colorsChanged);
    m_controller->showMode(Mode::Light); // system was light already
    QVERIFY(!palette.animating());
    QCOMPARE(colors.count(), 0);
}

QTEST_GUILESS_MAIN(TestThemePalette)
#include "tst_theme_palette.moc"
