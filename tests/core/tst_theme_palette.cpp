// The palette QML paints with: it follows the controller, moves every colour
// over 200 ms and never jumps when the look changes again half-way; its state
// and accent colours change with the look, its scales do not.

#include "app_theme.h"
#include "contrast.h"
#include "theme_controller.h"
#include "theme_palette.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using ornavel::color::ColorRole;
using ornavel::color::kColorRoleCount;
using Mode = ThemeController::Mode;
using Extra = ThemePalette::Extra;

namespace {

// Collects the colours the palette shows right now, which may be half-way through an animation.
// The order has to match expected() entry by entry, because the tests compare the two vectors as a
// whole.
std::vector<QColor> snapshot(const ThemePalette &palette)
{
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors.push_back(palette.color(ColorRole(i)));
    colors.push_back(palette.topBarBackground());
    colors.push_back(palette.topBarForeground());
    colors.push_back(palette.cardColor());
    // Runs up to Count, so an accent added between StatusOk and Count is compared without a change
    // here, as long as expected() uses the same bounds.
    for (auto i = std::size_t(Extra::StatusOk); i < std::size_t(Extra::Count); ++i)
        colors.push_back(palette.extra(Extra(i)));
    return colors;
}

// The settled colours of one look, built from the theme data and not from a palette, so they serve
// as an independent reference for snapshot().
std::vector<QColor> expected(const ThemeData &theme)
{
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors.push_back(theme.role(ColorRole(i)));
    colors.push_back(theme.topBarBackground);
    colors.push_back(theme.topBarForeground);
    colors.push_back(theme.resolvedCardColor());
    const bool dark = theme.brightness == ornavel::color::Brightness::Dark;
    // These accents come from accentFor and not from the theme data, so the look is passed on as a
    // flag.
    for (auto i = std::size_t(Extra::StatusOk); i < std::size_t(Extra::Count); ++i)
        colors.push_back(ThemePalette::accentFor(Extra(i), dark));
    return colors;
}

// Contrast ratio of two opaque colours (WCAG relative luminance).
double contrast(const QColor &a, const QColor &b)
{
    return ornavel::color::contrastRatio(a, b);
}

} // namespace

// Each test builds its own palette over the shared controller and changes the look through the
// controller. The palette is a local that gets a plain pointer, so it is gone before init()
// replaces the controller for the next test.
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
    void scales_data();
    void scales();
    void accents_data();
    void accents();
    void darkAccentsReadOnTheDarkSurfaces_data();
    void darkAccentsReadOnTheDarkSurfaces();
    void statusColor_data();
    void statusColor();
    void cardInkReadsOnEveryChoice_data();
    void cardInkReadsOnEveryChoice();
    void badgeIconsReadOnTheirFill();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ThemeController> m_controller;
};

void TestThemePalette::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_controller = std::make_unique<ThemeController>(m_dir->filePath(QStringLiteral("settings.ini")));
    // Fixes the platform to light, so System means the light look on whatever machine runs the
    // tests.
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
    // 0 to 255 and 255 to 0 both pass 127.5 half-way and are expected as 128, so a half rounds up
    // in either direction; 10 to 0 gives exactly 5.
    QTest::newRow("half, rounded") << QColor(0, 10, 255) << QColor(255, 0, 0) << 0.5 << QColor(128, 5, 128);
    // Alpha is blended like the other channels: a quarter of the way from 0 to 200 is 50.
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

// Only System looks at the platform: Light on a dark platform stays light, and Dark on a light one
// is dark.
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
    // The mode is set before the palette exists, so no signal can tell it about the look: it has
    // to ask the controller when it is built. It must also start on the final colours without
    // animating towards them.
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

    // Started before the toggles, so the measured time covers the whole animation and a little
    // more. That fits a check that only sets a lower bound.
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(m_controller->toggleTheme()); // system -> light: same look
    QCoro::waitFor(m_controller->toggleTheme()); // light -> dark
    // Two toggles but one signal: going from System to Light on a light platform leaves the look
    // as it was.
    QCOMPARE(darkSpy.count(), 1);
    // dark() gives the new look at once, while the colours still have the whole way to go.
    QVERIFY(palette.dark());
    QVERIFY(palette.animating());
    QVERIFY(snapshot(palette) == light); // nothing jumps at the switch

    // Runs the event loop while it waits, which the animation needs in order to advance. The 5000
    // ms only limit how long a stuck animation can hold up the test.
    QTRY_VERIFY_WITH_TIMEOUT(!palette.animating(), 5000);
    // Lower bound only: a slow machine makes it longer, never shorter.
    QVERIFY2(clock.elapsed() >= ThemePalette::kAnimationMs - 20, qPrintable(QString::number(clock.elapsed())));
    // An exact comparison: the last step has to land on the target colours themselves, without a
    // rounding remainder.
    QVERIFY(snapshot(palette) == dark);
}

