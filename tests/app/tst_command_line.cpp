// The command-line modes end to end: the real executable, without any
// display, on temporary folders: backup, check, export and restore, their
// exit codes, a register held by another copy, and a backup asked of the
// copy that is running on the register; and the timing of a start.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "file_system.h"

namespace {

// Each test makes its own temporary folder, starts the built executable as a child process and
// judges it from outside, by its exit code, its output and the files it leaves. ornavel() runs one
// command to its end, while boxFiles() and readAll() take bytes from disk so that the state before
// and after a command can be compared. The data tables write folders as the words DATA and DIR,
// replaced by real paths inside the test, because the folder does not exist yet when the rows are
// built. The two tests that need a window start their own QProcess on the offscreen platform.
struct Outcome
{
    // Stays at -1 when the process does not start, overruns its time or crashes. No test expects
    // that value, so these cases fail the comparisons with 0, 1 or 2.
    int code = -1;
    QString out;
    QString err;
};

// Runs ornavel with no display at all: a window, or even a GUI application
// object, would fail to start.
Outcome ornavel(const QStringList &arguments, const QString &home)
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let a GUI start and hide the
    // mistake.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    // Set as well as HOME, since Qt prefers an inherited XDG_CONFIG_HOME and would then use the
    // real user's settings.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE), arguments);
    Outcome outcome;
    if (!app.waitForFinished(120000))
        return outcome;
    // exitCode() means nothing after a crash, so the exit status is asked first.
    outcome.code = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    outcome.out = QString::fromUtf8(app.readAllStandardOutput());
    outcome.err = QString::fromUtf8(app.readAllStandardError());
    return outcome;
}

std::map<QString, QByteArray> boxFiles(const QString &folder)
{
    // Keyed by file name, so comparing two maps with == notices a box added, removed or changed by
    // a single byte. The lock file does not match the pattern and stays out of the comparison.
    std::map<QString, QByteArray> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.vessa")}, QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            files[info.fileName()] = f.readAll();
    }
    return files;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file and an empty one both give an empty array, so a caller must check the content
    // before trusting an equality.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kRegisters{QStringLiteral("equipements"), QStringLiteral("pannes"),
                             QStringLiteral("interventions"), QStringLiteral("collaborateurs"),
                             QStringLiteral("articles")};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void backupCheckExportRestore();
    void refusals_data();
    void refusals();
    void registerHeldByAnotherCopy_data();
    void registerHeldByAnotherCopy();
    void backupThroughTheRunningCopy();
    void startupTimingTellsThenQuits();
    void helpListsTheModes();
};

void TestCommandLine::backupCheckExportRestore()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString backup = dir.filePath(QStringLiteral("b.zip"));

    // Neither the home nor the data folder has been created at this point, so the first command
    // also has to cope with a register that does not exist yet.
    Outcome run = ornavel({QStringLiteral("--backup"), backup, QStringLiteral("--data-dir"), data}, home);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("Sauvegarde enregistrée")));
    QVERIFY(QFile::exists(backup));
    QVERIFY(!QFile::exists(backup + QStringLiteral(".part")));

    run = ornavel({QStringLiteral("--check-backup"), backup}, home);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("Équipements : ")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("Tâches kanban : ")));

    // Each register exported, as the lists' action writes it.
    std::map<QString, QByteArray> before;
    for (const QString &name : kRegisters) {
        const QString csv = dir.filePath(name + QStringLiteral(".csv"));
        run = ornavel({QStringLiteral("--export"), name, csv, QStringLiteral("--data-dir"), data}, home);
        QVERIFY2(run.code == 0, qPrintable(name + run.err));
        before[name] = readAll(csv);
        // The UTF-8 byte order mark, then at least two CRLF line ends. Without these checks, a
        // missing or one-line export could equal its counterpart after the restore and prove
        // nothing.
        QVERIFY(before[name].startsWith("\xEF\xBB\xBF"));
        QVERIFY(before[name].count("\r\n") > 1);
    }

    // Without --yes nothing is replaced.
    const auto files = boxFiles(data);
    run = ornavel({QStringLiteral("--restore"), backup, QStringLiteral("--data-dir"), data}, home);
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(QStringLiteral("--yes")));
    QVERIFY(boxFiles(data) == files);

    run = ornavel({QStringLiteral("--restore"), backup, QStringLiteral("--yes"), QStringLiteral("--data-dir"), data},
                  home);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("Données restaurées")));
    // The restored register is compared through its exports, which does not demand identical box
    // files on disk. The new file names keep an export that wrote nothing from being compared with
    // the earlier file.
    for (const QString &name : kRegisters) {
        const QString csv = dir.filePath(name + QStringLiteral("-after.csv"));
        run = ornavel({QStringLiteral("--export"), name, csv, QStringLiteral("--data-dir"), data}, home);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(readAll(csv), before[name]);
    }
    // No window, no documents folder: only the given folder was used.
    QVERIFY(!QDir(home).exists(QStringLiteral("Documents"))
            || QDir(QDir(home).filePath(QStringLiteral("Documents"))).isEmpty());
}

