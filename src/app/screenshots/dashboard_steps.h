#pragma once
// Steps of the --screenshots run for the splash screen, the dashboard and the
// about dialog, beyond simply showing a screen.

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace dashboard_steps {

// Scrolls the dashboard to its end, where the navigation cards are.
QCoro::Task<void> scrollDashboardToEnd(ScreenshotContext& context);

// Twelve machines of as many types, some with long names, so that the type
// chart's legend wraps (the ninth type takes the first colour again).
QCoro::Task<void> addManyTypes(ScreenshotContext& context);
// Takes them away again.
QCoro::Task<void> removeManyTypes(ScreenshotContext& context);
// Scrolls the dashboard to the type chart and its legend.
QCoro::Task<void> scrollToTypeChart(ScreenshotContext& context);

// Opens the about dialog over the dashboard and lets its animation start.
QCoro::Task<void> openAboutDialog(ScreenshotContext& context);

// Opens "À propos", then "Raccourcis clavier" from it with the keyboard: its
// current row ringed.
QCoro::Task<void> openShortcutsDialog(ScreenshotContext& context);

// Runs the splash screen's start-up as a second copy of the application
// would: the register is already held, so the screen shows its failure.
QCoro::Task<void> failStartupAsSecondCopy(ScreenshotContext& context);

// Opens the title bar's backup menu.
QCoro::Task<void> openDataMenu(ScreenshotContext& context);
// The splash screen of a team-mode start whose server does not answer.
QCoro::Task<void> failStartupServerUnreachable(ScreenshotContext& context);
// The settings dialog, then its "Mode équipe" dialog.
QCoro::Task<void> openTeamModeDialog(ScreenshotContext& context);
// The day's automatic backup, written into the run's private copy.
QCoro::Task<void> writeDailyBackup(ScreenshotContext& context);

// Saves a backup of the register to a temporary folder and picks it for a
// restore, which opens the confirmation.
QCoro::Task<void> openRestoreConfirmation(ScreenshotContext& context);

// The same, then confirms: the register is reloaded and the message shows.
QCoro::Task<void> restoreBackup(ScreenshotContext& context);

}  // namespace dashboard_steps