void TestThemePalette::reversalStartsFromCurrentColors()
{
    ThemePalette palette(m_controller.get());
    m_controller->showMode(Mode::Dark);
    // Waits until the first colour has really moved away from light. Without this the reversal
    // would start from the light colours, and the check below would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(palette.primary() != AppTheme::lightTheme().role(ColorRole::primary), 5000);
    const QColor before = palette.primary();
    m_controller->showMode(Mode::Light);
    // Read right after the reversal, before the event loop runs again. An animation that restarted
    // from the full dark colours would show a jump here.
    QCOMPARE(palette.primary(), before);
    QTRY_VERIFY_WITH_TIMEOUT(!palette.animating(), 5000);
    QVERIFY(snapshot(palette) == expected(AppTheme::lightTheme()));
}

void TestThemePalette::withoutAnimationChangesAtOnce()
{
    ThemePalette palette(m_controller.get());
    // With animation off the colours have to be final as soon as showMode returns, which the other
    // tests use to compare settled looks without waiting.
    palette.setAnimationEnabled(false);
    m_controller->showMode(Mode::Dark);
    QVERIFY(!palette.animating());
    QVERIFY(snapshot(palette) == expected(AppTheme::darkTheme()));

    palette.setAnimationEnabled(true);
    m_controller->showMode(Mode::Light);
    QVERIFY(palette.animating());
    // Takes a running animation straight to its end. The check before it makes sure that one was
    // running, so this also shows that animation was switched back on.
    palette.finishAnimation();
    QVERIFY(!palette.animating());
    QVERIFY(snapshot(palette) == expected(AppTheme::lightTheme()));
}

void TestThemePalette::sameLookDoesNotAnimate()
{
    ThemePalette palette(m_controller.get());
    // System on a light platform and Light give the same colours. A change of mode alone must
    // therefore not start an animation or make QML repaint.
    QSignalSpy colors(&palette, &ThemePalette::colorsChanged);
    m_controller->showMode(Mode::Light); // system was light already
    QVERIFY(!palette.animating());
    QCOMPARE(colors.count(), 0);
}

void TestThemePalette::scales_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    const std::pair<const char *, int> rows[] = {
        {"fontHeadlineSmall", 24}, {"fontTitleLarge", 22}, {"fontTitleMedium", 16},
        {"fontBodyLarge", 16},     {"fontBodyMedium", 14}, {"fontBodySmall", 12},
        {"fontLabelLarge", 14},    {"fontLabelSmall", 11}, {"fontButtonLarge", 18},
        {"spacingXs", 4},          {"spacingS", 8},        {"spacingM", 12},
        {"spacingL", 16},          {"spacingXl", 24},      {"spacingXxl", 32},
        {"radiusS", 4},            {"radiusM", 8},         {"radiusL", 12},
        {"radiusXl", 28},
    };
    // The property name is also the row name, so a failing row names the scale that is wrong.
    for (const auto &[name, value] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << value;
}

// Read by name, as QML reads them: the same in both looks, never notified.
void TestThemePalette::scales()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    ThemePalette palette(m_controller.get());
    const QMetaObject *meta = palette.metaObject();
    // An unknown name gives index -1 and with it an invalid property, which the next check reports
    // by name.
    const QMetaProperty property = meta->property(meta->indexOfProperty(qPrintable(name)));
    QVERIFY2(property.isValid(), qPrintable(name));
    // QML does not watch a constant property for changes, so the value has to be the same after
    // the switch to dark, as the last comparison checks.
    QVERIFY(property.isConstant());
    QCOMPARE(property.read(&palette).toInt(), value);
    palette.setAnimationEnabled(false);
    m_controller->showMode(Mode::Dark);
    QCOMPARE(property.read(&palette).toInt(), value);
}

