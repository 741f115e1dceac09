// The theme controller over a preference file of its own: loading, toggling,
// invalid stored values, store failures and the closed state.

#include "theme_controller.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "wait_for_task.h"

using Mode = ThemeController::Mode;

namespace {

// Truncate drops what an earlier call left, so a test can write the same path twice. The file
// closes when the function returns, so the bytes are on disk before a controller looks at them. A
// failed QVERIFY in here leaves only this helper; the calling test is marked failed but carries
// on.
void writeRaw(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

using ornavel::failureOf;

// Takes the task by value because failureOf consumes it. The result is false both for a task that
// succeeds and for one that fails with another type, so a true answer means the store error and
// nothing else.
bool failsWithStoreError(QCoro::Task<void> task)
{
    const std::exception_ptr failure = failureOf(std::move(task));
    if (!failure)
        return false;
    try {
        // An exception_ptr cannot be asked for its type, so the failure is thrown again and the
        // catch clauses sort it.
        std::rethrow_exception(failure);
    } catch (const ThemeStoreError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Opens the settings anew on each call instead of asking the controller, so the tests see what was
// really stored. A key without a group lives under [General] in an INI file, which is why the raw
// test files use that header. A missing entry gives an invalid QVariant whose toInt() is 0, the
// same as a stored 0.
QVariant storedTheme(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(QStringLiteral("theme"));
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. init() runs before every test and every data row, so rows cannot see
// each other's files.
class TestThemeController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsInSystemMode();
    void loadTheme_data();
    void loadTheme();
    void toggleTheme_data();
    void toggleTheme();
    void toggleFromSystemWhileSystemIsDark();
    void toggleStoresBeforeChanging();
    void failedWriteKeepsMode();
    void damagedStoreFallsBackToSystem_data();
    void damagedStoreFallsBackToSystem();
    void damagedStoreIsSetAsideNeverDeleted();
    void closedControllerEmitsNothing();
    void systemModeFollowsThePlatform();

private:
    // Owns the folder on disk: replacing or destroying the object removes the folder with all that
    // the test left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestThemeController::init()
{
    // Assigning the new folder destroys the previous one. Only the path of the settings file is
    // made here, not the file, so a test that writes nothing starts without a store.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("settings.ini"));
}

void TestThemeController::startsInSystemMode()
{
    ThemeController controller(m_file);
    QCOMPARE(controller.mode(), Mode::System);
    QVERIFY(!failureOf(controller.loadTheme())); // no file at all
    QCOMPARE(controller.mode(), Mode::System);
    QVERIFY(!QFile::exists(m_file)); // loading never writes
}

// Rows with an invalid value mostly start from Light or Dark: there, keeping the mode and falling
// back to System give different results, and keeping it is what is expected.
void TestThemeController::loadTheme_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Mode>("before");
    QTest::addColumn<Mode>("after");

    QTest::newRow("no entry") << QByteArray("[General]\nother=1\n") << Mode::System << Mode::System;
    QTest::newRow("0 system") << QByteArray("[General]\ntheme=0\n") << Mode::Dark << Mode::System;
    QTest::newRow("1 light") << QByteArray("[General]\ntheme=1\n") << Mode::System << Mode::Light;
    QTest::newRow("2 dark") << QByteArray("[General]\ntheme=2\n") << Mode::System << Mode::Dark;
    QTest::newRow("3 out of range") << QByteArray("[General]\ntheme=3\n") << Mode::Light << Mode::Light;
    QTest::newRow("-1 out of range") << QByteArray("[General]\ntheme=-1\n") << Mode::Dark << Mode::Dark;
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and pass for Light, so the row
    // shows that the range is checked before any narrowing.
    QTest::newRow("huge number") << QByteArray("[General]\ntheme=4294967297\n") << Mode::System << Mode::System;
    QTest::newRow("text") << QByteArray("[General]\ntheme=dark\n") << Mode::Light << Mode::Light;
    // Cutting 1.5 down to 1 would give Light, which the Dark start makes visible.
    QTest::newRow("decimal") << QByteArray("[General]\ntheme=1.5\n") << Mode::Dark << Mode::Dark;
    QTest::newRow("empty") << QByteArray("[General]\ntheme=\n") << Mode::Light << Mode::Light;
    // QSettings splits an unquoted value at its commas, so this entry arrives as a string list and
    // not as text.
    QTest::newRow("list") << QByteArray("[General]\ntheme=1, 2\n") << Mode::System << Mode::System;
    // Reading true as 1 would turn Dark into Light.
    QTest::newRow("boolean") << QByteArray("[General]\ntheme=true\n") << Mode::Dark << Mode::Dark;
    // Damaged beyond reading: the system mode (damagedStoreFallsBackToSystem).
    QTest::newRow("not an ini file") << QByteArray("\x00\x01\x02garbage", 10) << Mode::Light << Mode::System;
}

void TestThemeController::loadTheme()
{
    QFETCH(QByteArray, file);
    QFETCH(Mode, before);
    QFETCH(Mode, after);
    writeRaw(m_file, file);

    ThemeController controller(m_file);
    // showMode sets the starting mode without storing it; the byte comparison below would fail if
    // it wrote. The spy comes after it, so only changes made by loading are counted.
    controller.showMode(before);
    QSignalSpy changes(&controller, &ThemeController::modeChanged);
    QVERIFY(!failureOf(controller.loadTheme()));
    QCOMPARE(controller.mode(), after);
    // The stored value is left as it was: the choice is the user's to redo.
    QFile reread(m_file);
    QVERIFY(reread.open(QIODevice::ReadOnly));
    QCOMPARE(reread.readAll(), file);
    // A row that keeps its mode, such as theme=3 with Light before and after, must also stay
    // silent.
    if (before == after && !file.contains("theme=0"))
        QCOMPARE(changes.count(), 0);
}

// "modes" lists the mode announced by each toggle in order, and "stored" is the number left in the
// file at the end. System and Dark both go to Light, Light goes to Dark, and a toggle never leads
// back to System: a stored 0 toggled three times gives Light, Dark, Light and leaves 1.
void TestThemeController::toggleTheme_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<QList<Mode>>("modes");
    QTest::addColumn<int>("stored");

    // Empty bytes mean that no file is written at all, so the first toggle has to create the
    // store.
    QTest::newRow("from system, nothing stored") << QByteArray() << 1 << QList<Mode>{Mode::Light} << 1;
    QTest::newRow("stored 2, one toggle") << QByteArray("[General]\ntheme=2\n") << 1 << QList<Mode>{Mode::Light} << 1;
    QTest::newRow("stored 1, one toggle") << QByteArray("[General]\ntheme=1\n") << 1 << QList<Mode>{Mode::Dark} << 2;
    QTest::newRow("stored 1, two toggles") << QByteArray("[General]\ntheme=1\n") << 2
                                           << QList<Mode>{Mode::Dark, Mode::Light} << 1;
    QTest::newRow("stored 0, three toggles") << QByteArray("[General]\ntheme=0\n") << 3
                                             << QList<Mode>{Mode::Light, Mode::Dark, Mode::Light} << 1;
    // The invalid text leaves the controller in System, so the toggle gives Light and overwrites
    // the entry with 1.
    QTest::newRow("invalid stored, one toggle") << QByteArray("[General]\ntheme=abc\n") << 1
                                                << QList<Mode>{Mode::Light} << 1;
}

void TestThemeController::toggleTheme()
{
    QFETCH(QByteArray, file);
    QFETCH(int, toggles);
    QFETCH(QList<Mode>, modes);
    QFETCH(int, stored);
    if (!file.isEmpty())
        writeRaw(m_file, file);

    ThemeController controller(m_file);
    QVERIFY(!failureOf(controller.loadTheme()));
    // Created after loading, because loading a stored 2 changes System to Dark and would add a
    // signal that no toggle caused.
    QSignalSpy changes(&controller, &ThemeController::modeChanged);
    for (int i = 0; i < toggles; ++i)
        QVERIFY(!failureOf(controller.toggleTheme()));

    // Comes before the loop because a mismatch ends the test here, which keeps at(i) within the
    // recorded signals.
    QCOMPARE(changes.count(), modes.size());
    for (int i = 0; i < modes.size(); ++i)
        QCOMPARE(changes.at(i).at(0).value<Mode>(), modes.at(i));
    QCOMPARE(controller.mode(), modes.last());
    QCOMPARE(storedTheme(m_file).toInt(), stored);

    // A new controller over the same store starts where this one ended.
    ThemeController next(m_file);
    QVERIFY(!failureOf(next.loadTheme()));
    QCOMPARE(next.mode(), modes.last());
}

// On a dark platform System already looks dark, and the toggle must still go to Light, so here the
// look changes along with the mode.
void TestThemeController::toggleFromSystemWhileSystemIsDark()
{
    ThemeController controller(m_file);
    controller.setSystemDarkProvider([] { return true; });
    QVERIFY(controller.isDark());
    QVERIFY(!failureOf(controller.toggleTheme()));
    QCOMPARE(controller.mode(), Mode::Light);
    QVERIFY(!controller.isDark());
    QCOMPARE(storedTheme(m_file).toInt(), 1);
}

// Listeners see the new mode only once it is on disk.
void TestThemeController::toggleStoresBeforeChanging()
{
    ThemeController controller(m_file);
    QVariant storedWhenAnnounced;
    // The lambda runs while the signal is being emitted and reads the file at that moment. If the
    // signal came before the write, there would be no entry yet and toInt() would give 0 instead
    // of 1.
    connect(&controller, &ThemeController::modeChanged, this,
            [&] { storedWhenAnnounced = storedTheme(m_file); });
    QVERIFY(!failureOf(controller.toggleTheme()));
    QCOMPARE(storedWhenAnnounced.toInt(), 1);
}

void TestThemeController::failedWriteKeepsMode()
{
    // The store's folder is a plain file: nothing can be written there.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    writeRaw(blocker, "not a folder");
    ThemeController controller(blocker + QStringLiteral("/settings.ini"));
    // Starting from Dark tells the three outcomes apart: a toggle that went through would show
    // Light, a fallback would show System, and only a refused one leaves Dark.
    controller.showMode(Mode::Dark);
    QSignalSpy changes(&controller, &ThemeController::modeChanged);

    QVERIFY(failsWithStoreError(controller.toggleTheme()));
    QCOMPARE(controller.mode(), Mode::Dark);
    QCOMPARE(changes.count(), 0);
}

// A damaged or unreadable preference file must not stop start-up: loading
// falls back to the system mode with one line saying why, and leaves the file
// as it is; the user's next toggle replaces a damaged file. A file that
// cannot be opened at all (a folder in its place) still refuses the toggle.
void TestThemeController::damagedStoreFallsBackToSystem_data()
{
    QTest::addColumn<QByteArray>("file"); // "folder": a folder in the file's place
    QTest::addColumn<bool>("damaged");    // one line, and the system mode
    QTest::addColumn<bool>("toggleWorks");

    QTest::newRow("group line without its bracket") << QByteArray("[General\ntheme=2\n") << true << true;
    // The valid theme=2 is read before the broken line, yet the row expects System: one bad line
    // discards the whole file, not just the part after it.
    QTest::newRow("bad group line after a good one")
        << QByteArray("[General]\ntheme=2\n[Other\nx=1\n") << true << true;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: 3 control bytes, 7 letters and 2 closing bytes make 12.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01\x02garbage\xff\n", 12) << true << true;
    // 0xC3 opens a two-byte UTF-8 sequence, and the line break after it cannot complete one.
    QTest::newRow("invalid UTF-8 text") << QByteArray("[General]\ntheme=2\xC3\n") << true << true;
    // An empty file counts as having no entry, not as damage: no message, and the mode set
    // beforehand stays.
    QTest::newRow("empty") << QByteArray("") << false << true;
    QTest::newRow("unreadable") << QByteArray("folder") << true << false;
}

void TestThemeController::damagedStoreFallsBackToSystem()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, damaged);
    QFETCH(bool, toggleWorks);
    const bool folder = file == "folder";
    if (folder)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("settings.ini")));
    else
        writeRaw(m_file, file);

    // A message handler is a plain function pointer, so the lambda cannot capture; a static list
    // is reachable without that. It outlives the row and has to be cleared each time.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; });
    ThemeController controller(m_file);
    controller.showMode(Mode::Dark);
    // The result is only kept here and checked after the old handler is back. A failing QVERIFY
    // returns at once and would leave the handler installed for the tests that follow.
    const bool loaded = !failureOf(controller.loadTheme());
    qInstallMessageHandler(previous);

    QVERIFY(loaded);
    QCOMPARE(controller.mode(), damaged ? Mode::System : Mode::Dark);
    QCOMPARE(lines.size(), damaged ? 1 : 0);
    if (damaged)
        QVERIFY2(lines.first().startsWith(QStringLiteral("ThemeController:")), qPrintable(lines.first()));
    // Loading leaves the file as it is.
    if (folder) {
        QVERIFY(QFileInfo(m_file).isDir());
    } else {
        QFile reread(m_file);
        QVERIFY(reread.open(QIODevice::ReadOnly));
        QCOMPARE(reread.readAll(), file);
    }

    // The undamaged row is still in Dark, so every row is put in System first and the toggle
    // starts from the same place. The spy comes afterwards to leave this change out.
    controller.showMode(Mode::System);
    QSignalSpy changes(&controller, &ThemeController::modeChanged);
    if (!toggleWorks) {
        QVERIFY(failsWithStoreError(controller.toggleTheme()));
        QCOMPARE(controller.mode(), Mode::System);
        QCOMPARE(changes.count(), 0);
        return;
    }
    QVERIFY(!failureOf(controller.toggleTheme()));
    QCOMPARE(controller.mode(), Mode::Light);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(storedTheme(m_file).toInt(), 1);
    // A second controller loads the replacement and toggles it from 1 to 2, which shows that the
    // new file is an ordinary store and not just readable once.
    ThemeController next(m_file);
    QVERIFY(!failureOf(next.loadTheme()));
    QCOMPARE(next.mode(), Mode::Light);
    QVERIFY(!failureOf(next.toggleTheme()));
    QCOMPARE(storedTheme(m_file).toInt(), 2);
}

