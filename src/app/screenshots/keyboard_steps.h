#pragma once
// Steps of the --screenshots run that use the keyboard as a user does, for
// the pictures of the focus: key presses sent to the window, and Tab pressed
// until an item has the focus.

#include <QList>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace keyboard_steps {

// Presses Tab until the item named `name` (or an item inside it) has the
// focus, then the given keys (Qt::Key values, no modifier); fails the step
// when Tab never reaches the item.
QCoro::Task<void> tabToItem(ScreenshotContext& context, QString name, QList<int> keys);

// Presses the keys, one after the other.
QCoro::Task<void> pressKeys(ScreenshotContext& context, QList<int> keys);

// The same as steps of the screenshot table.
std::function<QCoro::Task<void>(ScreenshotContext&)> tabTo(const QString& name, QList<int> keys = {});
std::function<QCoro::Task<void>(ScreenshotContext&)> press(QList<int> keys);

}  // namespace keyboard_steps
