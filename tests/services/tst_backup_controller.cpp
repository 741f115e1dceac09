// The backup menu's controller with its file choices replaced: what the user
// reads after a backup, a refused file, a cancelled and a confirmed restore.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "backup_controller.h"
#include "backup_messages.h"
#include "service_test_support.h"

using support::await;
using support::drainEvents;
using support::Session;

// Drives a BackupController against a live session in a temporary directory, with lambdas in place
// of the file dialogs and signal spies catching what it emits. Both tests make a backup and then
// delete one equipement, so the file and the store differ by one record. A confirmed restore must
// bring that record back, while the data-driven test expects the deletion to stand and no restored
// signal.
class TstBackupController : public QObject {
  Q_OBJECT

 private slots:
  void backupThenRestoreTellsTheUser();
  void refusedOrCancelledChoiceChangesNothing_data();
  void refusedOrCancelledChoiceChangesNothing();
};

namespace {

// Waits until the controller has told something.
QString nextMessage(QSignalSpy& messages) {
  // A spy's wait() only reacts to a new emission, so a message that has already arrived must skip
  // it or the call would sit out the 10 seconds. Taking the message off the spy lets the next call
  // see the following one; a timeout gives a null string, which fails the caller's comparison.
  if (messages.isEmpty()) messages.wait(10000);
  return messages.isEmpty() ? QString() : messages.takeFirst().at(0).toString();
}

}  // namespace

void TstBackupController::backupThenRestoreTellsTheUser() {
  QTemporaryDir dir;
  // Declared after dir, so the session is destroyed before its directory is removed.
  Session session(dir.filePath("data"));
  session.start();
  BackupController controller;
  controller.setService(session.service.get());
  QSignalSpy messages(&controller, &BackupController::messageRequested);
  QSignalSpy confirm(&controller, &BackupController::restoreConfirmationRequested);

  QString proposed;
  const QString file = dir.filePath("copie.zip");
  controller.setSaveChooser([&](const QString& p) {
    proposed = p;
    return file;
  });
  controller.backup();
  QCOMPARE(nextMessage(messages), backup::messages::saved());
  QVERIFY(QFileInfo(proposed).fileName().startsWith("ornavel_sauvegarde_"));
  QVERIFY(QFileInfo(proposed).fileName().endsWith(".zip"));
  QVERIFY(QFile::exists(file));

  // Counted before the deletion: with 3 equipements, the confirmation must read 3 in the backup
  // and 2 at present.
  const size_t equipements = session.service->equipementsBox()->length();
  await(session.service->deleteEquipement(session.service->equipementsBox()->values().front()->id));
  controller.setOpenChooser([&] { return file; });
  controller.chooseRestore();
  QTRY_COMPARE(confirm.count(), 1);
  // An empty spy here also means the next message read belongs to the restore.
  QVERIFY(messages.isEmpty());
  QVERIFY2(
      controller.confirmationText().contains(QStringLiteral("Équipements : %1 (actuellement %2)")
                                                 .arg(equipements)
                                                 .arg(equipements - 1)),
      qPrintable(controller.confirmationText()));

  QSignalSpy restored(&controller, &BackupController::restored);
  controller.confirmRestore();
  QCOMPARE(nextMessage(messages), backup::messages::restored());
  // Checked without waiting, so restored must have been emitted by the time the message wait
  // returns.
  QCOMPARE(restored.count(), 1);
  QCOMPARE(session.service->equipementsBox()->length(), equipements);
  QVERIFY(!controller.busy());
}

void TstBackupController::refusedOrCancelledChoiceChangesNothing_data() {
  QTest::addColumn<QString>("choice");  // "cancel", "text" or "declined"
  // An empty message means the user must be told nothing.
  QTest::addColumn<QString>("message");
  QTest::newRow("dialog cancelled") << "cancel" << QString();
  QTest::newRow("not a backup") << "text" << backup::messages::notABackup();
  QTest::newRow("confirmation declined") << "declined" << QString();
}

void TstBackupController::refusedOrCancelledChoiceChangesNothing() {
  QFETCH(QString, choice);
  QFETCH(QString, message);
  QTemporaryDir dir;
  Session session(dir.filePath("data"));
  session.start();
  BackupController controller;
  controller.setService(session.service.get());
  QSignalSpy messages(&controller, &BackupController::messageRequested);
  QSignalSpy restored(&controller, &BackupController::restored);

  const QString file = dir.filePath("copie.zip");
  await(controller.backupTo(file));
  // Leaves only messages from the restore attempt for the checks below.
  messages.clear();
  await(session.service->deleteEquipement(session.service->equipementsBox()->values().front()->id));
  // Taken after the deletion, so an unwanted restore would show up as one equipement more.
  const size_t after = session.service->equipementsBox()->length();

  if (choice == "text") {
    QFile text(dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("pas une sauvegarde");
    text.close();
  }
  controller.setOpenChooser([&]() -> QString {
    if (choice == "cancel") return {};
    if (choice == "text") return dir.filePath("notes.txt");
    return file;
  });
  controller.chooseRestore();
  QTRY_VERIFY(!controller.busy());
  if (choice == "declined") {
    controller.cancelRestore();
    controller.confirmRestore();  // nothing left to confirm
  }
  // Signals still queued must get their chance to arrive before their absence is checked.
  drainEvents();
  if (message.isEmpty())
    QVERIFY(messages.isEmpty());
  else
    QCOMPARE(nextMessage(messages), message);
  QCOMPARE(restored.count(), 0);
  QCOMPARE(session.service->equipementsBox()->length(), after);
}

QTEST_GUILESS_MAIN(TstBackupController)
#include "tst_backup_controller.moc"
