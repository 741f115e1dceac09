// The splash screen's logic: the bouncing motion and the start-up sequence,
// run with shortened delays.

#include <QtTest>

#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

#include "splash_controller.h"
#include "vessa/errors.h"

namespace {

using Phase = SplashController::Phase;

// The name is logged before the wait, so the log gives the order in which steps start. The list is
// held by pointer and must outlive the run.
SplashController::Step recordingStep(const QString& name, QStringList* log) {
  return {name, [name, log]() -> QCoro::Task<void> {
            log->append(name);
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
          }};
}

// The short wait makes the error arrive after a suspension, as from real asynchronous work, and
// not during the first call. error is read after that wait from the lambda's capture, which lives
// in the lambda object and not in the coroutine frame: the Step must stay alive until the
// coroutine ends.
SplashController::Step failingStep(const QString& name, std::exception_ptr error) {
  return {name, [error]() -> QCoro::Task<void> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            std::rethrow_exception(error);
          }};
}

}  // namespace

class TestSplashController : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a starting place and direction, a number of ticks, and the place and direction
  // expected afterwards. Only the width matters to the checked values.
  void motion_data() {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<double>("startLeft");
    QTest::addColumn<double>("startDx");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("dx");

    QTest::newRow("moves right by two") << QSizeF(800, 600) << 50.0 << 2.0 << 1 << 52.0 << 2.0;
    // 50 ticks of 2 lead from 50 to 150, which is the width of 300 less 150. The direction is
    // still positive: the turn belongs to the next tick, as the row below shows with 150 - 2 =
    // 148.
    QTest::newRow("reaches the right bound") << QSizeF(300, 600) << 50.0 << 2.0 << 50 << 150.0
                                             << 2.0;
    QTest::newRow("turns back at the right bound")
        << QSizeF(300, 600) << 50.0 << 2.0 << 51 << 148.0 << -2.0;
    // The bound is 151 here. At 150 it is not yet reached, so a full step is made and the logo
    // ends at 152, one past it.
    QTest::newRow("may cross by one step") << QSizeF(301, 600) << 150.0 << 2.0 << 1 << 152.0
                                           << 2.0;
    QTest::newRow("turns back at zero") << QSizeF(800, 600) << 0.0 << -2.0 << 1 << 2.0 << 2.0;
    // With a width of 100 the bound falls to -50, so any place on screen is already beyond it. The
    // direction flips at each tick: 50, 48, 50.
    QTest::newRow("narrow window trembles") << QSizeF(100, 600) << 50.0 << 2.0 << 1 << 48.0
                                            << -2.0;
    QTest::newRow("narrow window trembles back")
        << QSizeF(100, 600) << 50.0 << 2.0 << 2 << 50.0 << 2.0;
  }

  void motion() {
    QFETCH(QSizeF, area);
    QFETCH(double, startLeft);
    QFETCH(double, startDx);
    QFETCH(int, ticks);
    QFETCH(double, left);
    QFETCH(double, dx);
    SplashMotion motion;
    motion.left = startLeft;
    motion.dx = startDx;
    for (int i = 0; i < ticks; ++i) motion.step(area);
    QCOMPARE(motion.left, left);
    QCOMPARE(motion.dx, dx);
  }

  void verticalBoundUsesTheHeight() {
    SplashMotion motion;
    // The height of 250 puts the vertical bound at 100, while the width of 800 is far from
    // reached: left goes on to 50 + 26 * 2 = 102. Mixing up the two dimensions would fail one of
    // the checks.
    for (int i = 0; i < 26; ++i) motion.step(QSizeF(800, 250));
    QCOMPARE(motion.top, 98.0);  // 100 reached after 25 steps, then back
    QCOMPARE(motion.dy, -2.0);
    QCOMPARE(motion.left, 102.0);
  }

  void startsAtFiftyAndMovesOnTheTimer() {
    SplashController controller;
    controller.setArea(QSizeF(1280, 800));
    controller.start();
    // The event loop has not run since start(), so no tick can have moved the logo yet.
    QCOMPARE(controller.leftPosition(), 50.0);
    QCOMPARE(controller.topPosition(), 50.0);
    QVERIFY(controller.moving());
    QTRY_VERIFY(controller.leftPosition() > 60.0);
    // Both coordinates start at 50 and advance by the same step, and neither bound of this large
    // area is near, so they stay equal.
    QCOMPARE(controller.leftPosition(), controller.topPosition());
    controller.dispose();
    QVERIFY(!controller.moving());
    const double stoppedAt = controller.leftPosition();
    // Runs the event loop long enough for a timer still active to tick and change the position.
    QTest::qWait(30);
    QCOMPARE(controller.leftPosition(), stoppedAt);
  }

  void runsTheStepsThenFadesThenLeaves() {
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    // Shorter than the leave delay, so the logo has faded before finished is emitted.
    controller.setFadeDelay(28);
    controller.setLeaveDelay(30);
    QStringList log;
    StartupSequence sequence;
    controller.setSequence(&sequence);
    sequence.setSteps({recordingStep("data", &log), recordingStep("theme", &log)});
    QSignalSpy finished(&controller, &SplashController::finished);
    QSignalSpy faded(&controller, &SplashController::logoVisibleChanged);

    controller.start();
    controller.beginInitialisation();
    controller.beginInitialisation();  // a second frame must not start it again
    QCOMPARE(controller.phase(), Phase::Initialising);
    QVERIFY(controller.logoVisible());

    QVERIFY(finished.wait(2000));
    QCOMPARE(finished.count(), 1);
    // Exactly two entries: a second start by the repeated call would have logged the names again.
    QCOMPARE(log, (QStringList{"data", "theme"}));
    QCOMPARE(faded.count(), 1);
    QVERIFY(!controller.logoVisible());  // fully faded when the dashboard comes
    QVERIFY(!controller.moving());
    QCOMPARE(controller.phase(), Phase::Finished);
  }

  void logoKeepsMovingWhileStepsWait() {
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    controller.setFadeDelay(1);
    controller.setLeaveDelay(1);
    StartupSequence sequence;
    controller.setSequence(&sequence);
    // This step is the only long wait, as both delays are 1 ms. It has to last longer than the few
    // ticks awaited below, or finished would come before the check that it has not.
    sequence.setSteps({{"slow", []() -> QCoro::Task<void> {
                            co_await QCoro::sleepFor(std::chrono::milliseconds(80));
                          }}});
    QSignalSpy finished(&controller, &SplashController::finished);
    controller.start();
    controller.beginInitialisation();
    // Passing 54 takes three ticks of 2 from 50, so the timer is seen running repeatedly while the
    // step is suspended.
    QTRY_VERIFY_WITH_TIMEOUT(controller.leftPosition() > 54.0, 1000);
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(2000));
  }

  void failureStopsTheSequenceAndTheLogo() {
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    controller.setFadeDelay(1);
    controller.setLeaveDelay(1);
    controller.setDataFolder(QStringLiteral("/home/user/Documents"));
    QStringList log;
    StartupSequence sequence;
    controller.setSequence(&sequence);
    // The step's name is put as it stands into "Le démarrage a échoué pendant ...", which is why
    // it carries its article.
    sequence.setSteps({failingStep(QStringLiteral("l'ouverture des données"),
                                     std::make_exception_ptr(vessa::BoxLockedError("pannes"))),
                         recordingStep("theme", &log)});
    QSignalSpy finished(&controller, &SplashController::finished);
    QSignalSpy phase(&controller, &SplashController::phaseChanged);

    controller.start();
    controller.beginInitialisation();
    QTRY_COMPARE(controller.phase(), Phase::Failed);
    QVERIFY(!controller.moving());
    // The second step comes after the failing one and must not have started.
    QVERIFY(log.isEmpty());
    QCOMPARE(controller.errorMessage(),
             QStringLiteral("Le démarrage a échoué pendant l'ouverture des données."));
    // The reason in French, told by the error's type, not by its English text.
    QCOMPARE(controller.errorDetail(),
             QStringLiteral("Les données sont déjà ouvertes par une autre copie de l'application."));
    QVERIFY(controller.explanation().contains(QStringLiteral("autre copie de l'application")));
    // Well beyond the two 1 ms delays, so a sequence that wrongly went on to leave would be
    // caught.
    QTest::qWait(30);
    QCOMPARE(finished.count(), 0);
    QVERIFY(controller.logoVisible());
  }

  void disposedScreenIsNeverReplaced() {
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    controller.setFadeDelay(10);
    controller.setLeaveDelay(20);
    StartupSequence sequence;
    controller.setSequence(&sequence);
    // With no step to wait for, only the delays stand between the start and the departure, and
    // dispose() comes before either has run out.
    sequence.setSteps({});
    QSignalSpy finished(&controller, &SplashController::finished);
    controller.start();
    controller.beginInitialisation();
    controller.dispose();
    QTest::qWait(60);
    QCOMPARE(finished.count(), 0);
    QVERIFY(controller.logoVisible());  // the fade is skipped as well
  }

  void destroyedControllerLeavesNoDanglingWork() {
    // On the heap so that it can be deleted in the middle of a step, while the sequence outlives
    // it.
    auto* controller = new SplashController;
    controller->setFadeDelay(5);
    controller->setLeaveDelay(10);
    StartupSequence sequence;
    controller->setSequence(&sequence);
    sequence.setSteps({{"slow", []() -> QCoro::Task<void> {
                             co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                           }}});
    controller->start();
    controller->beginInitialisation();
    delete controller;
    // Longer than the step and both delays together (20 + 5 + 10 ms). The test has no check of its
    // own: touching the deleted controller would show as a crash or a memory checker's report.
    QTest::qWait(60);  // the sequence wakes up, sees the screen gone, stops
  }
};

// Timers and coroutines need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestSplashController)
#include "tst_splash_controller.moc"
