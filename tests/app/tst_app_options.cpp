// Command-line options: what is accepted, what is refused and why.

#include "app_options.h"

#include <QDir>
#include <QtTest>

// Feeds argument lists to AppOptions::parse and checks the optional it returns together with its
// error text. Qt Test pairs each test function with the _data function of the same name and runs
// it once per row. One pair compares the parsed fields separately; the other folds them into a
// single string, so that one column can describe any mode. In both pairs a refusal must give an
// empty optional and a non-empty error.
class TestAppOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void commandLineModes_data();
    void commandLineModes();
};

// Values are streamed in the order of the columns, and the first argument of each list is the
// program name. 600 is the delay expected when the option is absent.
void TestAppOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("screenshotDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<int>("delay");

    const QString cwd = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{"ornavel"} << true << QString() << QString() << 600;
    QTest::newRow("screenshots") << QStringList{"ornavel", "--screenshots", "/tmp/shots"} << true
                                 << "/tmp/shots" << QString() << 600;
    // Relative folders are resolved against the current directory and cleaned as well: "data/../d"
    // must come out as cwd + "/d".
    QTest::newRow("relative folders become absolute")
        << QStringList{"ornavel", "--screenshots", "shots", "--data-dir", "data/../d"} << true
        << cwd + "/shots" << cwd + "/d" << 600;
    QTest::newRow("with = and delay") << QStringList{"ornavel", "--data-dir=/srv/d", "--screenshot-delay", "50"}
                                      << true << QString() << "/srv/d" << 50;
    // In refused rows the last three values are only fillers: parse() returns before it fetches
    // them, so the 0 is no expected delay.
    QTest::newRow("screenshots without folder") << QStringList{"ornavel", "--screenshots"} << false
                                                << QString() << QString() << 0;
    // "--screenshots=" does supply a value, an empty one, unlike the row above where the value is
    // missing.
    QTest::newRow("empty screenshot folder") << QStringList{"ornavel", "--screenshots="} << false
                                             << QString() << QString() << 0;
    QTest::newRow("negative delay") << QStringList{"ornavel", "--screenshot-delay", "-5"} << false
                                    << QString() << QString() << 0;
    QTest::newRow("unknown option") << QStringList{"ornavel", "--fast"} << false << QString() << QString() << 0;
    QTest::newRow("stray argument") << QStringList{"ornavel", "file.vessa"} << false << QString() << QString() << 0;
}

void TestAppOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QString error;
    const auto options = AppOptions::parse(arguments, &error);
    QCOMPARE(options.has_value(), accepted);
    // The return keeps the code below from dereferencing an empty optional.
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QFETCH(QString, screenshotDir);
    QFETCH(QString, dataDir);
    QFETCH(int, delay);
    QCOMPARE(options->screenshotDir, screenshotDir);
    // screenshots() must agree with the folder: false for the "nothing" row, true for
    // "/tmp/shots".
    QCOMPARE(options->screenshots(), !screenshotDir.isEmpty());
    QCOMPARE(options->dataDir, dataDir);
    QCOMPARE(options->screenshotDelayMs, delay);
}

void TestAppOptions::commandLineModes_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What the options hold, as "mode:file[:register]", or "refused".
    QTest::addColumn<QString>("expected");
    QTest::newRow("backup") << QStringList{"ornavel", "--backup", "/b/x.zip", "--data-dir", "/d"} << "backup:/b/x.zip";
    QTest::newRow("check") << QStringList{"ornavel", "--check-backup", "/b/x.zip"} << "check:/b/x.zip";
    QTest::newRow("restore confirmed") << QStringList{"ornavel", "--restore", "/b/x.zip", "--yes"}
                                       << "restore:/b/x.zip:yes";
    // Parsing accepts a restore without --yes; the missing confirmation shows as nothing after the
    // last colon.
    QTest::newRow("restore unconfirmed") << QStringList{"ornavel", "--restore", "/b/x.zip"} << "restore:/b/x.zip:";
    QTest::newRow("export") << QStringList{"ornavel", "--export", "pannes", "/e/p.csv"} << "export:/e/p.csv:pannes";
    QTest::newRow("export, file before the option")
        << QStringList{"ornavel", "/e/p.csv", "--export", "pannes"} << "export:/e/p.csv:pannes";
    QTest::newRow("export without file") << QStringList{"ornavel", "--export", "pannes"} << "refused";
    QTest::newRow("export with two files") << QStringList{"ornavel", "--export", "pannes", "/a", "/b"} << "refused";
    QTest::newRow("backup and screenshots") << QStringList{"ornavel", "--backup", "/b.zip", "--screenshots", "/s"}
                                            << "refused";
    QTest::newRow("backup without file") << QStringList{"ornavel", "--backup"} << "refused";
}

void TestAppOptions::commandLineModes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QString error;
    const auto options = AppOptions::parse(arguments, &error);
    if (expected == QLatin1String("refused")) {
        QVERIFY(!options);
        QVERIFY(!error.isEmpty());
        return;
    }
    // On failure this leaves the function, so options is not dereferenced below, and the parser's
    // reason is printed.
    QVERIFY2(options, qPrintable(error));
    QVERIFY(options->commandLineMode());
    QString got;
    // The first non-empty file field names the mode. Export is what remains, so options holding no
    // file at all would give "export::" and fail the comparison.
    if (!options->backupFile.isEmpty())
        got = "backup:" + options->backupFile;
    else if (!options->checkBackupFile.isEmpty())
        got = "check:" + options->checkBackupFile;
    else if (!options->restoreFile.isEmpty())
        got = "restore:" + options->restoreFile + ":" + (options->confirmed ? "yes" : "");
    else
        got = "export:" + options->exportFile + ":" + options->exportRegister;
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestAppOptions)
#include "tst_app_options.moc"
