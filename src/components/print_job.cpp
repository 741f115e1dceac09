/*
 * Holds one PDF in memory and offers it as a preview file, as printed pages and as a saved file.
 * run() awaits the generation, setBytes() checks and keeps the result, and writePreview() then
 * copies it to a temporary file; printing and saving work from bytes_, not from that copy. Each
 * run() and setBytes() takes a new runId_, by which older generations and preview writes find out
 * that they are outdated. A coroutine can outlive the job, so after a wait it checks that the job
 * still exists before touching a member.
 */
#include "print_job.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QQmlEngine>
#include <QTemporaryFile>
#include <QtDebug>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "message_queue.h"
#include "save_file.h"
#include "user_message.h"
#include "write_operation.h"
#include "work_progress.h"
#include "worker_thread.h"

namespace {

// 1200 dpi would be about 550 MB of pixels a page; 300 is what paper shows.
constexpr int kMaxPrintDpi = 300;

// Reads a document from memory; QPdfDocument reads a device that can seek
// at once. The buffer lives as long as the document.
class MemoryPdf {
 public:
  explicit MemoryPdf(const QByteArray& bytes) : buffer_(&bytes_) {
    // Filled before buffer_ opens: a QBuffer's byte array must not be changed behind its back
    // while it is open.
    bytes_ = bytes;
    buffer_.open(QIODevice::ReadOnly);
    document_.load(&buffer_);
  }
  bool loaded() const { return document_.status() == QPdfDocument::Status::Ready; }
  QPdfDocument& document() { return document_; }

 private:
  // The order counts: members are destroyed from the last to the first, so the document goes
  // before the buffer it reads, and the buffer before its bytes.
  QByteArray bytes_;
  QBuffer buffer_;
  QPdfDocument document_;
};

// Pages of a PDF sent one at a time to a printer.
class PageSender {
 public:
  PageSender(const QByteArray& bytes, QPrinter* printer) : printer_(printer), pdf_(bytes) {
    if (!pdf_.loaded()) {
      error_ = QStringLiteral("Le document ne peut pas être lu pour l'impression.");
      return;
    }
    // Puts the origin at the corner of the paper instead of the printable area, so that send()
    // centres on the whole sheet. Set before begin() starts the painter.
    printer_->setFullPage(true);
  }

  int pageCount() { return error_.isEmpty() ? pdf_.document().pageCount() : 0; }
  const QString& error() const { return error_; }

  bool begin() {
    if (!error_.isEmpty()) return false;
    if (!painter_.begin(printer_)) {
      error_ = QStringLiteral("L'imprimante n'a pas accepté le document.");
      return false;
    }
    return true;
  }

