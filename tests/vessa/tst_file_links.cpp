// Files the engine opens in its folder are never reached through a symbolic
// link, temporary files are created afresh, and a file handed over from
// outside is read only when it is a regular file, and never past its limit.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "file_system.h"

using namespace vessa;

namespace {

// An unreadable file yields a marker instead of empty bytes, so an absent target and an existing
// but empty one compare differently in the tests below.
QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The error number of what the call threw; 0 when it did not throw.
int errorOf(const std::function<void()>& call) {
  // Only FileSystemError is turned into a number; another exception type passes through and fails
  // the test that made the call.
  try {
    call();
  } catch (const FileSystemError& e) {
    // An error that carries no number is returned as -1, so a throw cannot be mistaken for the 0
    // that means success.
    return e.errorCode() ? e.errorCode() : -1;
  }
  return 0;
}

}  // namespace

// Each test builds its own temporary folder, runs one call of the default file system through
// errorOf, and then checks the error number and what is left on disk.
class TestFileLinks : public QObject {
  Q_OBJECT

 private slots:
  // The operation names are the keys of the call table in the test, so a name added here needs an
  // entry there. Both link states matter: a followed link would change an existing target, or
  // create an absent one.
  void linksInTheFolderAreRefused_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("dangling");
    for (const char* op : {"lock", "write", "append", "read", "read whole", "create new"}) {
      QTest::addRow("%s, link to a file", op) << QString::fromLatin1(op) << false;
      QTest::addRow("%s, dangling link", op) << QString::fromLatin1(op) << true;
    }
  }

  void linksInTheFolderAreRefused() {
    QFETCH(QString, operation);
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    const QString target = dir.filePath("precious.txt");
    if (!dangling) {
      QFile f(target);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("keep me");
    }
    const QString link = dir.filePath("box.lock");
    QVERIFY(QFile::link(target, link));
    FileSystem& fs = *defaultFileSystem();
    const std::string path = link.toStdString();
    // The two writing entries append a byte, so following the link would also show in the target's
    // content. The table is read with at(), which throws for an unknown name.
    const std::map<QString, std::function<void()>> calls{
        {"lock", [&] { fs.lockExclusive(path); }},
        {"write", [&] { fs.openForWriting(path)->append(reinterpret_cast<const uint8_t*>("x"), 1); }},
        {"append", [&] { fs.openForAppend(path)->append(reinterpret_cast<const uint8_t*>("x"), 1); }},
        {"read", [&] { fs.openForReading(path); }},
        {"read whole", [&] { fs.readWhole(path); }},
        {"create new", [&] { fs.createNew(path); }}};
    const int code = errorOf(calls.at(operation));
    QVERIFY2(code != 0, "the link was followed");
    // An exclusive create fails with EEXIST on a link, even a dangling one, because the name
    // itself is taken. The other calls must report ELOOP, the number POSIX gives for an open that
    // refuses links.
    if (operation == "create new")
      QCOMPARE(code, EEXIST);
    else
      QCOMPARE(code, ELOOP);
    // The file behind the link is as it was, or still absent.
    QCOMPARE(contentOf(target), dangling ? QByteArray("<missing>") : QByteArray("keep me"));
  }

  void createNewRefusesAnExistingFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("backup.zip.part").toStdString();
    auto file = defaultFileSystem()->createNew(path);
    file->append(reinterpret_cast<const uint8_t*>("abc"), 3);
    // The first handle is released before the second attempt, so the refusal comes from the file
    // on disk and not from a handle still held.
    file.reset();
    QCOMPARE(errorOf([&] { defaultFileSystem()->createNew(path); }), EEXIST);
    QCOMPARE(contentOf(QString::fromStdString(path)), QByteArray("abc"));
  }

  void readRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("expectedSize");  // -1: refused
    // The file holds ten bytes and the limit is inclusive: 10 accepts it, 9 refuses it outright
    // and does not return the first nine bytes.
    QTest::newRow("small file") << "file" << qint64(100) << 10;
    QTest::newRow("file at the limit") << "file" << qint64(10) << 10;
    QTest::newRow("file above the limit") << "file" << qint64(9) << -1;
    QTest::newRow("link to a file is followed") << "link-to-file" << qint64(100) << 10;
    QTest::newRow("link to /dev/zero") << "link-to-zero" << qint64(100) << -1;
    // A plain blocking open of a pipe waits for a writer, so a reader that opens before checking
    // the kind would hang here instead of failing.
    QTest::newRow("named pipe without a writer") << "fifo" << qint64(100) << -1;
    QTest::newRow("folder") << "folder" << qint64(100) << -1;
  }

  void readRegularFile() {
    QFETCH(QString, kind);
    QFETCH(qint64, limit);
    QFETCH(int, expectedSize);
    QTemporaryDir dir;
    const QString file = dir.filePath("ten.zip");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("0123456789");
    }
    QString path = file;
    if (kind == "link-to-file") {
      path = dir.filePath("link.zip");
      QVERIFY(QFile::link(file, path));
    } else if (kind == "link-to-zero") {
      path = dir.filePath("zero.zip");
      QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "fifo") {
      path = dir.filePath("pipe.zip");
      QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else if (kind == "folder") {
      path = dir.filePath("folder.zip");
      QVERIFY(QDir(dir.path()).mkdir("folder.zip"));
    }
    std::vector<uint8_t> bytes;
    const int code = errorOf([&] {
      bytes = defaultFileSystem()->readRegularFile(path.toStdString(), uint64_t(limit));
    });
    // Refused rows only require some error; the number differs with the cause, so it is not
    // pinned.
    if (expectedSize < 0) {
      QVERIFY2(code != 0, "not refused");
    } else {
      QCOMPARE(code, 0);
      QCOMPARE(int(bytes.size()), expectedSize);
    }
  }
};

QTEST_GUILESS_MAIN(TestFileLinks)
#include "tst_file_links.moc"
