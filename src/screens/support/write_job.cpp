#include "write_job.h"

#include <QtDebug>

#include <exception>
#include <optional>
#include <utility>

#include "user_message.h"

namespace ornavel {

namespace {

// Owns the write until it ends; the caller drops this task, and QCoro frees
// the frame when the coroutine finishes. `ownSentence` is a caller's own
// sentence, said instead of the operation's.
QCoro::Task<void> watch(QCoro::Task<void> write, std::optional<QString> ownSentence, WriteJob job,
                        QPointer<MessageQueue> messages) {
  const bool fromScreen = !job.screen.isNull();
  std::exception_ptr error;
  try {
    co_await write;
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    if (messages && !job.successText.isEmpty() && (!fromScreen || job.screen))
      messages->show(job.successText);
    co_return;
  }
  qWarning().noquote() << "Detached write failed:" << technicalText(error);
  if (job.undo) job.undo();
  if (job.doneAfterAll) {
    QString instead = job.doneAfterAll();
    if (!instead.isEmpty()) ownSentence = std::move(instead);
  }
  if (!messages) co_return;
  // What was not done, then why, in French: "… : le disque est plein."
  messages->show(ownSentence ? failureMessage(*ownSentence, error)
                             : failureMessage(job.operation, error));
}

}  // namespace

void runWrite(QCoro::Task<void> write, QString notDone, WriteJob job,
              QPointer<MessageQueue> messages) {
  [[maybe_unused]] auto running =
      watch(std::move(write), std::move(notDone), std::move(job), std::move(messages));
}

void runWrite(QCoro::Task<void> write, WriteJob job, QPointer<MessageQueue> messages) {
  [[maybe_unused]] auto running =
      watch(std::move(write), std::nullopt, std::move(job), std::move(messages));
}

void runWrite(QCoro::Task<void> write, WriteOperation operation, QPointer<MessageQueue> messages) {
  runWrite(std::move(write), WriteJob{.operation = operation}, std::move(messages));
}

}  // namespace ornavel
