#include "keyboard_steps.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "screenshot_screens.h"

namespace keyboard_steps {

namespace {

using namespace std::chrono_literals;

void sendKey(QQuickWindow* window, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
}

bool focusIsIn(QQuickWindow* window, const QString& name) {
  for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
    if (item->objectName() == name) return true;
  return false;
}

}  // namespace

// The arguments are copies: they live in the coroutine's frame, whatever
// becomes of the caller's.
QCoro::Task<void> pressKeys(ScreenshotContext& context, QList<int> keys) {
  // The screen's first focus, given as it comes on top.
  co_await QCoro::sleepFor(100ms);
  for (int key : keys) {
    sendKey(context.window, key);
    co_await QCoro::sleepFor(50ms);  // a list moves its row, a page scrolls
  }
}

QCoro::Task<void> tabToItem(ScreenshotContext& context, QString name, QList<int> keys) {
  co_await QCoro::sleepFor(100ms);
  for (int presses = 0; presses < 60 && !focusIsIn(context.window, name); ++presses)
    sendKey(context.window, Qt::Key_Tab);
  if (!focusIsIn(context.window, name)) {
    context.fail(QStringLiteral("Tab never reaches ") + name);
    co_return;
  }
  co_await pressKeys(context, keys);
}

std::function<QCoro::Task<void>(ScreenshotContext&)> tabTo(const QString& name, QList<int> keys) {
  return [name, keys](ScreenshotContext& context) { return tabToItem(context, name, keys); };
}

std::function<QCoro::Task<void>(ScreenshotContext&)> press(QList<int> keys) {
  return [keys](ScreenshotContext& context) { return pressKeys(context, keys); };
}

}  // namespace keyboard_steps
