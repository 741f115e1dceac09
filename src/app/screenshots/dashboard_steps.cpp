/*
 * Drives the splash screen and the dashboard into the states to be pictured, as coroutine steps
 * that share a ScreenshotContext. Screen steps look items up by object name or type, set
 * properties or call functions by name, then sleep so that layout and transitions can finish. Data
 * steps go through the root's data service instead. Some steps build on others: the shortcuts
 * dialog needs the about dialog, and a restore needs its confirmation. The start-up and restore
 * steps keep static objects, because what they show must outlast the coroutine.
 */
#include "dashboard_steps.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QVariant>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

#include "app_startup.h"
#include "equipement.h"
#include "backup_controller.h"
#include "backup_service.h"
#include "keyboard_steps.h"
#include "main_application_widget.h"
#include "screenshot_screens.h"
#include "splash_controller.h"
#include "theme_controller.h"
#include "team_storage.h"
#include "vessa_service.h"
#include "auto_backup.h"
#include "screen_steps.h"

using namespace std::chrono_literals;

namespace dashboard_steps {

// Sets contentY to the content's height less the visible height. With 1500 of content in a body of
// 900 that is 600; content of 700 would give -200, so it is held at 0.
QCoro::Task<void> scrollDashboardToEnd(ScreenshotContext& context) {
  co_await QCoro::sleepFor(100ms);  // the body lays itself out first
  if (auto* body = context.screen->findChild<QQuickItem*>(QStringLiteral("dashboardBody"))) {
    const qreal end = body->property("contentHeight").toReal() - body->height();
    body->setProperty("contentY", qMax<qreal>(0, end));
  }
}

namespace {

// The length of this table drives both addManyTypes and removeManyTypes. Entries are read as UTF-8
// because of the accents, and their position becomes a day of January, so the table must not grow
// past 31.
const char* const kManyTypes[] = {
    "Compresseur", "Convoyeur",    "Four industriel", "Presse hydraulique",
    "Pompe",       "Chariot élévateur", "Groupe froid", "Ligne d'emballage",
    "Transport",   "Machine <b>",  "Centrale de traitement d'air", "Tour"};

// Pads to two digits: 1 gives TYPE01 and 12 gives TYPE12. Adding and removing both derive their
// ids here, so nothing has to be remembered between the two steps.
QString manyTypesId(int n) { return QStringLiteral("TYPE%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QCoro::Task<void> addManyTypes(ScreenshotContext& context) {
  VessaService* service = context.root->dataService();
  int n = 0;
  for (const char* type : kManyTypes) {
    ++n;
    // The counter starts at 1, so it serves as id, name and day of the month alike; a day of 0
    // would make an invalid date.
    auto e = std::make_shared<Equipement>(manyTypesId(n),
                                          QStringLiteral("Machine %1").arg(n), QString::fromUtf8(type),
                                          QDateTime(QDate(2020, 1, n), QTime(8, 0)));
    co_await service->addOrUpdateEquipement(e);
  }
}

QCoro::Task<void> removeManyTypes(ScreenshotContext& context) {
  VessaService* service = context.root->dataService();
  // Counts from 1 to the table's size to rebuild the ids that addManyTypes used.
  for (int n = 1; n <= int(std::size(kManyTypes)); ++n) co_await service->deleteEquipement(manyTypesId(n));
}

QCoro::Task<void> scrollToTypeChart(ScreenshotContext& context) {
  co_await QCoro::sleepFor(100ms);  // the body lays itself out first
  auto* body = context.screen->findChild<QQuickItem*>(QStringLiteral("dashboardBody"));
  auto* chart = context.screen->findChild<QQuickItem*>(QStringLiteral("chartCard"));
  if (!body || !chart) {
    context.fail(QStringLiteral("the dashboard has no chart card to scroll to"));
    co_return;
  }
  // The chart's place is measured in the flickable's content item, so the result does not depend
  // on how far the body is already scrolled.
  auto* content = body->property("contentItem").value<QQuickItem*>();
  const qreal top = content ? content->mapFromItem(chart, QPointF()).y() : 0;
  const qreal end = body->property("contentHeight").toReal() - body->height();
  // Leaves 80 above the chart where the content allows it. With the chart at 700, content of 1500
  // and a body of 900, the wish is 620 but the end is 600, so 600 is used. The inner qMax keeps
  // the upper bound from falling below 0 when the content is shorter than the body.
  body->setProperty("contentY", qBound<qreal>(0, top - 80, qMax<qreal>(0, end)));
  co_await QCoro::sleepFor(100ms);
}

QCoro::Task<void> openAboutDialog(ScreenshotContext& context) {
  QVariant dialog;
  if (!QMetaObject::invokeMethod(context.screen, "_showAproposDialog", Q_RETURN_ARG(QVariant, dialog)))
    context.fail(QStringLiteral("the dashboard has no function _showAproposDialog"));
  co_await QCoro::sleepFor(400ms);
}

QCoro::Task<void> openShortcutsDialog(ScreenshotContext& context) {
  co_await openAboutDialog(context);
  // Return goes to the button once it has the focus. If Tab never gets there, tabToItem reports
  // the failure itself and sends no Return.
  co_await keyboard_steps::tabToItem(context, QStringLiteral("shortcutsButton"), {Qt::Key_Return});
  co_await QCoro::sleepFor(400ms);
}

QCoro::Task<void> failStartupAsSecondCopy(ScreenshotContext& context) {
  auto* controller = context.screen->findChild<SplashController*>();
  VessaService* service = context.root->dataService();
  if (!controller || !service) co_return;
  // A second engine over the same folder, as another running copy would have.
  // It lives until the next run of this step, so the failure stays on screen.
  static std::unique_ptr<vessa::VessaImpl> engine;
  static std::unique_ptr<VessaService> secondCopy;
  static std::unique_ptr<AppStartup> secondStartup;
  // The start-up was built on the service and the service on the engine, so objects left by an
  // earlier run go in that order, before a new engine replaces the old one. On the first run these
  // resets do nothing.
  secondStartup.reset();
  secondCopy.reset();
  engine = std::make_unique<vessa::VessaImpl>();
  // Taken from the running service, so that both engines work on the same folder; a null string is
  // passed when the engine has no home folder.
  const auto& home = service->engine().homeDir();
  secondCopy = std::make_unique<VessaService>(
      *engine, home ? QString::fromStdString(*home) : QString());
  secondStartup = std::make_unique<AppStartup>(*secondCopy, *context.root->themeController());
  controller->setSequence(secondStartup.get());
  controller->beginInitialisation();
  // Polls every 20 ms and stops as soon as the failure shows, or after 100 rounds, about two
  // seconds.
  for (int i = 0; i < 100 && controller->phase() != SplashController::Phase::Failed; ++i)
    co_await QCoro::sleepFor(20ms);
}

QCoro::Task<void> failStartupServerUnreachable(ScreenshotContext& context) {
  auto* controller = context.screen->findChild<SplashController*>();
  if (!controller) co_return;
  // A session in team mode whose server does not answer (a closed port of
  // this machine): no register is touched.
  static std::unique_ptr<vessa::VessaImpl> engine;
  static std::unique_ptr<VessaService> teamSession;
  static std::unique_ptr<AppStartup> teamStartup;
  // Same teardown order as in failStartupAsSecondCopy: start-up, service, then the engine.
  teamStartup.reset();
  teamSession.reset();
  engine = std::make_unique<vessa::VessaImpl>();
  PgConnectionSettings unreachable;
  unreachable.host = QStringLiteral("127.0.0.1");
  unreachable.port = 9;
  unreachable.database = QStringLiteral("ornavel");
  unreachable.user = QStringLiteral("ornavel");
  teamSession = std::make_unique<VessaService>(*engine, std::make_unique<TeamStorage>(unreachable));
  teamStartup = std::make_unique<AppStartup>(*teamSession, *context.root->themeController());
  controller->setSequence(teamStartup.get());
  controller->beginInitialisation();
  // A longer limit than for the second copy: 250 rounds of 20 ms, about five seconds.
  for (int i = 0; i < 250 && controller->phase() != SplashController::Phase::Failed; ++i)
    co_await QCoro::sleepFor(20ms);
}

QCoro::Task<void> openTeamModeDialog(ScreenshotContext& context) {
  QVariant settings;
  if (!QMetaObject::invokeMethod(context.screen, "_showSettingsDialog",
                                 Q_RETURN_ARG(QVariant, settings)))
    context.fail(QStringLiteral("the dashboard has no function _showSettingsDialog"));
  // The first function returns the dialog on which the second is called. If the first call fails,
  // the variant stays empty, this pointer is null and the check below reports a failure too.
  QObject* dialog = settings.value<QObject*>();
  QVariant team;
  if (!dialog || !QMetaObject::invokeMethod(dialog, "_showTeamModeDialog", Q_RETURN_ARG(QVariant, team)))
    context.fail(QStringLiteral("the settings dialog has no function _showTeamModeDialog"));
  co_await QCoro::sleepFor(400ms);
}

QCoro::Task<void> openDataMenu(ScreenshotContext& context) {
  screen_steps::invoke(context,
                       context.screen->findChild<QQuickItem*>(QStringLiteral("dataMenuButton")),
                       "clicked");
  co_await QCoro::sleepFor(300ms);
}

QCoro::Task<void> writeDailyBackup(ScreenshotContext& context) {
  AutoBackup* backups = context.root->autoBackup();
  // A backup already in the folder is enough and none is written. Otherwise checkNow must return
  // true; a missing AutoBackup also counts as a failure, and the order of the tests keeps it from
  // being dereferenced.
  if (!backups || auto_backup::backupsIn(backups->folder()).isEmpty())
    if (!backups || !co_await backups->checkNow())
      context.fail(QStringLiteral("the daily backup was not written"));
}

QCoro::Task<void> openRestoreConfirmation(ScreenshotContext& context) {
  auto* controller = context.screen->findChild<BackupController*>(QStringLiteral("backupController"));
  VessaService* service = context.root->dataService();
  if (!controller || !service) co_return;
  // Static because QTemporaryDir deletes its folder when destroyed, while the confirmation left
  // open still concerns the file in it.
  static QTemporaryDir folder;
  // The fixed date keeps the proposed file name the same from one run to the next.
  const QString path = folder.filePath(BackupService::proposedFileName(QDate(2026, 3, 2)));
  BackupService backups(*service);
  co_await backups.createBackup(path);
  co_await controller->inspect(path);
  co_await QCoro::sleepFor(300ms);
}

QCoro::Task<void> restoreBackup(ScreenshotContext& context) {
  co_await openRestoreConfirmation(context);
  // Looked up again because openRestoreConfirmation returns without a word when the controller is
  // missing.
  auto* controller = context.screen->findChild<BackupController*>(QStringLiteral("backupController"));
  auto* dialog = context.screen->findChild<QObject*>(QStringLiteral("restoreConfirmDialog"));
  if (!controller || !dialog) co_return;
  // What the dialog's "Restaurer" does: close it and confirm.
  QMetaObject::invokeMethod(dialog, "close");
  controller->confirmRestore();
  // Waits for the controller to finish, for at most about two seconds, then leaves time for the
  // message to show.
  for (int i = 0; i < 100 && controller->busy(); ++i) co_await QCoro::sleepFor(20ms);
  co_await QCoro::sleepFor(300ms);
}

}  // namespace dashboard_steps