void TestCommandLine::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // DATA and DIR stand for the folders
    // In these tests 1 is a request refused for what it names, and 2 a usage error or a register
    // held by another copy.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("check of a text file") << QStringList{"--check-backup", "DIR/notes.txt"} << 1
                                           << "n'est pas une sauvegarde";
    QTest::newRow("check of a missing file") << QStringList{"--check-backup", "DIR/absente.zip"} << 1
                                              << "Impossible de lire";
    // With --yes given, the refusal has to come from the file and not from the missing
    // confirmation.
    QTest::newRow("restore of a text file")
        << QStringList{"--restore", "DIR/notes.txt", "--yes", "--data-dir", "DATA"} << 1
        << "rien n'a été modifié";
    QTest::newRow("export of an unknown register")
        << QStringList{"--export", "stocks", "DIR/x.csv", "--data-dir", "DATA"} << 1 << "registre inconnu";
    QTest::newRow("export over a box file")
        << QStringList{"--export", "pannes", "DATA/pannes.vessa", "--data-dir", "DATA"} << 1
        << "fait partie des données";
    QTest::newRow("backup over a box file")
        << QStringList{"--backup", "DATA/equipements.vessa", "--data-dir", "DATA"} << 1
        << "fait partie des données";
    QTest::newRow("export without its file") << QStringList{"--export", "pannes"} << 2 << "--export";
    // DIR/b.zip does not exist, and checking a missing file alone gives 1. Getting 2 shows that
    // the pair of modes is what was refused.
    QTest::newRow("two modes at once")
        << QStringList{"--backup", "DIR/a.zip", "--check-backup", "DIR/b.zip"} << 2 << "one at a time";
}

// Refused with a French message (usage errors in English, as Qt's own),
// and the register as it was.
void TestCommandLine::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("data"));
    // This export is run for its side effect: it creates the register whose boxes are compared at
    // the end.
    QVERIFY(ornavel({QStringLiteral("--export"), QStringLiteral("pannes"), dir.filePath(QStringLiteral("p.csv")),
                     QStringLiteral("--data-dir"), data},
                    home)
                .code
            == 0);
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Nom;Type\n");
    notes.close();
    const auto files = boxFiles(data);
    // Guards the last comparison, since two empty maps would be equal too.
    QVERIFY(files.size() == 8);

    // The replacement is case-sensitive, so the option --data-dir is left alone while
    // DATA/pannes.vessa becomes a path in the data folder. QFETCH gave a local copy, so the row
    // itself does not change.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("DATA"), data).replace(QStringLiteral("DIR"), dir.path());
    const Outcome run = ornavel(arguments, home);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(boxFiles(data) == files);
}

void TestCommandLine::registerHeldByAnotherCopy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("backup") << QStringList{"--backup", "DIR/b.zip", "--data-dir", "DATA"};
    // good.zip is the valid backup made at the start of the test, so the refusal cannot be blamed
    // on the archive.
    QTest::newRow("restore") << QStringList{"--restore", "DIR/good.zip", "--yes", "--data-dir", "DATA"};
    QTest::newRow("export") << QStringList{"--export", "equipements", "DIR/e.csv", "--data-dir", "DATA"};
}

void TestCommandLine::registerHeldByAnotherCopy()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("data"));
    // One command creates both the register and good.zip. It has ended before the test takes the
    // lock itself.
    QVERIFY(ornavel({QStringLiteral("--backup"), dir.filePath(QStringLiteral("good.zip")),
                     QStringLiteral("--data-dir"), data},
                    home)
                .code
            == 0);
    const auto files = boxFiles(data);
    // The lock a running copy of the application holds on its folder.
    auto lock = vessa::defaultFileSystem()->lockExclusive(QDir(data).filePath(QStringLiteral("ornavel.lock")).toStdString());

    for (QString &argument : arguments)
        argument.replace(QStringLiteral("DATA"), data).replace(QStringLiteral("DIR"), dir.path());
    const Outcome run = ornavel(arguments, home);
    // The test process holds the lock but answers no request, so even the backup cannot be handed
    // over and ends with 2.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("autre copie de l'application")), qPrintable(run.err));
    QVERIFY(boxFiles(data) == files);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.zip"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("e.csv"))));
}

