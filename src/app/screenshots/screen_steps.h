#pragma once
// Steps of the --screenshots run shared by every screen family: act on the
// shown screen the way its own buttons do, then let the result settle.

#include <functional>

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace screen_steps {

// Calls the screen's QML function `method` (no arguments), as the button
// bound to it would ("_submitForm", "_selectDate", "_confirmDelete").
std::function<QCoro::Task<void>(ScreenshotContext&)> call(const char* method);

}  // namespace screen_steps
