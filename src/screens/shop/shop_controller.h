#pragma once
// Everything behind the shop screen but the drawing: the articles box request,
// the paged table, the entry form, the search with its highlight timer, the
// edit dialog's form and save, the deletion and the print request.
//
// The shop writes the articles box itself. Success messages are shown once
// the write is durable; a write that fails shows why instead, and the table
// shows what the file holds (an edit that could not be saved is undone in
// memory).

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "article.h"
#include "article_data_source.h"
#include "article_form.h"
#include "message_queue.h"
#include "print_job.h"
#include "list_query.h"
#include "record_register.h"
#include "vessa_service.h"
#include "write_operation.h"

class ShopController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
  Q_PROPERTY(QAbstractItemModel* table READ table CONSTANT)
  Q_PROPERTY(ArticleForm* entryForm READ entryForm CONSTANT)
  Q_PROPERTY(ArticleForm* editForm READ editForm CONSTANT)
  // The sheet of the article last printed; null before the first print.
  Q_PROPERTY(PrintJob* printJob READ printJob NOTIFY printJobChanged)
  // How long a found article stays highlighted.
  Q_PROPERTY(int highlightMs READ highlightMs WRITE setHighlightMs NOTIFY highlightMsChanged)
  // The title bar's search (category, code, comment) and the table's order
  // ("code", "stock", "price"); the shop's filter stays its own "À commander".
  Q_PROPERTY(ListQuery* query READ query WRITE setQuery NOTIFY queryChanged)

 public:
  enum class Status { Loading, Ready, Failed };
  Q_ENUM(Status)

  static constexpr int kHighlightMs = 3000;

  // Builds the PDF sheet of an article stamped with a moment; throws when it
  // cannot.
  using SheetGenerator = std::function<QByteArray(const Article&, const QDateTime&)>;

  explicit ShopController(QObject* parent = nullptr);
  ~ShopController() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  ListQuery* query() const { return query_; }
  void setQuery(ListQuery* query);
  Status status() const { return status_; }
  bool loading() const { return status_ == Status::Loading; }
  bool failed() const { return status_ == Status::Failed; }
  QAbstractItemModel* table() const { return table_; }
  ArticleDataSource* dataSource() const { return table_; }
  ArticleForm* entryForm() const { return entryForm_; }
  ArticleForm* editForm() const { return editForm_; }
  int highlightMs() const { return highlightMs_; }
  void setHighlightMs(int ms);
  QTimer& highlightTimer() { return highlightTimer_; }
  // The articles register once the shop is ready; null before, or when it
  // could not be had.
  RecordRegister<Article>* articles() const { return articles_; }
  PrintJob* printJob() const { return printJob_; }
  // Tests put a failing generator here.
  void setSheetGenerator(SheetGenerator generator);

  // Asks for the articles register once; done by itself when QML has set the
  // properties, or when a service is given from C++.
  void start();

  // Validates the entry form; when it passes, adds the article under the
  // register's next integer key without waiting, clears the form and returns
  // true.
  Q_INVOKABLE bool addArticle();
  // Finds the first article in key order whose code contains the trimmed,
  // lower-cased term, among every article: a match hidden by the "to order"
  // filter turns the filter off. Highlights it and turns the table to its
  // page. Returns
  // its position, -1 when none matches, -2 for an empty term.
  Q_INVOKABLE int searchArticle(const QString& text);
  // The article of a key (an integer, or a text for the demo articles).
  std::shared_ptr<Article> articleOf(const QVariant& key) const;
  Q_INVOKABLE QString codeOf(const QVariant& key) const;
  Q_INVOKABLE QString deleteQuestion(const QVariant& key) const;
  // Loads the article into the edit form; false when it is gone.
  Q_INVOKABLE bool beginEdit(const QVariant& key);
  // Validates the edit form; when it passes, writes the values into the
  // stored article, saves it without waiting and returns true.
  Q_INVOKABLE bool saveEdit();
  Q_INVOKABLE void deleteArticle(const QVariant& key);
  // Builds the article's sheet now into a new printJob and asks the screen
  // to show it (printRequested). False, after a message when the sheet could
  // not be made, or when the article is gone.
  Q_INVOKABLE bool printArticle(const QVariant& key);
  // The screen's print dialog has closed, whatever the user did there: tells
  // which article's sheet was generated. Once per print.
  Q_INVOKABLE void printDialogClosed();
  // The message shown when the print dialog of an article has closed.
  Q_INVOKABLE static QString printDoneMessage(const QString& code);

  void classBegin() override;
  void componentComplete() override;

 signals:
  void queryChanged();
  void serviceChanged();
  void messagesChanged();
  void statusChanged();
  void highlightMsChanged();
  void printJobChanged();
  void printRequested(const QVariant& key, const QString& code);
  // The search turned the table to the page starting at this position.
  void turnedToRow(int position);

 private:
  QCoro::Task<void> openArticles();
  // Watches a write without waiting: on success shows successText (when
  // this screen still exists); on failure runs `undo` (if any), re-reads the
  // table and tells what was not done and why.
  void startWrite(QCoro::Task<void> write, ornavel::WriteOperation operation,
                  QString successText, std::function<void()> undo = {});
  void setStatus(Status status);
  void show(const QString& text);
  void clearHighlight();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  Status status_ = Status::Loading;
  bool constructing_ = false;
  bool started_ = false;
  QPointer<RecordRegister<Article>> articles_;
  ArticleDataSource* table_;
  QPointer<ListQuery> query_;
  QMetaObject::Connection queryConnection_;
  ArticleForm* entryForm_;
  ArticleForm* editForm_;
  std::shared_ptr<Article> editing_;
  int highlightMs_ = kHighlightMs;
  QTimer highlightTimer_;
  QPointer<PrintJob> printJob_;
  QPointer<PrintJob> retiredJob_;
  // The code of the sheet in the dialog; none once its closing was told.
  std::optional<QString> printingCode_;
  SheetGenerator sheetGenerator_;
};