// Two processes: the application open on the register (its window drawn
// off screen), and the command line, which the lock keeps out and which asks
// the running copy for the backup instead.
void TestCommandLine::backupThroughTheRunningCopy()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    running.setProcessEnvironment(env);
    // Both streams together, so that the failure message further down can show everything the
    // running copy wrote.
    running.setProcessChannelMode(QProcess::MergedChannels);
    running.start(QStringLiteral(ORNAVEL_EXECUTABLE),
                  {QStringLiteral("--data-dir"), data, QStringLiteral("--settings"),
                   dir.filePath(QStringLiteral("prefs.ini"))});
    QVERIFY(running.waitForStarted());
    // A failed QVERIFY returns from the function at once. The guard stops the copy on that path
    // too, and runs before the process object and the folder are destroyed.
    const auto stop = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished();
    });

    // The copy holds the register once its lock file is taken.
    const QString target = dir.filePath(QStringLiteral("pendant.zip"));
    Outcome run;
    // Up to 120 rounds of half a second, plus the time of the commands. The lock file must be seen
    // first: a command sent earlier could find the register free and make the backup itself. Code
    // 2 then means that the copy holds the lock but has not answered yet, so the loop tries again;
    // 0, 1 or -1 ends it.
    for (int attempt = 0; attempt < 120; ++attempt) {
        QTest::qWait(500);
        if (!QFile::exists(QDir(data).filePath(QStringLiteral("ornavel.lock"))))
            continue;
        run = ornavel({QStringLiteral("--backup"), target, QStringLiteral("--data-dir"), data}, home);
        if (run.code != 2)
            break;  // answered by the running copy, or refused by it
    }
    QVERIFY2(run.code == 0, qPrintable(run.err + running.readAll()));
    QVERIFY2(run.out.contains(QStringLiteral("Sauvegarde enregistrée.")), qPrintable(run.out));
    // Had the copy quit, the command line could have taken the free register and succeeded without
    // it.
    QCOMPARE(running.state(), QProcess::Running);  // still open on its register

    const Outcome check = ornavel({QStringLiteral("--check-backup"), target}, home);
    QVERIFY2(check.code == 0, qPrintable(check.err));

    // Refused by the running copy with its reason: the register's own file.
    const Outcome refused = ornavel({QStringLiteral("--backup"),
                                     QDir(data).filePath(QStringLiteral("equipements.vessa")),
                                     QStringLiteral("--data-dir"), data},
                                    home);
    // 1 and not 2: the request reached the copy and was turned down, as the same request is
    // without one.
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("fait partie des données")), qPrintable(refused.err));
}

void TestCommandLine::helpListsTheModes()
{
    QTemporaryDir dir;
    const Outcome run = ornavel({QStringLiteral("--help")}, dir.path());
    QCOMPARE(run.code, 0);
    // The option doubles as the failure message, which names the missing text.
    for (const char *option : {"--backup", "--check-backup", "--restore", "--yes", "--export", "Exit codes"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

// The timing of a start (bench_startup reads it): the window opens on the
// register, the three moments come in order, then the copy quits by itself.
void TestCommandLine::startupTimingTellsThenQuits()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE),
              {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--settings"),
               dir.filePath(QStringLiteral("prefs.ini")), QStringLiteral("--startup-timing")});
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitCode(), 0);
    // The output's final line end would otherwise give an empty last entry, which the pattern
    // below rejects.
    const QStringList lines = QString::fromUtf8(app.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Anchored at the start but open at the end, because the last line carries more text after its
    // time. Any other line on standard output fails the test.
    const QRegularExpression line(QStringLiteral("^startup: (register open|steps done|dashboard drawn) (\\d+) ms"));
    QStringList moments;
    // Below any captured time, so the first line passes. Equal times are allowed: 40, 40, 95
    // passes, 40, 39 does not.
    qint64 previous = -1;
    for (const QString &text : lines) {
        const QRegularExpressionMatch m = line.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        moments << m.captured(1);
        QVERIFY(m.captured(2).toLongLong() >= previous);
        previous = m.captured(2).toLongLong();
    }
    // Compares names, order and number at once. It also ensures that lines is not empty before
    // last() is called. The inner parentheses keep the macro from splitting the list at its
    // commas.
    QCOMPARE(moments, (QStringList{QStringLiteral("register open"), QStringLiteral("steps done"),
                                   QStringLiteral("dashboard drawn")}));
    QVERIFY2(lines.last().contains(QStringLiteral("the splash screen waits 3000 ms")), qPrintable(lines.last()));
}

// Runs the tests under a QCoreApplication, so the test program needs no display either and still
// has the event loop that qWait() uses.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
