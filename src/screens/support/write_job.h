#pragma once
// A write a screen starts and does not wait for (a deletion, a card moved,
// the shop's saves), and what the user reads of it. The screen names the
// operation; the sentence said when it fails comes from the operations'
// table (write_operation.h), joined to why in French:
//
//   ornavel::runWrite(service->deleteIntervention(id), WriteOperation::remove, messages);
//   ornavel::runWrite(articles->remove(key),
//                     {.operation = WriteOperation::remove,
//                      .successText = QStringLiteral("Article supprimé avec succès!"),
//                      .screen = this},
//                     messages);
//
// A failure is always told while the queue exists, also when the screen has
// closed meanwhile, and logged ("Detached write failed: …").

#include <QPointer>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

#include "message_queue.h"
#include "write_operation.h"

namespace ornavel {

struct WriteJob {
  // What was not done when the write fails.
  WriteOperation operation = WriteOperation::modify;
  // Told once the storage holds the write, if `screen` is still there;
  // empty: a success says nothing.
  QString successText = {};
  // Runs once the write has failed, before the message: gives back what the
  // user typed, or puts back what the screen shows. It guards itself: the
  // screen may have closed.
  std::function<void()> undo = {};
  // Runs after undo: what was done after all, said instead of the
  // operation's sentence (a cascade that stopped half-way); empty: the
  // sentence.
  std::function<QString()> doneAfterAll = {};
  // The screen that started the write; the success is told only while it
  // stays.
  QPointer<QObject> screen = {};
};

// Watches `write`, already started by the caller, until it ends.
void runWrite(QCoro::Task<void> write, WriteJob job, QPointer<MessageQueue> messages);
void runWrite(QCoro::Task<void> write, WriteOperation operation, QPointer<MessageQueue> messages);

// The same for a caller that still writes its own sentence.
void runWrite(QCoro::Task<void> write, QString notDone, WriteJob job,
              QPointer<MessageQueue> messages);

}  // namespace ornavel
