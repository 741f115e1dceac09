#pragma once
// Writes that screens start and do not wait for, in the form of the callers
// that still write their own sentence; the others name their operation
// (write_job.h), and both are watched by the same notifier. If the write
// fails, the user reads failureText and why as a transient message and the
// error goes to the debug console.

#include <QPointer>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

#include "message_queue.h"
#include "write_job.h"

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
