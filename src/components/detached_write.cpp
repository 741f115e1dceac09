#include "detached_write.h"

#include <QtDebug>

#include <exception>

namespace ornavel {

namespace {

// Owns the write until it ends; its own task is dropped by the caller, and
// QCoro frees the frame when the coroutine finishes.
QCoro::Task<void> watch(QCoro::Task<void> write, QPointer<MessageQueue> messages,
                        QString failureText) {
  QString error;
  try {
    co_await write;
    co_return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("unknown error");
  }
  qWarning().noquote() << "Detached write failed:" << error;
  if (messages) messages->show(failureText);
}

}  // namespace

void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText) {
  [[maybe_unused]] auto running = watch(std::move(write), std::move(messages), std::move(failureText));
}

}  // namespace ornavel
