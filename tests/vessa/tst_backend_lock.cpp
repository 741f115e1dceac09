// The lock between processes: a box that another process holds is refused
// with a clear error and the holder's lock file stays; once the holder is
// gone (closed or killed) the box opens.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tst_box_support.h"
#include "vessa_impl.h"

using namespace vessa;
using namespace vessa::testing;

class TestBackendLock : public QObject {
  Q_OBJECT

 private:
  static bool startHolder(QProcess& child, const QString& dir, const QString& box) {
    child.start(QStringLiteral(VESSA_CRASH_CHILD), {"hold", dir, box});
    if (!child.waitForStarted()) return false;
    while (!child.canReadLine()) {
      if (!child.waitForReadyRead(10000)) return false;
    }
    return child.readLine().trimmed() == "ready";
  }

 private slots:
  void otherProcessHoldsTheBox_data() {
    QTest::addColumn<bool>("killHolder");
    QTest::newRow("holder closes") << false;
    QTest::newRow("holder is killed") << true;
  }
  void otherProcessHoldsTheBox() {
    QFETCH(bool, killHolder);
    QTemporaryDir dir;
    QProcess holder;
    QVERIFY(startHolder(holder, dir.path(), "Shared"));
    QVERIFY(QFile::exists(dir.filePath("shared.lock")));

    VessaImpl vessa(defaultFileSystem(), FileWorkMode::Worker, [](const std::string&) {});
    vessa.init(dir.path().toStdString());
    QCOMPARE(vessaErrorOf(vessa.openBox<Value>("shared")),
             QString("Box \"shared\" is already open in another process."));
    // The failed opening cleaned up after itself without touching the
    // holder's lock file, and the name is not registered.
    QVERIFY(QFile::exists(dir.filePath("shared.lock")));
    QVERIFY(!vessa.isBoxOpen("shared"));

    if (killHolder) {
      holder.kill();
    } else {
      holder.closeWriteChannel();
    }
    QVERIFY(holder.waitForFinished());
    // A holder that closed deleted its lock file; a killed one left it,
    // unlocked.
    QCOMPARE(QFile::exists(dir.filePath("shared.lock")), killHolder);

    auto box = await(vessa.openBox<Value>("shared"));
    await(box->put(1, std::make_shared<Value>("mine")));
    await(box->close());
    QVERIFY(!QFile::exists(dir.filePath("shared.lock")));
  }

  void secondProcessIsRefusedWhileWeHold() {
    QTemporaryDir dir;
    VessaImpl vessa(defaultFileSystem(), FileWorkMode::Worker, [](const std::string&) {});
    vessa.init(dir.path().toStdString());
    auto box = await(vessa.openBox<Value>("ours"));
    QProcess other;
    other.start(QStringLiteral(VESSA_CRASH_CHILD), {"hold", dir.path(), "ours"});
    QVERIFY(other.waitForFinished(20000));
    QCOMPARE(other.exitCode(), 2);
    QCOMPARE(other.readAllStandardOutput().trimmed(),
             QByteArray("error VessaError: Box \"ours\" is already open in another process."));
    QVERIFY(QFile::exists(dir.filePath("ours.lock")));
    await(box->put(1, std::make_shared<Value>("still ours")));
    await(box->close());
  }
};

QTEST_GUILESS_MAIN(TestBackendLock)
#include "tst_backend_lock.moc"