void TestThemePalette::accents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    // The numbers are 0xAARRGGBB; fromRgba keeps the alpha byte, which is FF for each of these
    // opaque colours.
    const auto row = [](const char *name, QRgb light, QRgb dark) {
        QTest::newRow(name) << QString::fromLatin1(name) << QColor::fromRgba(light) << QColor::fromRgba(dark);
    };
    row("statusOk", 0xFF4CAF50, 0xFF66BB6A);
    row("statusSoon", 0xFFFF9800, 0xFFFFA726);
    row("statusLate", 0xFFF44336, 0xFFE57373);
    // Some accents are the same in both looks. Their rows make sure that the switch to dark leaves
    // them alone.
    row("onStatus", 0xFFFFFFFF, 0xFFFFFFFF);
    row("destructive", 0xFFFF5252, 0xFFFF5252);
    row("destructiveText", 0xFFF44336, 0xFFE57373);
    row("urgent", 0xFFFFA000, 0xFFFFA000);
    row("muted", 0xFF9E9E9E, 0xFF9E9E9E);
    row("actionEdit", 0xFF2196F3, 0xFF64B5F6);
    row("actionPrint", 0xFFFBC02D, 0xFFFFEB3B);
    row("destructiveFill", 0xFFD32F2F, 0xFFD32F2F);
}

void TestThemePalette::accents()
{
    QFETCH(QString, name);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    ThemePalette palette(m_controller.get());
    // A property that does not exist gives an invalid colour, which equals none of the expected
    // ones, so a misspelt name fails here.
    QCOMPARE(palette.property(qPrintable(name)).value<QColor>(), light);

    QSignalSpy colors(&palette, &ThemePalette::colorsChanged);
    m_controller->showMode(Mode::Dark);
    QVERIFY(palette.animating());
    // Half-way through, the accent would match neither column, so the animation is finished before
    // the dark value is read. The signal is only required to have come at least once, since the
    // number of steps depends on timing.
    palette.finishAnimation();
    QVERIFY(!colors.isEmpty());
    QCOMPARE(palette.property(qPrintable(name)).value<QColor>(), dark);
}

// The dark tones were chosen to read as text and badges on the dark
// background and cards, where the light tones are too deep.
void TestThemePalette::darkAccentsReadOnTheDarkSurfaces_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("statusOk") << int(Extra::StatusOk);
    QTest::newRow("statusSoon") << int(Extra::StatusSoon);
    QTest::newRow("statusLate") << int(Extra::StatusLate);
    QTest::newRow("destructive") << int(Extra::Destructive);
    QTest::newRow("destructiveText") << int(Extra::DestructiveText);
    QTest::newRow("urgent") << int(Extra::Urgent);
    QTest::newRow("muted") << int(Extra::Muted);
    QTest::newRow("actionEdit") << int(Extra::ActionEdit);
    QTest::newRow("actionPrint") << int(Extra::ActionPrint);
    QTest::newRow("reorderCritical") << int(Extra::ReorderCritical);
    QTest::newRow("reorderSoon") << int(Extra::ReorderSoon);
    QTest::newRow("chartPreventive") << int(Extra::ChartPreventive);
    QTest::newRow("chartCorrective") << int(Extra::ChartCorrective);
    QTest::newRow("chartBreakdowns") << int(Extra::ChartBreakdowns);
    QTest::newRow("chartRepairTime") << int(Extra::ChartRepairTime);
    QTest::newRow("chartDowntime") << int(Extra::ChartDowntime);
}

void TestThemePalette::darkAccentsReadOnTheDarkSurfaces()
{
    QFETCH(int, which);
    const ThemeData &dark = AppTheme::darkTheme();
    // Taken straight from the static function with the dark flag, so neither a palette nor an
    // animation is involved.
    const QColor accent = ThemePalette::accentFor(Extra(which), true);
    for (const QColor &surface : {dark.role(ColorRole::background), dark.resolvedCardColor()}) {
        const double ratio = contrast(accent, surface);
        // Each accent has to reach 4:1 on both the background and the card. The first surface that
        // falls short ends the row, and the message gives both colours and the ratio.
        QVERIFY2(ratio >= 4.0, qPrintable(QStringLiteral("%1 on %2: %3")
                                              .arg(accent.name(), surface.name())
                                              .arg(ratio)));
    }
}

// 3 and -1 lie just outside the known range of 0 to 2 on either side, and both have to give the
// muted colour.
void TestThemePalette::statusColor_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("same");
    QTest::newRow("up to date") << 0 << QStringLiteral("statusOk");
    QTest::newRow("soon") << 1 << QStringLiteral("statusSoon");
    QTest::newRow("late") << 2 << QStringLiteral("statusLate");
    QTest::newRow("unknown, above") << 3 << QStringLiteral("muted");
    QTest::newRow("unknown, negative") << -1 << QStringLiteral("muted");
}

