/*
 * Turns a register, or just the rows a list shows, into a CSV file, either on the calling thread
 * (exportTo) or in the background after a save dialog (exportRegister). Both routes take a
 * snapshot first and build the text from it. The background route is a coroutine: it copies the
 * records, hands the building and writing to a worker, then resumes to clear the state and report
 * the outcome. busy_ admits one export at a time, and an atomic flag shared with the worker
 * carries a cancel to it.
 */
#include "csv_export.h"

#include <QDir>
#include <QQmlEngine>
#include <QtDebug>

#include "clock.h"
#include "file_write_error.h"
#include "register_export.h"
#include "user_message.h"
#include "work_progress.h"
#include "write_operation.h"
#include "worker_thread.h"

namespace {

using ornavel::WriteOperation;

// A file that could not be written is the user's to fix, not a fault.
bool isFileWriteError(std::exception_ptr error) {
  // An exception_ptr does not reveal its type, so the error is thrown again to let the handlers
  // sort it; it must not be null.
  try {
    std::rethrow_exception(error);
  } catch (const ornavel::FileWriteError&) {
    return true;
  } catch (...) {
    return false;
  }
}

QString unknownRegisterText() {
  return ornavel::failureWithReason(WriteOperation::exportFile, QStringLiteral("Registre inconnu."));
}

}  // namespace

CsvExport::CsvExport(QObject* parent)
    : QObject(parent),
      chooser_(ornavel::saveDialogChooser(QStringLiteral("Fichiers CSV (*.csv)"))) {}

void CsvExport::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
}

void CsvExport::setRegisterName(const QString& name) {
  if (name == registerName_) return;
  registerName_ = name;
  emit registerNameChanged();
}

void CsvExport::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void CsvExport::setFileChooser(ornavel::SaveFileChooser chooser) {
  chooser_ = std::move(chooser);
}

QString CsvExport::proposedFileName() const {
  const auto which = register_export::registerNamed(registerName_);
  // exportRegister takes the empty name as its sign of an unknown register, before it opens a
  // dialog.
  return which ? register_export::proposedFileName(*which, Clock::now().date()) : QString();
}

bool CsvExport::exportTo(const QString& path, QString* error) {
  QString why;
  const auto which = register_export::registerNamed(registerName_);
  if (!which) {
    qWarning().noquote() << "CsvExport: unknown register" << registerName_;
    why = unknownRegisterText();
  } else {
    try {
      // The default WorkProgress is not tied to cancelFlag_, so cancel() has no effect on this
      // route.
      ornavel::writeWholeFile(path, register_export::csv(*snapshotOf(*which), WorkProgress{}));
    } catch (...) {
      why = ornavel::failureMessage(WriteOperation::exportFile, std::current_exception());
    }
  }
  // An empty text stands for success, and a caller's old error is overwritten with it.
  if (error) *error = why;
  return why.isEmpty();
}

void CsvExport::exportRegister() {
  // cancelFlag_ holds the flag of one export only; a second one would replace it and put the first
  // out of cancel()'s reach.
  if (busy_) return;
  const QString name = proposedFileName();
  if (name.isEmpty()) {
    const QString message = unknownRegisterText();
    tell(message);
    emit failed(message);
    return;
  }
  const QString path = chooser_ ? chooser_(ornavel::proposedSavePath(name)) : QString();
  if (path.isEmpty()) return;  // cancelled
  writeDetached(path);
}

std::shared_ptr<const register_export::Snapshot> CsvExport::snapshotOf(
    register_export::Register which) const {
  // rows_ is a plain pointer that dangles once the list is destroyed; list_ is cleared by then, so
  // it is tested first.
  const ShownRows* rows = list_ ? rows_ : nullptr;
  return rows && rows->showsSelection()
             ? register_export::snapshot(which, service_, rows->shownIds())
             : register_export::snapshot(which, service_);
}

