#include "detached_write.h"

#include <QtDebug>

#include <exception>

#include "user_message.h"

namespace ornavel {

namespace {

// Owns the write until it ends; its own task is dropped by the caller, and
// QCoro frees the frame when the coroutine finishes.
QCoro::Task<void> watch(QCoro::Task<void> write, QPointer<MessageQueue> messages,
                        QString failureText, std::function<QString()> onFailure) {
  std::exception_ptr error;
  try {
    co_await write;
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  qWarning().noquote() << "Detached write failed:" << technicalText(error);
  if (onFailure) {
    const QString instead = onFailure();
    if (!instead.isEmpty()) failureText = instead;
  }
  // What was not saved, then why, in French: "… : le disque est plein."
  if (messages) messages->show(failureMessage(failureText, error));
}

}  // namespace

void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText) {
  runDetached(std::move(write), std::move(messages), std::move(failureText), {});
}

void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText,
                 std::function<QString()> onFailure) {
  [[maybe_unused]] auto running = watch(std::move(write), std::move(messages),
                                        std::move(failureText), std::move(onFailure));
}

}  // namespace ornavel
