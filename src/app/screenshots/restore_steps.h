#pragma once
// Steps of the --screenshots run that show a screen while a restore holds
// the register's writes: what the user reads of a write refused meanwhile.

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace restore_steps {

// The first task to do moved to "En cours" while writes are held: the move
// is refused and its message shown; the hold ends with the step.
QCoro::Task<void> moveRefused(ScreenshotContext& context);

}  // namespace restore_steps
