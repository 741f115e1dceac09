// Command-line options: what is accepted, what is refused and why.

#include "app_options.h"

#include <QDir>
#include <QtTest>

class TestAppOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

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
    QTest::newRow("relative folders become absolute")
        << QStringList{"ornavel", "--screenshots", "shots", "--data-dir", "data/../d"} << true
        << cwd + "/shots" << cwd + "/d" << 600;
    QTest::newRow("with = and delay") << QStringList{"ornavel", "--data-dir=/srv/d", "--screenshot-delay", "50"}
                                      << true << QString() << "/srv/d" << 50;
    QTest::newRow("screenshots without folder") << QStringList{"ornavel", "--screenshots"} << false
                                                << QString() << QString() << 0;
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
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QFETCH(QString, screenshotDir);
    QFETCH(QString, dataDir);
    QFETCH(int, delay);
    QCOMPARE(options->screenshotDir, screenshotDir);
    QCOMPARE(options->screenshots(), !screenshotDir.isEmpty());
    QCOMPARE(options->dataDir, dataDir);
    QCOMPARE(options->screenshotDelayMs, delay);
}

QTEST_GUILESS_MAIN(TestAppOptions)
#include "tst_app_options.moc"