void CsvExport::setList(QObject* list) {
  if (list == list_) return;
  ShownRows* rows = qobject_cast<ShownRows*>(list);
  if (list && !rows)
    qWarning().noquote() << "CsvExport: no rows shown in" << list->metaObject()->className();
  list_ = rows ? list : nullptr;
  rows_ = rows;
  emit listChanged();
}

void CsvExport::cancel() {
  // Only raises the flag: busy_ stays true until the coroutine has resumed.
  if (cancelFlag_) cancelFlag_->store(true);
}

// The path is taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> CsvExport::writeDetached(QString path) {
  QPointer<CsvExport> self(this);
  // The records are copied here, on the register's thread; the rest runs on
  // the worker.
  const auto which = register_export::registerNamed(registerName_);
  // Dereferenced unchecked: registerName_ must name a known register on entry.
  const auto snapshot = snapshotOf(*which);
  auto flag = std::make_shared<std::atomic<bool>>(false);
  cancelFlag_ = flag;
  setProgress(0);
  // 1999 rows are written without a progress display, 2000 with one.
  setBusy(true, register_export::rowCount(*snapshot) >= kProgressRows);

  // Progress comes back to this thread through a receiver that lives as long
  // as this coroutine, which outlives the worker.
  QObject receiver;
  // Destroying the receiver also drops the progress calls still queued for it, so none can arrive
  // after the final value.
  QObject* target = &receiver;
  WorkProgress progress{[target, self](int done, int total) {
                          QMetaObject::invokeMethod(
                              target,
                              [self, done, total] {
                                // The division needs a total above zero; 500 rows of 2000 give
                                // 0.25.
                                if (self && total > 0) self->setProgress(double(done) / total);
                              },
                              Qt::QueuedConnection);
                        },
                        flag};

  QString error;
  bool stopped = false;
  try {
    // The lambda holds copies, the hook included, and never this, since the CsvExport may be
    // destroyed while the worker runs.
    co_await onWorkerThread<bool>(
        QStringLiteral("CsvExport"), [snapshot, progress, path, beforeWrite = beforeWrite_] {
          const QByteArray bytes = register_export::csv(*snapshot, progress);
          if (beforeWrite) beforeWrite();
          // Last chance to stop: past this point the file is written whole.
          progress.checkpoint();
          ornavel::writeWholeFile(path, bytes);
          return true;
        });
  } catch (const WorkCancelled&) {
    stopped = true;
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (!isFileWriteError(failure))
      qWarning().noquote() << "CsvExport:" << ornavel::technicalText(failure);
    error = ornavel::failureMessage(WriteOperation::exportFile, failure);
  }
  // The object may have gone during the wait; no member may be touched before this test.
  if (!self) co_return;
  // Cleared before the outcome is announced, so that a handler of exported, failed or cancelled
  // can start another export.
  setBusy(false, false);
  cancelFlag_.reset();
  if (stopped) {
    tell(QStringLiteral("Export annulé : aucun fichier n'a été écrit."));
    emit cancelled();
  } else if (error.isEmpty()) {
    setProgress(1);
    tell(QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(path));
    emit exported(path);
  } else {
    tell(error);
    emit failed(error);
  }
}

void CsvExport::setBusy(bool busy, bool showsProgress) {
  if (busy == busy_ && showsProgress == showsProgress_) return;
  busy_ = busy;
  showsProgress_ = showsProgress;
  emit busyChanged();
}

void CsvExport::setProgress(double progress) {
  // qFuzzyCompare is unreliable near zero, where progress starts, so both values are shifted by
  // one.
  if (qFuzzyCompare(progress + 1, progress_ + 1)) return;
  progress_ = progress;
  emit progressChanged();
}

void CsvExport::tell(const QString& text) {
  MessageQueue* queue = messages_;
  if (!queue) queue = MessageQueue::forEngine(qmlEngine(this));
  if (queue)
    queue->show(text);
  else
    qWarning().noquote() << text;
}
