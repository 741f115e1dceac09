#pragma once
// Screenshot steps of the lists' "Exporter en CSV" action: its tooltip, and
// the message once a register has been written (to a temporary folder, the
// save dialog answered by the step).

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace csv_export_steps {

QCoro::Task<void> showToolTip(ScreenshotContext &context);
QCoro::Task<void> exportRegister(ScreenshotContext &context);

} // namespace csv_export_steps