void TestThemePalette::statusColor()
{
    QFETCH(int, status);
    QFETCH(QString, same);
    ThemePalette palette(m_controller.get());
    // The loop compares colours right after each change of mode, which needs them to be settled at
    // once.
    palette.setAnimationEnabled(false);
    for (const Mode mode : {Mode::Light, Mode::Dark}) {
        m_controller->showMode(mode);
        QColor returned;
        // Called by name, as QML does it: the call fails if the method is missing or its parameter
        // types do not match.
        QVERIFY(QMetaObject::invokeMethod(&palette, "statusColor", Q_RETURN_ARG(QColor, returned),
                                          Q_ARG(int, status)));
        QCOMPARE(returned, palette.property(qPrintable(same)).value<QColor>());
        // The list is only compared for 0 to 2; for the unknown values -1 and 3 it would be
        // indexed outside the known statuses.
        if (status >= 0 && status <= 2)
            QCOMPARE(palette.statusColors().at(status), returned);
    }
}

// No GUI application is needed, since QColor works without one. The test functions below can
// follow this line because the class above already declares them.
QTEST_GUILESS_MAIN(TestThemePalette)
#include "tst_theme_palette.moc"

// Every colour a task or a reservation can be given carries its card text at
// 4.5:1 or better: dark ink on the light accents, white on the deep ones.
void TestThemePalette::cardInkReadsOnEveryChoice_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("ink");
    // The inks are taken from the palette, so the rows only fix which of the two is chosen.
    // Whether that ink is readable is measured separately.
    const QColor dark = ThemePalette::inkDark();
    const QColor white = ThemePalette::inkLight();
    QTest::newRow("blue accent") << QColor::fromRgba(0xFF448AFF) << dark;
    QTest::newRow("purple accent") << QColor::fromRgba(0xFFE040FB) << dark;
    // Pure white on this red reaches only about 3.2:1, short of the 4.5:1 asked for, so the dark
    // ink has to be chosen.
    QTest::newRow("red accent") << QColor::fromRgba(0xFFFF5252) << dark;
    QTest::newRow("green accent (white was 1.4:1)") << QColor::fromRgba(0xFF69F0AE) << dark;
    QTest::newRow("orange accent") << QColor::fromRgba(0xFFFFAB40) << dark;
    QTest::newRow("pink accent") << QColor::fromRgba(0xFFFF4081) << dark;
    // The other way round: on this brown pure white has about 6.5:1, while even pure black would
    // have only about 3.2:1.
    QTest::newRow("brown") << QColor::fromRgba(0xFF795548) << white;
    QTest::newRow("purple") << QColor::fromRgba(0xFF9C27B0) << white;
    QTest::newRow("black") << QColor(Qt::black) << white;
    QTest::newRow("white") << QColor(Qt::white) << dark;
}

void TestThemePalette::cardInkReadsOnEveryChoice()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, ink);
    ThemePalette palette(m_controller.get());
    QColor chosen;
    QVERIFY(QMetaObject::invokeMethod(&palette, "inkOn", Q_RETURN_ARG(QColor, chosen),
                                      Q_ARG(QColor, fill)));
    // Two separate checks: the choice has to be the expected ink, and that ink has to reach 4.5:1
    // on the fill. Changing an ink constant can break the second while the first still holds.
    QCOMPARE(chosen, ink);
    QVERIFY2(contrast(chosen, fill) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(chosen.name(), fill.name()).arg(contrast(chosen, fill))));
}

// A state badge's icon reads at 3:1 or better on its fill in the dark look.
void TestThemePalette::badgeIconsReadOnTheirFill()
{
    ThemePalette palette(m_controller.get());
    // Without this the colours would be read at the start of the animation, while they are still
    // those of the light look.
    palette.setAnimationEnabled(false);
    m_controller->showMode(Mode::Dark);
    const QList<QColor> fills = palette.statusColors();
    const QList<QColor> icons = palette.property("onStatusColors").value<QList<QColor>>();
    // Icons and fills are paired by index, so the number of icons is settled before the loop uses
    // it.
    QCOMPARE(icons.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(contrast(icons[i], fills[i]) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(icons[i].name(), fills[i].name())));
    m_controller->showMode(Mode::Light);
    // In the light look all three icons share the onStatus colour; the 3:1 ratio is only measured
    // for the dark look above.
    QCOMPARE(palette.property("onStatusColors").value<QList<QColor>>(),
             QList<QColor>(3, palette.onStatus()));
}
