// Writes that run on after the screen let go of them: a failure reaches the
// user as the given text (when the queue is still there) and the log; a
// success says nothing.

#include "detached_write.h"
#include "vessa/file_system.h"
#include "message_queue.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>
#include <QtTest>

#include <cerrno>

#include <stdexcept>

namespace {

enum class Outcome { Succeeds, FailsAtOnce, FailsLater, DiskFull, ThrowsNonStandard };

// A write that ends as told; `ended` is set as it leaves.
QCoro::Task<void> write(Outcome outcome, bool& ended) {
  // The flag is set in a destructor so that a normal return and every throw below set it alike. It
  // turns true during unwinding, before whoever awaits the task sees the exception.
  struct SetOnExit {
    bool& flag;
    ~SetOnExit() { flag = true; }
  } guard{ended};
  // A QCoro task runs at once up to its first suspension, so this throws inside the call to
  // write() and the exception waits in the returned task. Its text speaks of a full disk, yet its
  // row expects the unexpected-error message: the wording does not choose the reason shown.
  if (outcome == Outcome::FailsAtOnce) throw std::runtime_error("disk full");
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(20);
  co_await timer;
  if (outcome == Outcome::FailsLater) throw std::runtime_error("VessaError: box closed");
  // Here the error carries ENOSPC, and its row expects the full disk to be named to the user.
  if (outcome == Outcome::DiskFull)
    throw vessa::FileSystemError("sync", "/d/pannes.vessa", ENOSPC, "No space left on device");
  if (outcome == Outcome::ThrowsNonStandard) throw 42;
}

}  // namespace

Q_DECLARE_METATYPE(Outcome)

class TestDetachedWrite : public QObject {
  Q_OBJECT

 private slots:
  void outcome_data();
  void outcome();
  void queueGoneBeforeTheFailure();
};

void TestDetachedWrite::outcome_data() {
  QTest::addColumn<Outcome>("outcome");
  QTest::addColumn<QString>("logged");  // empty: nothing
  QTest::addColumn<QString>("shown");   // what failed, then why, in French
  const QString unexpected =
      QStringLiteral("L'enregistrement a échoué : une erreur inattendue s'est produite.");
  QTest::newRow("succeeds") << Outcome::Succeeds << QString() << QString();
  QTest::newRow("fails before its first wait")
      << Outcome::FailsAtOnce << QStringLiteral("Detached write failed: disk full") << unexpected;
  QTest::newRow("fails after waiting")
      << Outcome::FailsLater << QStringLiteral("Detached write failed: VessaError: box closed")
      << unexpected;
  // The logged text is taken from what() of an identical exception, so the row does not depend on
  // how FileSystemError words it.
  QTest::newRow("disk full")
      << Outcome::DiskFull
      << QString::fromStdString("Detached write failed: " +
                                std::string(vessa::FileSystemError("sync", "/d/pannes.vessa", ENOSPC,
                                                                   "No space left on device")
                                                .what()))
      << QStringLiteral("L'enregistrement a échoué : le disque est plein.");
  QTest::newRow("throws something else")
      << Outcome::ThrowsNonStandard << QStringLiteral("Detached write failed: unknown error")
      << unexpected;
}

void TestDetachedWrite::outcome() {
  QFETCH(Outcome, outcome);
  QFETCH(QString, logged);
  QFETCH(QString, shown);
  MessageQueue messages;
  messages.setDurationMs(10000);
  bool ended = false;
  // An ignored message that never arrives fails the test, so this checks that the warning is
  // logged as well as silencing it.
  if (!logged.isEmpty())
    QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
  else
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

  // The coroutine holds a reference to the local `ended`, so the wait below must see it finish
  // before this frame goes.
  ornavel::runDetached(write(outcome, ended), &messages,
                       QStringLiteral("L'enregistrement a échoué."));
  QTRY_VERIFY(ended);
  QCoreApplication::processEvents();

  if (logged.isEmpty()) {
    QVERIFY(!messages.showing());
  } else {
    QVERIFY(messages.showing());
    QCOMPARE(messages.current(), shown);
  }
}

void TestDetachedWrite::queueGoneBeforeTheFailure() {
  auto messages = std::make_unique<MessageQueue>();
  bool ended = false;
  ornavel::runDetached(write(Outcome::FailsLater, ended), messages.get(), QStringLiteral("Échec"));
  // No event loop has run since the write started, so it is still in its 20 ms wait and fails only
  // after the queue is destroyed.
  messages.reset();
  QTest::ignoreMessage(QtWarningMsg, "Detached write failed: VessaError: box closed");
  QTRY_VERIFY(ended);
}

QTEST_GUILESS_MAIN(TestDetachedWrite)
#include "tst_detached_write.moc"
