// The splash screen's sequence with the real data service and theme
// controller: a first start in an empty folder reaches the dashboard with the
// demo register; a register held by another running copy stops with a clear
// message and the folder's path.

#include <QtTest>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "screens/splash/splash_controller.h"
#include "screens_test_support.h"
#include "theme_controller.h"

using screens_test::await;
using screens_test::drainEvents;
using screens_test::ServiceSession;

class TestSplashStartup : public QObject {
  Q_OBJECT

 private slots:
  void firstStartOpensTheDemoRegisterThenLeaves() {
    QTemporaryDir dir;
    ServiceSession session(dir.path());
    ThemeController theme(dir.filePath("settings.ini"));
    {
      QSettings stored(dir.filePath("settings.ini"), QSettings::IniFormat);
      stored.setValue("theme", 2);
    }
    SplashController controller;
    controller.setArea(QSizeF(1280, 800));
    controller.setFadeDelay(28);
    controller.setLeaveDelay(30);
    controller.useServices(session.service.get(), &theme);
    QSignalSpy finished(&controller, &SplashController::finished);

    controller.start();
    controller.beginInitialisation();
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
    ServiceSession holder(dir.path());
    await(holder.service->init());
    drainEvents();

    ServiceSession second(dir.path());
    ThemeController theme(dir.filePath("settings.ini"));
    SplashController controller;
    controller.setArea(QSizeF(800, 600));
    controller.setFadeDelay(1);
    controller.setLeaveDelay(1);
    controller.useServices(second.service.get(), &theme);
    QSignalSpy finished(&controller, &SplashController::finished);

    controller.start();
    controller.beginInitialisation();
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
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("lock");
    QTest::newRow("held by another process")
        << "VessaError: Box \"pannes\" is already open in another process." << true;
    QTest::newRow("damaged file") << "Not enough bytes available." << false;
  }

  void adviceTellsALockFromOtherFailures() {
    QFETCH(QString, detail);
    QFETCH(bool, lock);
    const QString stepAdvice = QStringLiteral("conseil de l'étape");
    const QString advice = SplashController::adviceFor(detail, stepAdvice);
    QCOMPARE(advice == stepAdvice, !lock);
  }
};

QTEST_GUILESS_MAIN(TestSplashStartup)
#include "tst_splash_startup.moc"
