#pragma once
// Steps of the --screenshots run for the kanban board. Its functions take
// arguments, and the demo tasks have random ids, so these look them up first.

#include <functional>

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace kanban_steps {

// Opens the task dialog, for a new task or for the first task to do, then
// calls the screen's function `then` if one is given.
std::function<QCoro::Task<void>(ScreenshotContext&)> openTask(bool existing, const char* then = nullptr);

// The first card picked up and held over the middle of the "Terminé" column.
QCoro::Task<void> holdFirstCard(ScreenshotContext& context);

}  // namespace kanban_steps
