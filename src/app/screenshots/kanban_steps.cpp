/*
 * Brings the kanban board to two states: a task dialog open, or a card held in mid-air. The
 * board's own functions are called by name on the screen or on its drag object, with arguments
 * read from the live data or items. Sleeps around the calls let the board settle and the dialogs
 * open.
 */
#include "kanban_steps.h"

#include <QDebug>
#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "screen_steps.h"
#include "main_application_widget.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

using namespace std::chrono_literals;
using screen_steps::callWith;
using screen_steps::itemNamed;

namespace kanban_steps {

namespace {

// The first task of the demo board's "À faire" column.
QString firstTodoId(ScreenshotContext& context) {
  // Takes the first match in the service's order; with no task to do, the id returned is empty.
  for (const auto& task : context.root->dataService()->kanbanTasks())
    if (task->status == KanbanStatus::todo) return task->id;
  return {};
}

}  // namespace

// The pointer `then` is captured, not its text, so it must outlive the step, as a string literal
// does. The lambda is itself a coroutine whose captures stay in the closure, so the returned
// function must live until its task has finished.
std::function<QCoro::Task<void>(ScreenshotContext&)> openTask(bool existing, const char* then) {
  return [existing, then](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);
    // An empty id asks for a new task, so a board with nothing to do opens that dialog even when
    // `existing` is true.
    callWith(context.screen, "_showTaskDialog", {existing ? firstTodoId(context) : QString()});
    co_await QCoro::sleepFor(300ms);
    if (then) {
      callWith(context.screen, then);
      co_await QCoro::sleepFor(300ms);
    }
  };
}

QCoro::Task<void> holdFirstCard(ScreenshotContext& context) {
  co_await QCoro::sleepFor(200ms);
  QQuickItem* card = itemNamed(context.screen, QStringLiteral("taskCard"));
  QQuickItem* done = itemNamed(context.screen, QStringLiteral("column2"));
  QQuickItem* floating = itemNamed(context.screen, QStringLiteral("floatingCard"));
  auto* drag = context.screen->findChild<QObject*>(QStringLiteral("kanbanDrag"));
  if (!card || !done || !floating || !drag) {
    context.fail(QStringLiteral("the kanban board has no card to hold"));
    co_return;
  }
  // Lifted over the last column, as a held press carried there would be.
  const QPointF at = floating->parentItem()->mapFromItem(done, QPointF(done->width() / 2, done->height() / 2));
  // Starts false, so a drag object without a matching `lift` is reported just like a refused lift.
  // Nothing drops the card afterwards: it stays held for the picture.
  bool lifted = false;
  QMetaObject::invokeMethod(drag, "lift", Q_RETURN_ARG(bool, lifted),
                            Q_ARG(QString, card->parentItem()->property("taskId").toString()),
                            Q_ARG(QPointF, at));
  if (!lifted) context.fail(QStringLiteral("the kanban board's first card could not be lifted"));
  co_await QCoro::sleepFor(100ms);
}

}  // namespace kanban_steps
