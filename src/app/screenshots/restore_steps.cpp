/*
 * Tries to move the first task to do while the service holds writes, so that the picture shows the
 * refusal; without a board or such a task the step reports a problem and no picture is saved.
 */
#include "restore_steps.h"

#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>

#include "kanban_board.h"
#include "main_application_widget.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

using namespace std::chrono_literals;

namespace restore_steps {

QCoro::Task<void> moveRefused(ScreenshotContext& context) {
  VessaService* service = context.root->dataService();
  auto* board = context.screen->findChild<KanbanBoard*>();
  const auto tasks = service->kanbanTasks();
  const auto todo = std::find_if(tasks.begin(), tasks.end(),
                                 [](const auto& t) { return t->status == KanbanStatus::todo; });
  if (!board || todo == tasks.end()) {
    context.fail(QStringLiteral("the kanban board has no task to move"));
    co_return;
  }
  co_await QCoro::sleepFor(100ms);
  service->holdWrites(true);
  board->moveTask((*todo)->id, int(KanbanStatus::inProgress));
  co_await QCoro::sleepFor(300ms);
  // The runner grabs the picture after this step returns, so the hold is already over by then. The
  // early return above comes before the hold begins.
  service->holdWrites(false);
}

}  // namespace restore_steps
