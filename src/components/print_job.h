#pragma once
// One document on its way to the printer or the disk: the bytes of a PDF
// being generated or ready, a temporary copy the preview reads (QtPdf's view
// takes files only), printing through Qt's print dialog, saving under a name
// the user picks. Nothing is written to the user's folders unless saveAs()
// or saveTo() is called. The bytes are printed and saved exactly as given.
// The document is read from memory; only the preview's copy touches the
// disk, written on a thread of its own.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "save_file.h"

class MessageQueue;
class QPrinter;

class PrintJob : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Proposed to the save dialog: "planning_2026-03-05.pdf", "Document.pdf".
  Q_PROPERTY(QString documentName READ documentName WRITE setDocumentName NOTIFY
                 documentNameChanged)
  // The document is being generated.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // Pages are being sent to the printer.
  Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
  // 0..1 of the generation or the printing under way; -1 when unknown.
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  // The bytes are there and read as a PDF: they can be printed and saved.
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  // Why the document could not be made, in French; empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  // The preview's copy of the document; empty until it is written, a moment
  // after ready.
  Q_PROPERTY(QUrl previewUrl READ previewUrl NOTIFY previewUrlChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY readyChanged)

 public:
  explicit PrintJob(QObject* parent = nullptr);
  ~PrintJob() override;

  QString documentName() const { return documentName_; }
  void setDocumentName(const QString& name);
  bool busy() const { return busy_; }
  bool printing() const { return printing_; }
  double progress() const { return progress_; }
  bool ready() const { return ready_; }
  QString errorText() const { return errorText_; }
  QUrl previewUrl() const;
  int pageCount() const { return pageCount_; }

  // Waits for the generation (busy meanwhile) and keeps its bytes; a failure
  // leaves errorText set. A new run or setBytes replaces the document.
  void run(QCoro::Task<QByteArray> generation);
  // A progress function for the generator: updates `progress` on this
  // object's thread while the job lives.
  std::function<void(int done, int total)> progressReporter();
  // The flag the generator of the next run() looks at between its steps
  // (work_progress.h); cancel() sets it.
  std::shared_ptr<std::atomic<bool>> cancelFlag();
  // "Annuler" while the document is generated: the generator stops at its
  // next step, no document is kept, and errorText says it was cancelled.
  Q_INVOKABLE void cancel();

  // Takes the document: ready at once when the bytes read as a PDF, and
  // its preview copy written on a worker (previewUrl follows).
  void setBytes(QByteArray bytes);
  QByteArray bytes() const { return bytes_; }

  // Qt's print dialog, opened without blocking; once accepted the pages go
  // to the printer one after the other, the window staying responsive.
  Q_INVOKABLE void print();
  // Every page rendered at the printer's resolution (at most 300 dpi) on a
  // white ground, fitted to the paper. Synchronous; false and `error` set
  // when nothing or not everything could be printed.
  bool printTo(QPrinter* printer, QString* error = nullptr);
  // What print() does once the dialog is accepted: the pages one at a time,
  // `printing` and `progress` following, then printed() or a message.
  void startPrinting(std::shared_ptr<QPrinter> printer);

  // The save dialog in the documents folder proposing documentName; writes
  // the bytes to the chosen file on a thread of its own, then tells
  // "Document enregistré." or why not through the messages.
  Q_INVOKABLE void saveAs();
  // Writes exactly the bytes to `path` (whole or not at all). False and a
  // French `error` when it cannot, or when there is no document.
  bool saveTo(const QString& path, QString* error = nullptr);

  // Where messages go when the job is not created by a QML engine.
  void setMessages(MessageQueue* messages);
  // Replaces the save dialog (tests, screenshots).
  void setFileChooser(ornavel::SaveFileChooser chooser) { chooser_ = std::move(chooser); }

 signals:
  void documentNameChanged();
  void busyChanged();
  void printingChanged();
  void progressChanged();
  void readyChanged();
  void previewUrlChanged();
  void errorTextChanged();
  void saved(const QString& path);
  void printed();

 private:
  QCoro::Task<void> generate(QCoro::Task<QByteArray> generation, int runId);
  QCoro::Task<void> writePreview(int runId);
  QCoro::Task<void> saveOnWorker(QString path);
  void dropPreview();
  QCoro::Task<void> printPages(std::shared_ptr<QPrinter> printer);
  void setBusy(bool busy);
  void setPrinting(bool printing);
  void setProgress(double progress);
  void setErrorText(const QString& text);
  void tell(const QString& text);

  QString documentName_ = QStringLiteral("Document.pdf");
  QByteArray bytes_;
  // The preview's copy, removed with the job or the document.
  QString previewPath_;
  bool busy_ = false;
  bool printing_ = false;
  bool ready_ = false;
  double progress_ = -1;
  QString errorText_;
  int pageCount_ = 0;
  int runId_ = 0;
  QPointer<MessageQueue> messages_;
  ornavel::SaveFileChooser chooser_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<std::atomic<bool>> cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
};
