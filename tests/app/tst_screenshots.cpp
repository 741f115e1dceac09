// The --screenshots option end to end: the real executable visits every
// registered screen in both looks, saves a PNG of each and quits, without
// storing the theme it showed.

#include <QDir>
#include <QImage>

#include <map>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

double meanLightness(const QImage &image)
{
    const QImage small = image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            sum += QColor(small.pixel(x, y)).lightnessF();
    return sum / (small.width() * small.height());
}

// Every file of a folder, by name, with its bytes.
std::map<QString, QByteArray> folderBytes(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(info.filePath());
        files[info.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

// The environment of a user whose home (and documents folder) is `home`.
QProcessEnvironment userAt(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), QDir(home).filePath(QStringLiteral("Documents")));
    // Where the run keeps its private copy of the register.
    QDir(home).mkpath(QStringLiteral("tmp"));
    env.insert(QStringLiteral("TMPDIR"), QDir(home).filePath(QStringLiteral("tmp")));
    return env;
}

// The screenshot run's private copies left in the run's temporary folder.
QStringList privateCopies(const QString &home)
{
    return QDir(QDir(home).filePath(QStringLiteral("tmp")))
        .entryList({QStringLiteral("ornavel-captures-*")}, QDir::Dirs | QDir::Hidden);
}

// A register in the folder (the documents folder when empty), as a user has
// one after a first start: made by the export mode, which opens it.
bool makeRegister(const QString &home, const QString &folder)
{
    QProcess app;
    app.setProcessEnvironment(userAt(home));
    QStringList arguments{QStringLiteral("--export"), QStringLiteral("equipements"),
                          QDir(home).filePath(QStringLiteral("e.csv"))};
    if (!folder.isEmpty())
        arguments << QStringLiteral("--data-dir") << folder;
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE), arguments);
    return app.waitForFinished(60000) && app.exitCode() == 0;
}

} // namespace

class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void savesEveryScreenInBothLooks();
    void givenDataFolderStaysAsItWas();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestScreenshots::savesEveryScreenInBothLooks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));

    // The user's own register, in the documents folder: the run's steps
    // delete, change and restore records, but only in a private copy.
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    QVERIFY(makeRegister(home, QString()));
    const auto before = folderBytes(documents);
    QVERIFY(before.count(QStringLiteral("equipements.vessa")));

    QProcess app;
    app.setProcessEnvironment(userAt(home));
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE),
              {QStringLiteral("--screenshots"), shots, QStringLiteral("--settings"), settings,
               QStringLiteral("--screenshot-delay"), QStringLiteral("200")});
    QVERIFY(app.waitForStarted());
    QVERIFY2(app.waitForFinished(300000), "the screenshot run did not end");
    const QByteArray log = app.readAllStandardError() + app.readAllStandardOutput();
    QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, log.constData());

    const QStringList lights = QDir(shots).entryList({QStringLiteral("*-light.png")}, QDir::Files, QDir::Name);
    const QStringList darks = QDir(shots).entryList({QStringLiteral("*-dark.png")}, QDir::Files, QDir::Name);
    QVERIFY2(lights.contains(QStringLiteral("shell-light.png")), qPrintable(lights.join(u' ')));
    QCOMPARE(darks.size(), lights.size());

    for (const QString &lightName : lights) {
        const QString name = lightName.chopped(int(qstrlen("-light.png")));
        const QImage light(QDir(shots).filePath(lightName));
        const QImage dark(QDir(shots).filePath(name + QStringLiteral("-dark.png")));
        QVERIFY2(!light.isNull() && !dark.isNull(), qPrintable(name));
        QVERIFY2(light.width() >= 640 && light.height() >= 480, qPrintable(name));
        QCOMPARE(dark.size(), light.size());
        if (name == QLatin1String("splash"))
            continue; // the splash screen is black in both looks
        // Some screens look the same in both (the splash screen is black):
        // none may be lighter in dark, and the shell's own page must differ.
        QVERIFY2(meanLightness(dark) <= meanLightness(light) + 0.02, qPrintable(name));
        if (name == QLatin1String("shell"))
            QVERIFY(meanLightness(dark) < meanLightness(light) - 0.5);
    }

    // Both looks were shown, neither was stored.
    QVERIFY(!QFile::exists(settings));
    QVERIFY(log.contains("MainApplicationWidget dispose appel"));
    QVERIFY(folderBytes(documents) == before);
    // The private copy went with the run.
    QVERIFY(privateCopies(home).isEmpty());
}

// With --data-dir the run works on a copy of that folder's register.
void TestScreenshots::givenDataFolderStaysAsItWas()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(makeRegister(home, data));
    const auto before = folderBytes(data);
    QCOMPARE(before.size(), size_t(8));

    QProcess app;
    app.setProcessEnvironment(userAt(home));
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE),
              {QStringLiteral("--screenshots"), dir.filePath(QStringLiteral("shots")), QStringLiteral("--data-dir"),
               data, QStringLiteral("--settings"), dir.filePath(QStringLiteral("s.ini")),
               QStringLiteral("--screenshot-delay"), QStringLiteral("0")});
    QVERIFY(app.waitForStarted());
    QVERIFY2(app.waitForFinished(300000), "the screenshot run did not end");
    const QByteArray log = app.readAllStandardError() + app.readAllStandardOutput();
    QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, log.constData());
    QVERIFY(folderBytes(data) == before);
    QVERIFY(!QDir(QDir(home).filePath(QStringLiteral("Documents"))).exists());
    QVERIFY(privateCopies(home).isEmpty());
}

void TestScreenshots::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("missing folder") << QStringList{QStringLiteral("--screenshots")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--no-such-option")};
}

// Bad arguments stop before any window or data is touched.
void TestScreenshots::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QProcess app;
    app.start(QStringLiteral(ORNAVEL_EXECUTABLE), arguments);
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitCode(), 2);
    QVERIFY(!app.readAllStandardError().contains("MainApplicationWidget"));
}

QTEST_GUILESS_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