  bool send(int page) {
    // begin() has already opened the first page; asking for a new one at page 0 would leave a
    // blank sheet in front.
    if (page > 0 && !printer_->newPage()) {
      error_ = QStringLiteral("L'imprimante a refusé une page.");
      return false;
    }
    const int dpi = std::min(printer_->resolution(), kMaxPrintDpi);
    const QSizeF points = pdf_.document().pagePointSize(page);
    // PDF points are 1/72 inch: an A4 page of 595 x 842 points at 300 dpi gives 2479 x 3508
    // pixels. A printer below 300 dpi keeps its own resolution.
    const QSize pixels = (points * dpi / 72.0).toSize();
    // Rendering leaves the ground transparent: white paper under it.
    QImage sheet(pixels, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
      // The inner block ends this painter before the sheet is drawn on the printer.
      QPainter onSheet(&sheet);
      onSheet.drawImage(0, 0, pdf_.document().render(page, pixels));
    }
    const QRectF paper = painter_.viewport();
    QSizeF fitted = QSizeF(pixels).scaled(paper.size(), Qt::KeepAspectRatio);
    // Centres the page. On paper of 4960 x 7016 device pixels, a sheet of 2479 x 3508 grows to
    // 4958 x 7016 and starts at x = 1, y = 0.
    const QRectF target(paper.x() + (paper.width() - fitted.width()) / 2,
                        paper.y() + (paper.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(target, sheet);
    return true;
  }

  bool end() {
    // The painter is ended even after an earlier error, but that first error is the one kept.
    // After a failed begin() there is no active painter, and the result is simply false.
    if (painter_.isActive() && !painter_.end() && error_.isEmpty())
      error_ = QStringLiteral("L'impression n'a pas pu être terminée.");
    return error_.isEmpty();
  }

 private:
  QPrinter* printer_;
  MemoryPdf pdf_;
  QPainter painter_;
  QString error_;
};

}  // namespace

PrintJob::PrintJob(QObject* parent) : QObject(parent) {}

// Waiting coroutines hold a weak pointer to alive_, which expires with the job; they must not use
// `this` after that.
PrintJob::~PrintJob() {
  *alive_ = false;
  dropPreview();
}

void PrintJob::dropPreview() {
  if (previewPath_.isEmpty()) return;
  // One small file of this process's own; its writing is what stalls.
  QFile::remove(std::exchange(previewPath_, QString()));
  emit previewUrlChanged();
}

void PrintJob::setDocumentName(const QString& name) {
  if (name == documentName_) return;
  documentName_ = name;
  emit documentNameChanged();
}

QUrl PrintJob::previewUrl() const {
  return previewPath_.isEmpty() ? QUrl() : QUrl::fromLocalFile(previewPath_);
}

void PrintJob::setMessages(MessageQueue* messages) { messages_ = messages; }

void PrintJob::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void PrintJob::setPrinting(bool printing) {
  if (printing == printing_) return;
  printing_ = printing;
  emit printingChanged();
}

void PrintJob::setProgress(double progress) {
  // qFuzzyCompare is relative and of no use around 0. Adding 2 moves the values from -1 (unknown)
  // to 1 into 1 to 3, where it works.
  if (qFuzzyCompare(progress + 2, progress_ + 2)) return;
  progress_ = progress;
  emit progressChanged();
}

void PrintJob::setErrorText(const QString& text) {
  if (text == errorText_) return;
  errorText_ = text;
  emit errorTextChanged();
}

void PrintJob::tell(const QString& text) {
  MessageQueue* queue = messages_;
  if (!queue) queue = MessageQueue::forEngine(qmlEngine(this));
  if (queue) queue->show(text);
  else qWarning().noquote() << text;
}

std::function<void(int, int)> PrintJob::progressReporter() {
  QPointer<PrintJob> self(this);
  // Must be called before run(), which raises runId_ by one: with runId_ at 4 the reporter belongs
  // to run 5. Made after run(), it would wait for run 6 and its reports would be dropped.
  const int runId = runId_ + 1;  // the run this reporter is handed to
  return [self, runId](int done, int total) {
    if (!self || self->runId_ != runId || !self->busy_) return;
    self->setProgress(total > 0 ? std::clamp(double(done) / total, 0.0, 1.0) : -1.0);
  };
}

std::shared_ptr<std::atomic<bool>> PrintJob::cancelFlag() { return cancelFlag_; }

void PrintJob::cancel() {
  // Only raises the flag. The job stays busy until the generation ends, by throwing WorkCancelled
  // if it heeds the request.
  if (busy_) cancelFlag_->store(true);
}

void PrintJob::run(QCoro::Task<QByteArray> generation) {
  const int runId = ++runId_;
  cancelFlag_->store(false);
  if (ready_) {
    ready_ = false;
    pageCount_ = 0;
    bytes_.clear();
    emit readyChanged();
  }
  dropPreview();
  setErrorText({});
  setProgress(-1);
  // Set before generate() is called: a QCoro task runs at once up to its first wait, so a
  // generation already finished would clear busy inside that call.
  setBusy(true);
  [[maybe_unused]] auto running = generate(std::move(generation), runId);
}

QCoro::Task<void> PrintJob::generate(QCoro::Task<QByteArray> generation, int runId) {
  std::weak_ptr<bool> alive = alive_;
  QByteArray bytes;
  std::exception_ptr failure;
  try {
    bytes = co_await generation;
  } catch (...) {
    failure = std::current_exception();
  }
  // The order of the tests matters: runId_ is a member and may be read only once the job is known
  // to exist.
  if (alive.expired() || runId != runId_) co_return;  // gone, or replaced meanwhile
  if (failure) {
    // Rethrown only to tell a cancellation, which is reported calmly, from a real failure, which
    // falls through to the log and the error text below.
    try {
      std::rethrow_exception(failure);
    } catch (const WorkCancelled&) {
      setBusy(false);
      setErrorText(QStringLiteral("Génération annulée : aucun document n'a été créé."));
      co_return;
    } catch (...) {
    }
    qWarning().noquote() << "PDF generation failed:" << ornavel::technicalText(failure);
    setBusy(false);
    setErrorText(ornavel::failureMessage(ornavel::WriteOperation::generateDocument, failure));
    co_return;
  }
  setBytes(std::move(bytes));
}

void PrintJob::setBytes(QByteArray bytes) {
  const int runId = ++runId_;  // a generation still running no longer counts
  bytes_ = std::move(bytes);
  dropPreview();
  MemoryPdf probe(bytes_);
  pageCount_ = probe.loaded() ? probe.document().pageCount() : 0;
  ready_ = probe.loaded();
  setErrorText(ready_ ? QString() : QStringLiteral("Le document généré est illisible."));
  setProgress(ready_ ? 1.0 : -1.0);
  setBusy(false);
  emit readyChanged();
  // The job is ready before its preview exists: previewUrl stays empty until the worker has
  // written the file, and printing or saving need not wait for it.
  if (ready_) {
    [[maybe_unused]] auto writing = writePreview(runId);
  }
}

QCoro::Task<void> PrintJob::writePreview(int runId) {
  std::weak_ptr<bool> alive = alive_;
  QString path;
  try {
    path = co_await onWorkerThread<QString>(
        QStringLiteral("PrintPreview"), [bytes = bytes_] {
          QTemporaryFile file(QDir::temp().filePath(QStringLiteral("ornavel-XXXXXX.pdf")));
          // Kept until the job lets go of it (dropPreview).
          file.setAutoRemove(false);
          if (!file.open()) return QString();
          // Writes are buffered, so a full disk may show only at the flush. The file no longer
          // removes itself, hence the explicit remove().
          if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            return QString();
          }
          return file.fileName();
        });
  } catch (...) {
    path.clear();
  }
  // If the job went during the write, its destructor found previewPath_ still empty and removed
  // nothing, so the file has to be deleted here.
  if (alive.expired() || runId != runId_) {
    // Gone, or another document meanwhile: this copy serves nobody.
    if (!path.isEmpty()) QFile::remove(path);
    co_return;
  }
  if (path.isEmpty()) {
    // Withdraws the readiness that setBytes() announced; from here print(), printTo() and both
    // ways of saving refuse the document.
    ready_ = false;
    setErrorText(QStringLiteral("Le document ne peut pas être préparé pour l'aperçu."));
    emit readyChanged();
    co_return;
  }
  previewPath_ = path;
  emit previewUrlChanged();
}

// Sends every page in one go, without going back to the event loop and without touching printing_
// or the progress. `error` may be null; on success it receives an empty text.
bool PrintJob::printTo(QPrinter* printer, QString* error) {
  QString why;
  bool ok = false;
  if (!ready_) {
    why = QStringLiteral("Le document n'est pas prêt.");
  } else {
    PageSender sender(bytes_, printer);
    ok = sender.begin();
    for (int page = 0; ok && page < sender.pageCount(); ++page) ok = sender.send(page);
    // end() comes first in the condition so that it also runs after a failed page.
    ok = sender.end() && ok;
    why = sender.error();
  }
  if (error) *error = why;
  return ok;
}

void PrintJob::print() {
  if (!ready_ || printing_) return;
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(documentName_);
  printer->setPageSize(QPageSize(QPageSize::A4));
  auto* dialog = new QPrintDialog(printer.get());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Imprimer"));
  QPointer<PrintJob> self(this);
  // The dialog has only a plain pointer to the printer; the copy captured here keeps it alive
  // after print() returns and hands it on to the printing.
  connect(dialog, &QDialog::accepted, this, [self, printer] {
    if (self) self->startPrinting(printer);
  });
  dialog->open();
}

void PrintJob::startPrinting(std::shared_ptr<QPrinter> printer) {
  // Checked again because the document or the printing state may have changed while the dialog was
  // open.
  if (!ready_ || printing_ || !printer) return;
  [[maybe_unused]] auto running = printPages(std::move(printer));
}

QCoro::Task<void> PrintJob::printPages(std::shared_ptr<QPrinter> printer) {
  std::weak_ptr<bool> alive = alive_;
  setPrinting(true);
  setProgress(0);
  // The pages are read from a copy of the bytes: a new document meanwhile
  // does not change what is printed.
  PageSender sender(bytes_, printer.get());
  bool ok = sender.begin();
  const int pages = sender.pageCount();
  for (int page = 0; ok && page < pages; ++page) {
    ok = sender.send(page);
    // Let the window breathe between pages.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The job may have been destroyed during the wait; the sender and the printer belong to this
    // coroutine and are released with it.
    if (alive.expired()) co_return;
    setProgress(double(page + 1) / pages);
  }
  ok = sender.end() && ok;
  // Cleared before printed() is emitted, so that a handler can start another print.
  setPrinting(false);
  if (ok) emit printed();
  else tell(sender.error());
}

bool PrintJob::saveTo(const QString& path, QString* error) {
  QString why;
  if (!ready_) {
    why = QStringLiteral("Le document n'est pas prêt.");
  } else {
    try {
      ornavel::writeWholeFile(path, bytes_);
    } catch (...) {
      why = ornavel::failureMessage(ornavel::WriteOperation::saveDocument,
                                    std::current_exception());
    }
  }
  if (error) *error = why;
  return why.isEmpty();
}

void PrintJob::saveAs() {
  if (!ready_) return;
  const auto choose =
      chooser_ ? chooser_ : ornavel::saveDialogChooser(QStringLiteral("Documents PDF (*.pdf)"));
  const QString path = choose(ornavel::proposedSavePath(documentName_));
  if (path.isEmpty()) return;  // cancelled
  [[maybe_unused]] auto saving = saveOnWorker(path);
}

// Everything needed after the wait is taken before it: the path by value, the message queue while
// `this` can still give its engine, and the bytes as a copy that a new document does not change.
// saved() is emitted only on success and if the job still exists.
QCoro::Task<void> PrintJob::saveOnWorker(QString path) {
  QPointer<PrintJob> self(this);
  // Told even when the job has gone meanwhile.
  QPointer<MessageQueue> queue = messages_ ? messages_.data() : MessageQueue::forEngine(qmlEngine(this));
  std::exception_ptr failure;
  try {
    co_await onWorkerThread<bool>(QStringLiteral("PrintSave"), [path, bytes = bytes_] {
      ornavel::writeWholeFile(path, bytes);
      return true;
    });
  } catch (...) {
    failure = std::current_exception();
  }
  const QString text =
      failure ? ornavel::failureMessage(ornavel::WriteOperation::saveDocument, failure)
              : QStringLiteral("Document enregistré.");
  if (queue) queue->show(text);
  else qWarning().noquote() << text;
  if (!failure && self) emit self->saved(path);
}
