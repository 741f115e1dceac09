#pragma once
// Screenshot step: the print dialog over the dashboard, showing the planning
// report of the register's reservations.

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace print_dialog_steps {

QCoro::Task<void> openPlanningReport(ScreenshotContext &context);

} // namespace print_dialog_steps
