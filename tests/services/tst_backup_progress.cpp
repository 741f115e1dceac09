// Progress and cancellation of a backup and of a backup's check: the steps
// reach their total, and a cancel at any step leaves no file (neither the
// backup nor its partial copy) and changes nothing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "backup_error.h"
#include "backup_messages.h"
#include "backup_service.h"
#include "service_test_support.h"

using support::await;

namespace {

// Runs backups and checks of backups against a session in a temporary folder and records the
// progress they report. Steps collects the (done, total) pairs and hands out a WorkProgress whose
// callback raises the shared cancel flag once a chosen number of reports has come in, so that a
// cancel lands at a known step. errorOf then turns the resulting BackupError into its message for
// comparison. Each test starts the session before it builds the BackupService, and stops it at the
// end.
struct Steps {
  std::vector<std::pair<int, int>> seen;
  // The callback keeps a pointer to this object, so the Steps must outlive the work it watches.
  // With -1 the flag is never raised; with 3 it goes up during the third report.
  WorkProgress progress(int cancelAfter = -1) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    return {[this, flag, cancelAfter](int done, int total) {
              seen.emplace_back(done, total);
              if (cancelAfter >= 0 && int(seen.size()) >= cancelAfter) flag->store(true);
            },
            flag};
  }
};

// An empty result means that the task finished without a BackupError, so a cancel that came too
// late fails the comparison with the expected message.
QString errorOf(QCoro::Task<void> task) {
  try {
    await(std::move(task));
  } catch (const BackupError& e) {
    return e.message();
  }
  return {};
}

}  // namespace

class TestBackupProgress : public QObject {
  Q_OBJECT

 private slots:
  void backupReportsEveryStepToItsTotal() {
    QTemporaryDir dir;
    support::Session app(dir.filePath(QStringLiteral("data")));
    app.start();
    BackupService backups(*app.service);
    Steps steps;
    const QString path = dir.filePath(QStringLiteral("copie.zip"));
    await(backups.createBackup(path, steps.progress()));
    QVERIFY(QFile::exists(path));
    QVERIFY(steps.seen.size() >= 9);  // seven boxes, the archive, a chunk at least
    QCOMPARE(steps.seen.back().first, steps.seen.back().second);
    // Strictly increasing: a step reported twice fails as surely as one that goes back.
    for (size_t i = 1; i < steps.seen.size(); ++i)
      QVERIFY(steps.seen[i].first > steps.seen[i - 1].first);
    app.stop();
  }

  // Cancelled after the n-th step: between two boxes, after the archive, or
  // once the file is being written.
  void cancelledBackupLeavesNoFile_data() {
    QTest::addColumn<int>("cancelAfter");
    QTest::newRow("before the first box") << 0;
    QTest::newRow("between two boxes") << 3;
    QTest::newRow("after the last box") << 7;
    QTest::newRow("after the archive, before writing") << 8;
    QTest::newRow("during the writing") << 9;
  }
  void cancelledBackupLeavesNoFile() {
    QFETCH(int, cancelAfter);
    QTemporaryDir dir;
    support::Session app(dir.filePath(QStringLiteral("data")));
    app.start();
    BackupService backups(*app.service);
    Steps steps;
    WorkProgress progress = steps.progress(cancelAfter);
    // The callback can raise the flag only once a report has arrived, which is too late for this
    // row, so the flag is raised by hand before the work starts.
    if (cancelAfter == 0) progress.cancelFlag->store(true);
    const QString path = dir.filePath(QStringLiteral("copie.zip"));
    QCOMPARE(errorOf([&]() -> QCoro::Task<void> { co_await backups.createBackup(path, progress); }()),
             backup::messages::backupCancelled());
    QVERIFY(!QFile::exists(path));
    // The session's data sits in a subfolder and is not listed here, so a partial copy left beside
    // the target under another name would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    app.stop();
  }

  void cancelledCheckChangesNothing() {
    QTemporaryDir dir;
    support::Session app(dir.filePath(QStringLiteral("data")));
    app.start();
    BackupService backups(*app.service);
    const QString path = dir.filePath(QStringLiteral("copie.zip"));
    await(backups.createBackup(path));
    const auto before = backups.currentCounts();

    Steps whole;
    const BackupService::Plan plan = await(backups.inspect(path, whole.progress()));
    // One report for each box named in the manifest, plus one more.
    QCOMPARE(int(whole.seen.size()), int(plan.manifest.boxes.size()) + 1);
    QCOMPARE(whole.seen.back().first, whole.seen.back().second);

    Steps cut;
    // The wrapper drops the Plan, since errorOf takes a Task<void>. Its captures by reference hold
    // because errorOf waits for the end within the same expression.
    QCOMPARE(errorOf([&]() -> QCoro::Task<void> { co_await backups.inspect(path, cut.progress(2)); }()),
             backup::messages::checkCancelled());
    QCOMPARE(backups.currentCounts(), before);
    QVERIFY(QFile::exists(path));
    app.stop();
  }
};

QTEST_GUILESS_MAIN(TestBackupProgress)
#include "tst_backup_progress.moc"
