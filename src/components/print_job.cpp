#include "print_job.h"

#include <QDir>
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

#include "message_queue.h"
#include "save_file.h"
#include "user_message.h"
#include "write_operation.h"
#include "work_progress.h"

namespace {

// 1200 dpi would be about 550 MB of pixels a page; 300 is what paper shows.
constexpr int kMaxPrintDpi = 300;

// Pages of a PDF file sent one at a time to a printer.
class PageSender {
 public:
  PageSender(const QString& file, QPrinter* printer) : printer_(printer) {
    if (document_.load(file) != QPdfDocument::Error::None) {
      error_ = QStringLiteral("Le document ne peut pas être lu pour l'impression.");
      return;
    }
    printer_->setFullPage(true);
  }

  int pageCount() const { return error_.isEmpty() ? document_.pageCount() : 0; }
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
    if (page > 0 && !printer_->newPage()) {
      error_ = QStringLiteral("L'imprimante a refusé une page.");
      return false;
    }
    const int dpi = std::min(printer_->resolution(), kMaxPrintDpi);
    const QSizeF points = document_.pagePointSize(page);
    const QSize pixels = (points * dpi / 72.0).toSize();
    // Rendering leaves the ground transparent: white paper under it.
    QImage sheet(pixels, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
      QPainter onSheet(&sheet);
      onSheet.drawImage(0, 0, document_.render(page, pixels));
    }
    const QRectF paper = painter_.viewport();
    QSizeF fitted = QSizeF(pixels).scaled(paper.size(), Qt::KeepAspectRatio);
    const QRectF target(paper.x() + (paper.width() - fitted.width()) / 2,
                        paper.y() + (paper.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(target, sheet);
    return true;
  }

  bool end() {
    if (painter_.isActive() && !painter_.end() && error_.isEmpty())
      error_ = QStringLiteral("L'impression n'a pas pu être terminée.");
    return error_.isEmpty();
  }

 private:
  QPrinter* printer_;
  QPdfDocument document_;
  QPainter painter_;
  QString error_;
};

}  // namespace

PrintJob::PrintJob(QObject* parent) : QObject(parent) {}

PrintJob::~PrintJob() { *alive_ = false; }

void PrintJob::setDocumentName(const QString& name) {
  if (name == documentName_) return;
  documentName_ = name;
  emit documentNameChanged();
}

QUrl PrintJob::previewUrl() const {
  return preview_ ? QUrl::fromLocalFile(preview_->fileName()) : QUrl();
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
  const int runId = runId_ + 1;  // the run this reporter is handed to
  return [self, runId](int done, int total) {
    if (!self || self->runId_ != runId || !self->busy_) return;
    self->setProgress(total > 0 ? std::clamp(double(done) / total, 0.0, 1.0) : -1.0);
  };
}

std::shared_ptr<std::atomic<bool>> PrintJob::cancelFlag() { return cancelFlag_; }

void PrintJob::cancel() {
  if (busy_) cancelFlag_->store(true);
}

void PrintJob::run(QCoro::Task<QByteArray> generation) {
  const int runId = ++runId_;
  cancelFlag_->store(false);
  if (ready_) {
    ready_ = false;
    pageCount_ = 0;
    preview_.reset();
    bytes_.clear();
    emit readyChanged();
  }
  setErrorText({});
  setProgress(-1);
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
  if (alive.expired() || runId != runId_) co_return;  // gone, or replaced meanwhile
  if (failure) {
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
    setErrorText(QStringLiteral("La génération du PDF a échoué."));
    co_return;
  }
  setBytes(std::move(bytes));
}

void PrintJob::setBytes(QByteArray bytes) {
  ++runId_;  // a generation still running no longer counts
  bytes_ = std::move(bytes);
  auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("ornavel-XXXXXX.pdf")));
  QString error;
  if (!file->open() || file->write(bytes_) != bytes_.size() || !file->flush()) {
    error = QStringLiteral("Le document ne peut pas être préparé pour l'aperçu.");
    file.reset();
  } else {
    file->close();
  }
  preview_ = std::move(file);
  pageCount_ = 0;
  if (preview_) {
    QPdfDocument probe;
    if (probe.load(preview_->fileName()) == QPdfDocument::Error::None)
      pageCount_ = probe.pageCount();
    else
      error = QStringLiteral("Le document généré est illisible.");
  }
  ready_ = error.isEmpty();
  setErrorText(error);
  setProgress(ready_ ? 1.0 : -1.0);
  setBusy(false);
  emit readyChanged();
}

bool PrintJob::printTo(QPrinter* printer, QString* error) {
  QString why;
  bool ok = false;
  if (!ready_ || !preview_) {
    why = QStringLiteral("Le document n'est pas prêt.");
  } else {
    PageSender sender(preview_->fileName(), printer);
    ok = sender.begin();
    for (int page = 0; ok && page < sender.pageCount(); ++page) ok = sender.send(page);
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
  connect(dialog, &QDialog::accepted, this, [self, printer] {
    if (self) self->startPrinting(printer);
  });
  dialog->open();
}

void PrintJob::startPrinting(std::shared_ptr<QPrinter> printer) {
  if (!ready_ || printing_ || !printer) return;
  [[maybe_unused]] auto running = printPages(std::move(printer));
}

QCoro::Task<void> PrintJob::printPages(std::shared_ptr<QPrinter> printer) {
  std::weak_ptr<bool> alive = alive_;
  setPrinting(true);
  setProgress(0);
  // The preview file stays as long as this job; keep its name for the loop.
  PageSender sender(preview_->fileName(), printer.get());
  bool ok = sender.begin();
  const int pages = sender.pageCount();
  for (int page = 0; ok && page < pages; ++page) {
    ok = sender.send(page);
    // Let the window breathe between pages.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (alive.expired()) co_return;
    setProgress(double(page + 1) / pages);
  }
  ok = sender.end() && ok;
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
  const QString path = ornavel::saveDialogChooser(QStringLiteral("Documents PDF (*.pdf)"))(
      ornavel::proposedSavePath(documentName_));
  if (path.isEmpty()) return;  // cancelled
  QString error;
  if (saveTo(path, &error)) {
    tell(QStringLiteral("Document enregistré."));
    emit saved(path);
  } else {
    tell(error);
  }
}
