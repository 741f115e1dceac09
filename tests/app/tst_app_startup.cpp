// The application's start-up steps run by the splash screen, with the real
// data service and theme controller: a first start in an empty folder reaches
// the dashboard with the demo register; a register held by another running
// copy stops with a clear message and the folder's path.

#include <QtTest>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app_startup.h"
#include "screens_test_support.h"
#include "splash_controller.h"
#include "theme_controller.h"
#include "vessa/errors.h"
#include "vessa/file_system.h"

using screens_test::await;
using screens_test::drainEvents;
using screens_test::ServiceSession;

// Drives a SplashController through the AppStartup sequence on a temporary folder, then reads the
// result from the controller's phase and messages and from the data service. Both start-up tests
// set the area and delays, attach the sequence and create the signal spy before calling start()
// and beginInitialisation(). The last test skips the sequence and hands exceptions straight to
// adviceFor(). The metatype declaration is what lets std::exception_ptr be a column of its table.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestAppStartup : public QObject {
  Q_OBJECT

 private slots:
  void firstStartOpensTheDemoRegisterThenLeaves() {
    QTemporaryDir dir;
    ServiceSession session(dir.path());
    ThemeController theme(dir.filePath("settings.ini"));
    {
      // The inner scope destroys QSettings, which writes the value out before start-up begins. The
      // theme controller already exists by then, and the stored 2 must end up as Mode::Dark.
      QSettings stored(dir.filePath("settings.ini"), QSettings::IniFormat);
      stored.setValue("theme", 2);
    }
    SplashController controller;
    controller.setArea(QSizeF(1280, 800));
    controller.setFadeDelay(28);
    controller.setLeaveDelay(30);
    AppStartup startup(*session.service, theme);
    controller.setSequence(&startup);
    QSignalSpy finished(&controller, &SplashController::finished);

    controller.start();
    controller.beginInitialisation();
    // wait() runs the event loop and counts only a signal that arrives during the wait, for at
    // most ten seconds.
    QVERIFY(finished.wait(10000));
    QCOMPARE(controller.phase(), SplashController::Phase::Finished);
    QVERIFY(!controller.logoVisible());
    QVERIFY(session.service->isReady());
    QCOMPARE(session.service->equipementsBox()->length(), size_t(3));
    QCOMPARE(theme.mode(), ThemeController::Mode::Dark);
    QCOMPARE(controller.dataFolder(), QDir::toNativeSeparators(dir.path()));
  }

  void registerHeldElsewhereStopsWithAClearMessage() {
    QTemporaryDir dir;
    // The holder lives until the end of the function, so its register stays open while the second
    // session tries the same folder.
    ServiceSession holder(dir.path());
    await(holder.service->init());
    drainEvents();

    ServiceSession second(dir.path());
    ThemeController theme(dir.filePath("settings.ini"));
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    controller.setFadeDelay(1);
    controller.setLeaveDelay(1);
    AppStartup startup(*second.service, theme);
    controller.setSequence(&startup);
    QSignalSpy finished(&controller, &SplashController::finished);

    controller.start();
    controller.beginInitialisation();
    // A failed start is found by polling the phase, since finished must not be emitted: its count
    // is checked to be 0 below.
    QTRY_COMPARE_WITH_TIMEOUT(controller.phase(), SplashController::Phase::Failed, 10000);
    QVERIFY(!controller.moving());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(controller.errorMessage(),
             QStringLiteral("Le démarrage a échoué pendant l'ouverture des données."));
    QVERIFY2(controller.explanation().contains(QStringLiteral("autre copie de l'application")),
             qPrintable(controller.explanation()));
    QCOMPARE(controller.dataFolder(), QDir::toNativeSeparators(dir.path()));
    QVERIFY(!controller.errorDetail().isEmpty());
  }

  void adviceTellsALockFromOtherFailures_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("lock");
    QTest::newRow("box held by another process")
        << std::make_exception_ptr(vessa::BoxLockedError("pannes")) << true;
    QTest::newRow("lock file held")
        << std::make_exception_ptr(vessa::LockHeldError("lock", "/d/pannes.lock", 11, "busy")) << true;
    // An error that is not a lock must leave the step's own advice in place.
    QTest::newRow("damaged file") << std::make_exception_ptr(vessa::RangeError()) << false;
    // The English words alone do not make a lock.
    QTest::newRow("lock text in another error")
        << std::make_exception_ptr(std::runtime_error("already open in another process")) << false;
  }

  void adviceTellsALockFromOtherFailures() {
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, lock);
    const QString stepAdvice = QStringLiteral("conseil de l'étape");
    const QString advice = SplashController::adviceFor(error, stepAdvice);
    // Only replacement is tested, not the wording. For BoxLockedError, lock is true, so the advice
    // must differ from stepAdvice; for RangeError it must be identical.
    QCOMPARE(advice == stepAdvice, !lock);
  }
};

QTEST_GUILESS_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
