// What the user reads of a write a screen does not wait for: each operation's
// sentence, joined to why it failed (the engine, a file the user named, a
// backup, a register not open), the success text, the undo before the
// message, and a screen closed before the write ended.

#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <QtTest>

#include <cerrno>
#include <memory>

#include "backup_error.h"
#include "backup_messages.h"
#include "file_write_error.h"
#include "message_queue.h"
#include "record_register.h"
#include "vessa/file_system.h"
#include "write_job.h"

using ornavel::WriteOperation;

// Drives runWrite with a small coroutine that succeeds or fails on demand, then compares what the
// message queue shows with the text expected for that case. told_data crosses a table of operation
// sentences with a table of failures, then adds rows for success, a closed screen and a
// half-finished cascade. For each row, told builds a job, starts the write, may destroy the screen
// while it is pending, and turns the event loop until the write ends. The metatype declarations
// let the enum and the exception pointer travel through QTest's data columns.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(WriteOperation)

namespace {

// A write that ends after a short wait, failing with `error` when one is given.
QCoro::Task<void> write(std::exception_ptr error, bool& ended) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(10);
  // Suspends here, so the caller gets control back while the write is still pending and can close
  // the screen before it ends.
  co_await timer;
  // Set before the throw, so that a failing write also releases the wait in told().
  ended = true;
  if (error) std::rethrow_exception(error);
}

// One operation with the sentence its failure starts from; `name` only labels the test row.
struct Sentence {
  WriteOperation operation;
  const char* name;
  QString text;
  // The backup's sentences already say what became of the data, and a
  // generation has no reason the user can act on: no reason is joined.
  bool joinsReason;
};

// Built once on first call, so the returned reference stays valid for the whole run.
const QList<Sentence>& sentences() {
  static const QList<Sentence> all{
      {WriteOperation::add, "add", QStringLiteral("L'ajout n'a pas été enregistré."), true},
      {WriteOperation::modify, "modify", QStringLiteral("La modification n'a pas été enregistrée."), true},
      {WriteOperation::remove, "remove", QStringLiteral("La suppression n'a pas été enregistrée."), true},
      {WriteOperation::removeAppointment, "remove appointment",
       QStringLiteral("Le rendez-vous n'a pas été supprimé."), true},
      {WriteOperation::move, "move", QStringLiteral("Le déplacement n'a pas été enregistré."), true},
      {WriteOperation::chooseRule, "choose rule", QStringLiteral("Le choix n'a pas été enregistré."), true},
      {WriteOperation::generateDocument, "generate document",
       QStringLiteral("La génération du PDF a échoué."), false},
      {WriteOperation::saveDocument, "save document",
       QStringLiteral("Le document n'a pas été enregistré."), true},
      {WriteOperation::exportFile, "export", QStringLiteral("L'export a échoué."), true},
      {WriteOperation::backup, "backup", QStringLiteral("La sauvegarde n'a pas pu être enregistrée."),
       false},
      {WriteOperation::checkBackup, "check backup",
       QStringLiteral("Impossible de lire ce fichier : rien n'a été modifié."), false},
      {WriteOperation::restore, "restore",
       QStringLiteral("La restauration a échoué : les données actuelles sont conservées."), false},
  };
  return all;
}

}  // namespace

class TestWriteJob : public QObject {
  Q_OBJECT

 private slots:
  void told_data();
  void told();
};