// Each damaged file is kept under a name of its own; an earlier one stays.
void TestThemeController::damagedStoreIsSetAsideNeverDeleted()
{
    const QByteArray first("[General\ntheme=2\n");
    // Eight bytes: two control bytes and the six letters. The length is needed because of the
    // leading zero byte.
    const QByteArray second("\x00\x01second", 8);
    writeRaw(m_file, first);
    ThemeController controller(m_file);
    QVERIFY(!failureOf(controller.toggleTheme()));
    writeRaw(m_file, second);
    // The same controller is now in Light, so this toggle goes to Dark and the new file ends with
    // 2. The name ending in .damaged is already taken by the first file, so the second one gets -2
    // added.
    QVERIFY(!failureOf(controller.toggleTheme()));

    QFile earlier(m_file + QStringLiteral(".damaged"));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), first);
    QFile later(m_file + QStringLiteral(".damaged-2"));
    QVERIFY(later.open(QIODevice::ReadOnly));
    QCOMPARE(later.readAll(), second);
    QCOMPARE(storedTheme(m_file).toInt(), 2);
}

void TestThemeController::closedControllerEmitsNothing()
{
    writeRaw(m_file, "[General]\ntheme=2\n");
    ThemeController controller(m_file);
    QSignalSpy changes(&controller, &ThemeController::modeChanged);
    QSignalSpy darkChanges(&controller, &ThemeController::darkChanged);
    // After close() both tasks still finish without a failure, but they have no effect. The stored
    // 2 is not loaded, so the mode stays System, and a toggle that got through would have replaced
    // the 2 with 1.
    controller.close();
    QVERIFY(!failureOf(controller.loadTheme()));
    QVERIFY(!failureOf(controller.toggleTheme()));
    controller.showMode(Mode::Dark);
    controller.setSystemDarkProvider([] { return true; });
    QCOMPARE(changes.count(), 0);
    QCOMPARE(darkChanges.count(), 0);
    QCOMPARE(controller.mode(), Mode::System);
    QCOMPARE(storedTheme(m_file).toInt(), 2); // nothing written after close
}

void TestThemeController::systemModeFollowsThePlatform()
{
    bool platformDark = false;
    ThemeController controller(m_file);
    // Captures by reference, so the test can switch the platform's look later without setting a
    // new provider.
    controller.setSystemDarkProvider([&] { return platformDark; });
    QSignalSpy darkChanges(&controller, &ThemeController::darkChanged);
    QVERIFY(!controller.isDark());

    platformDark = true;
    controller.refreshSystemAppearance();
    QVERIFY(controller.isDark());
    QCOMPARE(darkChanges.count(), 1);

    // An explicit mode ignores the platform.
    controller.showMode(Mode::Light);
    QVERIFY(!controller.isDark());
    platformDark = false;
    controller.refreshSystemAppearance();
    platformDark = true;
    controller.refreshSystemAppearance();
    QVERIFY(!controller.isDark());
    // The first signal came from the platform turning dark, the second from choosing Light while
    // the look was dark. The two refreshes after that add none, because the platform no longer
    // decides.
    QCOMPARE(darkChanges.count(), 2);
}

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestThemeController)
#include "tst_theme_controller.moc"
