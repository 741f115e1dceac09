#include "screen_steps.h"

#include <QDebug>
#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "screenshot_screens.h"

using namespace std::chrono_literals;

namespace screen_steps {

std::function<QCoro::Task<void>(ScreenshotContext&)> call(const char* method) {
  return [method](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);  // the screen lays itself out first
    if (!QMetaObject::invokeMethod(context.screen, method))
      qWarning() << "screenshots: the screen has no function" << method;
    co_await QCoro::sleepFor(300ms);  // a dialog's opening transition
  };
}

}  // namespace screen_steps
