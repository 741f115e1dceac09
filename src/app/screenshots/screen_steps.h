#pragma once
// Steps of the --screenshots run shared by every screen family: act on the
// shown screen the way its own buttons do, then let the result settle.

#include <QJSValue>
#include <QString>

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

class QQuickItem;
struct ScreenshotContext;

namespace screen_steps {

// Calls the screen's QML function `method` (no arguments), as the button
// bound to it would ("_submitForm", "_selectDate", "_confirmDelete").
std::function<QCoro::Task<void>(ScreenshotContext&)> call(const char* method);

// Calls `method` of `target` (a QML function without arguments, a signal, a
// slot); the step fails when there is no such target or method.
bool invoke(ScreenshotContext& context, QObject* target, const char* method);

// Calls a QML function of `item` with arguments (invokeMethod cannot pass
// JavaScript values).
QJSValue callWith(QQuickItem* item, const char* function, const QJSValueList& args = {});

// Returns once no item under `root` has moved or changed size for a few
// frames (a list's transitions are over), or after `most`.
QCoro::Task<void> untilStill(QQuickItem* root, std::chrono::milliseconds most = std::chrono::seconds(3));

// The first item named `name` under `root`, walking visual children too:
// items made by views and repeaters have no QObject parent to find them by.
QQuickItem* itemNamed(QQuickItem* root, const QString& name);

}  // namespace screen_steps
