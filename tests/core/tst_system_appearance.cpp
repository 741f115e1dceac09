// The system's dark or light choice as Windows keeps it ("AppsUseLightTheme"
// under the Personalize registry key), read through an injected source: the
// values the registry or a file can hold, the fallback to the palette, and a
// controller that follows a change of the setting.

#include "system_appearance.h"
#include "theme_controller.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace system_appearance;

class TestSystemAppearance : public QObject
{
    Q_OBJECT

private slots:
    void darkFromSetting_data();
    void darkFromSetting();
    void readsTheStoreAnewEachTime();
    void unreadableStoreFallsBack();
    void controllerFollowsTheSetting();
};

void TestSystemAppearance::darkFromSetting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("paletteDark");
    QTest::addColumn<bool>("dark");
    // The registry hands a DWORD over as an integer.
    QTest::newRow("dark apps") << QVariant(0) << false << true;
    QTest::newRow("light apps") << QVariant(1) << true << false;
    QTest::newRow("unsigned zero") << QVariant(0u) << false << true;
    // An INI file (or a REG_SZ written by hand) gives text.
    QTest::newRow("zero as text") << QVariant(QStringLiteral("0")) << false << true;
    QTest::newRow("one as text") << QVariant(QStringLiteral("1")) << true << false;
    // Nothing usable: the palette decides, whichever way it says.
    QTest::newRow("missing, dark palette") << QVariant() << true << true;
    QTest::newRow("missing, light palette") << QVariant() << false << false;
    QTest::newRow("other number") << QVariant(2) << true << true;
    QTest::newRow("negative") << QVariant(-1) << false << false;
    QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << true << true;
    QTest::newRow("empty text") << QVariant(QString()) << false << false;
}

void TestSystemAppearance::darkFromSetting()
{
    QFETCH(QVariant, value);
    QFETCH(bool, paletteDark);
    QFETCH(bool, dark);
    QString asked;
    const ValueReader read = [&](const QString &name) {
        asked = name;
        return value;
    };
    QCOMPARE(darkFromAppsUseLightTheme(read, [&] { return paletteDark; }), dark);
    QCOMPARE(asked, QStringLiteral("AppsUseLightTheme"));
}

void TestSystemAppearance::readsTheStoreAnewEachTime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("personalize.ini"));
    const auto write = [&](int light) {
        QSettings store(file, QSettings::IniFormat);
        store.setValue(QString::fromLatin1(kAppsUseLightTheme), light);
    };
    const ValueReader read = settingsReader([&] { return std::make_unique<QSettings>(file, QSettings::IniFormat); });
    const auto lightPalette = [] { return false; };

    QVERIFY(!darkFromAppsUseLightTheme(read, lightPalette));
    write(0);
    QVERIFY(darkFromAppsUseLightTheme(read, lightPalette));
    write(1);
    QVERIFY(!darkFromAppsUseLightTheme(read, [] { return true; }));
}

void TestSystemAppearance::unreadableStoreFallsBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A store whose reader gives up, as a damaged one does: it reports a
    // format error although it would hand out the value.
    const QSettings::Format refusing = QSettings::registerFormat(
        QStringLiteral("refusing"),
        [](QIODevice &, QSettings::SettingsMap &map) {
            map.insert(QString::fromLatin1(kAppsUseLightTheme), 0);
            return false;
        },
        [](QIODevice &, const QSettings::SettingsMap &) { return true; });
    const QString file = dir.filePath(QStringLiteral("personalize.refusing"));
    {
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("AppsUseLightTheme=0\n");
    }
    const ValueReader read = settingsReader([&] { return std::make_unique<QSettings>(file, refusing); });
    QVERIFY(darkFromAppsUseLightTheme(read, [] { return true; }));
    QVERIFY(!darkFromAppsUseLightTheme(read, [] { return false; }));
    // No store, no reader, no fallback.
    QVERIFY(darkFromAppsUseLightTheme(settingsReader([] { return std::unique_ptr<QSettings>(); }), [] { return true; }));
    QVERIFY(!darkFromAppsUseLightTheme(settingsReader({}), [] { return false; }));
    QVERIFY(!darkFromAppsUseLightTheme(ValueReader(), {}));
}

void TestSystemAppearance::controllerFollowsTheSetting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("personalize.ini"));
    QSettings(file, QSettings::IniFormat).setValue(QString::fromLatin1(kAppsUseLightTheme), 1);
    const ValueReader read = settingsReader([&] { return std::make_unique<QSettings>(file, QSettings::IniFormat); });

    ThemeController controller(dir.filePath(QStringLiteral("prefs.ini")));
    controller.setSystemDarkProvider([read] { return darkFromAppsUseLightTheme(read, [] { return false; }); });
    QSignalSpy darkChanges(&controller, &ThemeController::darkChanged);
    QCOMPARE(controller.mode(), ThemeController::Mode::System);
    QVERIFY(!controller.isDark());

    QSettings(file, QSettings::IniFormat).setValue(QString::fromLatin1(kAppsUseLightTheme), 0);
    controller.refreshSystemAppearance();
    QVERIFY(controller.isDark());
    QCOMPARE(darkChanges.count(), 1);
}

QTEST_GUILESS_MAIN(TestSystemAppearance)
#include "tst_system_appearance.moc"
