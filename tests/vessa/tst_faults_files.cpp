// Injected write, sync and rename failures at the file level: every failure
// reaches the caller, no byte of a failed batch survives, and a failed
// compaction leaves the box file byte-identical.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "box_files.h"
#include "fault_file_system.h"

using namespace vessa;
using Op = FaultFileSystem::Operation;
using Mode = FaultFileSystem::Mode;

Q_DECLARE_METATYPE(FaultFileSystem::Operation)
Q_DECLARE_METATYPE(FaultFileSystem::Mode)

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

std::vector<uint8_t> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }

}  // namespace

class TestFaultsFiles : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::shared_ptr<FaultFileSystem> fs_;
  std::unique_ptr<BoxFiles> files_;

  QString boxPath() const { return dir_->filePath("f.vessa"); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    fs_ = std::make_shared<FaultFileSystem>();
    files_ = std::make_unique<BoxFiles>(fs_, BoxPaths::of(dir_->path().toStdString(), "f", '/'),
                                        [](const std::string&) {});
    files_->open();
    files_->append(bytesOf("first-batch|"));
  }
  void cleanup() {
    files_.reset();
    fs_.reset();
    dir_.reset();
  }

  // A batch whose write or sync fails leaves the file as before; a later
  // batch lands where the failed one would have, and nothing of the failed
  // one comes back.
  void failedAppendLeavesNoTrace_data() {
    QTest::addColumn<Op>("operation");
    QTest::addColumn<double>("partialShare");
    QTest::newRow("write fails, half written") << Op::Write << 0.5;
    QTest::newRow("write fails, nothing written") << Op::Write << 0.0;
    QTest::newRow("write fails, all written") << Op::Write << 1.0;
    QTest::newRow("sync fails after full write") << Op::Sync << 0.0;
  }
  void failedAppendLeavesNoTrace() {
    QFETCH(Op, operation);
    QFETCH(double, partialShare);
    fs_->setPartialWriteShare(partialShare);
    fs_->failNth(operation, 1, Mode::Once);
    QVERIFY_THROWS_EXCEPTION(FileSystemError, files_->append(bytesOf("LOST-LOST-LOST-LOST|")));
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|"));
    QCOMPARE(files_->writeOffset(), uint64_t{12});
    QCOMPARE(files_->append(bytesOf("ok|")), uint64_t{12});
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|ok|"));
  }

  // The Nth call fails, once or from then on.
  void nthFailureOnceOrPersistent_data() {
    QTest::addColumn<Op>("operation");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("failedBatches");
    // Each append is one write and one sync; cutting back a failed one syncs too.
    QTest::newRow("2nd write once") << Op::Write << 2 << Mode::Once << QByteArray("first-batch|ACD") << 1;
    QTest::newRow("2nd write persistent")
        << Op::Write << 2 << Mode::Persistent << QByteArray("first-batch|A") << 3;
    QTest::newRow("3rd sync once") << Op::Sync << 3 << Mode::Once << QByteArray("first-batch|ABD") << 1;
    QTest::newRow("1st sync persistent")
        << Op::Sync << 1 << Mode::Persistent << QByteArray("first-batch|") << 4;
  }
  void nthFailureOnceOrPersistent() {
    QFETCH(Op, operation);
    QFETCH(int, nth);
    QFETCH(Mode, mode);
    QFETCH(QByteArray, expected);
    QFETCH(int, failedBatches);
    fs_->failNth(operation, nth, mode);
    int failures = 0;
    for (const char* batch : {"A", "B", "C", "D"}) {
      try {
        files_->append(bytesOf(batch));
      } catch (const FileSystemError&) {
        ++failures;
      }
    }
    QCOMPARE(failures, failedBatches);
    QCOMPARE(readFile(boxPath()), expected);
    QCOMPARE(files_->writeOffset(), uint64_t(expected.size()));
  }

  // Compaction that fails at any of its writes, syncs or its rename leaves
  // the box file byte-identical and no compaction file behind; the box keeps
  // working.
  void failedCompactionLeavesBoxFileIdentical_data() {
    QTest::addColumn<Op>("operation");
    QTest::addColumn<int>("nth");
    QTest::newRow("write of the compaction file") << Op::Write << 1;
    QTest::newRow("sync of the compaction file") << Op::Sync << 1;
    QTest::newRow("rename over the box file") << Op::Rename << 1;
  }
  void failedCompactionLeavesBoxFileIdentical() {
    QFETCH(Op, operation);
    QFETCH(int, nth);
    files_->append(bytesOf("second|"));
    const QByteArray before = readFile(boxPath());
    fs_->failNth(operation, nth, Mode::Once);
    QVERIFY_THROWS_EXCEPTION(FileSystemError, files_->compact({{12, 7}}));
    QCOMPARE(readFile(boxPath()), before);
    QVERIFY(!QFile::exists(dir_->filePath("f.vessac")));
    QCOMPARE(files_->append(bytesOf("third|")), uint64_t(before.size()));
    // A retry succeeds.
    const auto result = files_->compact({{12, 7}});
    QVERIFY(!result.lateError);
    QCOMPARE(readFile(boxPath()), QByteArray("second|"));
  }

  // The directory sync after the rename fails: the new file is in place, so
  // the caller must learn both facts.
  void directorySyncFailureAfterRenameIsLate() {
    files_->append(bytesOf("second|"));
    // Sync 1 is the compaction file, sync 2 the directory.
    fs_->failNth(Op::Sync, 2, Mode::Once);
    const auto result = files_->compact({{12, 7}});
    QVERIFY(result.lateError);
    QCOMPARE(result.newLength, uint64_t{7});
    QCOMPARE(readFile(boxPath()), QByteArray("second|"));
    QCOMPARE(files_->append(bytesOf("x")), uint64_t{7});
  }

  // A crash drops what was never synced; appends are synced, so they stay.
  void crashKeepsSyncedBatchesOnly() {
    files_->append(bytesOf("second|"));
    auto raw = fs_->openForAppend(boxPath().toStdString());
    const QByteArray unsynced("unsynced");
    raw->append(reinterpret_cast<const uint8_t*>(unsynced.data()), unsynced.size());
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|second|unsynced"));
    fs_->simulateCrash();
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|second|"));
  }

  // Without the sync before the rename, a crash right after compaction would
  // leave an empty box file; with it, the compacted content survives.
  void crashAfterCompactionKeepsCompactedFile() {
    files_->append(bytesOf("second|"));
    files_->compact({{0, 12}});
    fs_->simulateCrash();
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|"));
  }

  // When the cut back after a failed write fails too, it is done again
  // before the next append.
  void failedCutBackIsRetriedBeforeNextAppend() {
    fs_->setPartialWriteShare(0.5);
    fs_->failNth(Op::Write, 1, Mode::Once);
    // The cut back syncs; make that sync fail so the tail stays dirty.
    fs_->failNth(Op::Sync, 1, Mode::Once);
    QVERIFY_THROWS_EXCEPTION(FileSystemError, files_->append(bytesOf("LOSTLOST")));
    QCOMPARE(files_->append(bytesOf("ok|")), uint64_t{12});
    QCOMPARE(readFile(boxPath()), QByteArray("first-batch|ok|"));
  }
};

QTEST_GUILESS_MAIN(TestFaultsFiles)
#include "tst_faults_files.moc"