void TestWriteJob::told_data() {
  QTest::addColumn<WriteOperation>("operation");
  QTest::addColumn<std::exception_ptr>("error");  // null: the write succeeds
  QTest::addColumn<QString>("successText");
  QTest::addColumn<QString>("doneAfterAll");      // said instead of the sentence
  QTest::addColumn<bool>("screenGone");           // closed while the write ran
  QTest::addColumn<QString>("shown");             // empty: nothing

  const QString damaged = backup::messages::damaged();
  // An empty reason marks an error whose own text replaces the operation's sentence.
  const struct {
    const char* name;
    std::exception_ptr error;
    QString reason;  // after "… : "
  } failures[] = {
      {"disk full",
       std::make_exception_ptr(vessa::FileSystemError("sync", "/d/x.vessa", ENOSPC, "full")),
       QStringLiteral("le disque est plein.")},
      {"file refused", std::make_exception_ptr(ornavel::FileWriteError(QFileDevice::PermissionsError)),
       QStringLiteral("accès refusé.")},
      {"own register file", std::make_exception_ptr(ornavel::FileWriteError::ownRegisterFile()),
       QStringLiteral("ce fichier fait partie des données de l'application ; choisissez un autre "
                      "nom ou un autre dossier.")},
      {"register not open", std::make_exception_ptr(RegisterNotOpenError()),
       QStringLiteral("les données ne sont pas ouvertes en ce moment (démarrage ou restauration "
                      "en cours) ; réessayez dans un instant.")},
      {"backup damaged", std::make_exception_ptr(BackupError(damaged)), QString()},
  };
  // 12 sentences times 5 failures give 60 rows; the five rows added below bring the total to 65.
  for (const Sentence& sentence : sentences()) {
    for (const auto& failure : failures) {
      // The empty reason is tested first, so the damaged backup's text wins whatever joinsReason
      // says. Otherwise the sentence's full stop is cut before joining: "L'ajout n'a pas été
      // enregistré." with a full disk becomes "L'ajout n'a pas été enregistré : le disque est
      // plein."
      QString shown;
      if (failure.reason.isEmpty())
        shown = damaged;  // a backup's error is a whole sentence of its own
      else if (!sentence.joinsReason)
        shown = sentence.text;
      else
        shown = sentence.text.chopped(1) + QStringLiteral(" : ") + failure.reason;
      QTest::addRow("%s, %s", sentence.name, failure.name)
          << sentence.operation << failure.error << QString() << QString() << false << shown;
    }
  }

  const auto diskFull =
      std::make_exception_ptr(vessa::FileSystemError("sync", "/d/x.vessa", ENOSPC, "full"));
  const QString added = QStringLiteral("Article ajouté avec succès!");
  QTest::newRow("success told") << WriteOperation::add << std::exception_ptr() << added
                                << QString() << false << added;
  // A success is not told once its screen is gone, even though a text was given.
  QTest::newRow("success, screen closed meanwhile")
      << WriteOperation::add << std::exception_ptr() << added << QString() << true << QString();
  QTest::newRow("success without a text") << WriteOperation::remove << std::exception_ptr()
                                          << QString() << QString() << false << QString();
  // A failure is told even without its screen. The success text is filled in to show that it does
  // not leak into the message.
  QTest::newRow("failure, screen closed meanwhile")
      << WriteOperation::modify << diskFull << added << QString() << true
      << QStringLiteral("La modification n'a pas été enregistrée : le disque est plein.");
  // The doneAfterAll text takes the place of the removal sentence, and the reason is joined to it
  // in the same way.
  QTest::newRow("cascade stopped half-way")
      << WriteOperation::remove << diskFull << QString()
      << QStringLiteral("Les pannes ont été supprimées, mais pas l'équipement.") << false
      << QStringLiteral("Les pannes ont été supprimées, mais pas l'équipement : le disque est plein.");
}

void TestWriteJob::told() {
  QFETCH(WriteOperation, operation);
  QFETCH(std::exception_ptr, error);
  QFETCH(QString, successText);
  QFETCH(QString, doneAfterAll);
  QFETCH(bool, screenGone);
  QFETCH(QString, shown);

  MessageQueue messages;
  // Long enough that the message cannot expire before the comparisons below.
  messages.setDurationMs(10000);
  auto screen = std::make_unique<QObject>();
  bool ended = false;
  bool undone = false;
  // A non-empty start value, so that an undo that never ran fails the last comparison instead of
  // passing as an empty message.
  QString shownAtUndo = QStringLiteral("<undo not run>");
  // QTest also fails the row if this warning never arrives, so each failure must be logged as well
  // as shown.
  if (error) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Detached write failed: "));

  ornavel::WriteJob job{.operation = operation, .successText = successText, .screen = screen.get()};
  // Captures locals by reference, so they have to outlive the write; the wait below sees to that.
  job.undo = [&] {
    undone = true;
    shownAtUndo = messages.current();
  };
  if (!doneAfterAll.isEmpty()) job.doneAfterAll = [doneAfterAll] { return doneAfterAll; };
  ornavel::runWrite(write(error, ended), std::move(job), &messages);
  // Nothing may be said while the write is still waiting on its timer.
  QVERIFY(!messages.showing());
  // Destroyed before the event loop turns again, hence before the write can end.
  if (screenGone) screen.reset();
  QTRY_VERIFY(ended);
  // Delivers what is still queued once the write has ended, before the message is read.
  QCoreApplication::processEvents();

  QCOMPARE(messages.showing() ? messages.current() : QString(), shown);
  // The undo runs exactly when the write fails, including when the screen is already gone.
  QCOMPARE(undone, bool(error));
  // The screen is put back before the user reads about it.
  if (error) QCOMPARE(shownAtUndo, QString());
}

// No window is needed, but the timer and the waits need the application object's event loop.
QTEST_GUILESS_MAIN(TestWriteJob)
#include "tst_write_job.moc"
