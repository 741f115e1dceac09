/*
 * Both overloads pass the write on to runWrite and differ only in the WriteJob: an empty one, or
 * one carrying onFailure as its doneAfterAll.
 */
#include "detached_write.h"

#include <utility>

namespace ornavel {

void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText) {
  runWrite(std::move(write), std::move(failureText), WriteJob{}, std::move(messages));
}

void runDetached(QCoro::Task<void> write, QPointer<MessageQueue> messages, QString failureText,
                 std::function<QString()> onFailure) {
  runWrite(std::move(write), std::move(failureText), WriteJob{.doneAfterAll = std::move(onFailure)},
           std::move(messages));
}

}  // namespace ornavel
