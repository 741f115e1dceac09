#pragma once
// Writes that screens start and do not wait for (a form saves and closes at
// once). The write runs on; if it fails, the user reads failureText as a
// transient message and the error goes to the debug console.

#include <QPointer>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

#include "message_queue.h"

namespace ornavel {

// `messages` may be gone by the time the write fails (its engine closed):
// then only the log line remains.
void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText);
// The same, and `onFailure` runs before the message is shown: a screen gives
// back what the user typed (guard it against the screen having closed), or
// returns what was and was not done, which then replaces failureText.
void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText,
                 std::function<QString()> onFailure);

}  // namespace ornavel
