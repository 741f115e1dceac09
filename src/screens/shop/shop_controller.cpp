#include "shop_controller.h"

#include <QDebug>

#include <algorithm>
#include <functional>
#include <utility>

#include "clock.h"
#include "pdf_generator.h"
#include "user_message.h"
#include "write_job.h"

ShopController::ShopController(QObject* parent)
    : QObject(parent),
      table_(new ArticleDataSource(this)),
      entryForm_(new ArticleForm(ArticleForm::Mode::Entry, this)),
      editForm_(new ArticleForm(ArticleForm::Mode::Edit, this)),
      sheetGenerator_(&PdfGenerator::generateArticleSheet) {
  highlightTimer_.setSingleShot(true);
  highlightTimer_.setInterval(highlightMs_);
  connect(&highlightTimer_, &QTimer::timeout, this, &ShopController::clearHighlight);
}

// The timer is a member: it stops with the screen, and the highlight with it.
ShopController::~ShopController() = default;

void ShopController::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  if (!constructing_) start();
}

void ShopController::setQuery(ListQuery* query) {
  if (query == query_) return;
  disconnect(queryConnection_);
  query_ = query;
  const auto apply = [this] {
    table_->setSearchWords(query_ ? query_->words() : QStringList());
    table_->setOrder(query_ ? query_->sort() : QString());
  };
  if (query_) queryConnection_ = connect(query_, &ListQuery::changed, this, apply);
  apply();
  emit queryChanged();
}

void ShopController::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void ShopController::setHighlightMs(int ms) {
  if (ms == highlightMs_ || ms < 0) return;
  highlightMs_ = ms;
  highlightTimer_.setInterval(ms);
  emit highlightMsChanged();
}

void ShopController::classBegin() { constructing_ = true; }

void ShopController::componentComplete() {
  constructing_ = false;
  start();
}

void ShopController::setStatus(Status status) {
  if (status == status_) return;
  status_ = status;
  emit statusChanged();
}

void ShopController::start() {
  if (started_) return;
  started_ = true;
  [[maybe_unused]] auto request = openArticles();
}

QCoro::Task<void> ShopController::openArticles() {
  // The data service opens the articles register when it starts; the shop
  // finds it open, or tells that it is not.
  RecordRegister<Article>* articles = service_ ? &service_->articleRegister() : nullptr;
  if (articles && !articles->isOpen()) {
    qWarning().noquote() << "ShopController: the articles box did not open:"
                         << "the data service has not opened its registers.";
    articles = nullptr;
  }
  if (!articles) {
    setStatus(Status::Failed);
    co_return;
  }
  articles_ = articles;
  table_->setRegister(articles);
  setStatus(Status::Ready);
}

void ShopController::show(const QString& text) {
  if (messages_) messages_->show(text);
}

void ShopController::startWrite(QCoro::Task<void> write, ornavel::WriteOperation operation,
                                QString successText, std::function<void()> undo) {
  // After a failure the table shows what the file holds again.
  auto putBack = [self = QPointer<ShopController>(this), undo = std::move(undo)] {
    if (undo) undo();
    if (self) self->table_->refresh();
  };
  ornavel::runWrite(std::move(write),
                    {.operation = operation,
                     .successText = std::move(successText),
                     .undo = std::move(putBack),
                     .screen = this},
                    messages_);
}

bool ShopController::addArticle() {
  if (!entryForm_->validate()) return false;
  // A register closed meanwhile (a restore) refuses the write itself, and
  // the user reads why.
  if (!articles_) return false;
  auto article = std::make_shared<Article>(entryForm_->toArticle());
  auto added = [](QCoro::Task<RecordKey> write) -> QCoro::Task<void> {
    co_await std::move(write);
  };
  // A refused add gives the user back what was typed, unless a new entry
  // was started meanwhile. The form is emptied first: an inline write may
  // fail before startWrite returns.
  auto giveBack = [form = QPointer<ArticleForm>(entryForm_), typed = *article] {
    if (form && form->isBlank()) form->load(typed);
  };
  entryForm_->clear();
  startWrite(added(articles_->add(std::move(article))), ornavel::WriteOperation::add,
             QStringLiteral("Article ajouté avec succès!"), giveBack);
  return true;
}

int ShopController::searchArticle(const QString& text) {
  const QString term = text.trimmed().toLower();
  if (term.isEmpty()) {
    show(QStringLiteral("Veuillez entrer un terme de recherche."));
    return -2;
  }
  int found = table_->findCode(term);
  if (found < 0 && table_->reorderOnly() && articles_) {
    // The search covers every article: a match the "to order" filter hides
    // turns the filter off, so that its row can be shown.
    bool hidden = false;
    articles_->forEach([&](const Article* a) {
      hidden = a && a->codeArticle.toLower().contains(term);
      return !hidden;
    });
    if (hidden) {
      table_->setReorderOnly(false);
      found = table_->findCode(term);
    }
  }
  const std::shared_ptr<Article> match = table_->getRow(found);
  if (!match) {
    show(QStringLiteral("Article \"") + text + QStringLiteral("\" non trouvé."));
    highlightTimer_.stop();
    clearHighlight();
    return -1;
  }
  table_->setHighlightedCode(match->codeArticle);
  table_->showRow(found);
  emit turnedToRow(table_->firstRowIndex());
  highlightTimer_.start();
  show(QStringLiteral("Article \"") + match->codeArticle + QStringLiteral("\" trouvé !"));
  return found;
}

void ShopController::clearHighlight() { table_->setHighlightedCode(std::nullopt); }

std::shared_ptr<Article> ShopController::articleOf(const QVariant& key) const {
  const auto recordKey = RecordKey::fromVariant(key);
  return articles_ && recordKey ? articles_->get(*recordKey) : nullptr;
}

QString ShopController::codeOf(const QVariant& key) const {
  const auto article = articleOf(key);
  return article ? article->codeArticle : QString();
}

QString ShopController::deleteQuestion(const QVariant& key) const {
  return QStringLiteral("Voulez-vous vraiment supprimer l'article ") + codeOf(key) +
         QStringLiteral(" ?");
}

bool ShopController::beginEdit(const QVariant& key) {
  editing_ = articleOf(key);
  if (!editing_ || !articles_) return false;
  editForm_->load(*editing_);
  return true;
}

bool ShopController::saveEdit() {
  if (!editForm_->validate()) return false;
  if (!editing_ || !articles_) return false;
  std::shared_ptr<Article> article = std::move(editing_);
  editing_.reset();
  // The stored record itself changes, then saves itself. Its values before,
  // in case the engine cannot put the file's copy back.
  const Article before = *article;
  editForm_->applyTo(*article);
  QPointer<RecordRegister<Article>> articles = articles_;
  auto undo = [article, before, articles] {
    // When the write failed the register holds the stored record again under
    // the key. If the save was refused before the key was touched (nothing
    // was written), the changed record is still there: undo it.
    const auto key = articles ? articles->keyOf(*article) : std::nullopt;
    if (!key || articles->get(*key) != article) return;
    article->category = before.category;
    article->codeArticle = before.codeArticle;
    article->stockInitial = before.stockInitial;
    article->stockMini = before.stockMini;
    article->stockMaxi = before.stockMaxi;
    article->pointCommande = before.pointCommande;
    article->prixUnitaire = before.prixUnitaire;
    article->commentaire = before.commentaire;
  };
  startWrite(articles_->save(article), ornavel::WriteOperation::modify,
             QStringLiteral("Article modifié avec succès!"), undo);
  // The page shows the new values at once.
  table_->refresh();
  return true;
}

void ShopController::deleteArticle(const QVariant& key) {
  const auto article = articleOf(key);
  const auto stored = article ? articles_->keyOf(*article) : std::nullopt;
  if (!stored) return;
  startWrite(articles_->remove(*stored), ornavel::WriteOperation::remove,
             QStringLiteral("Article supprimé avec succès!"));
}

void ShopController::setSheetGenerator(SheetGenerator generator) {
  sheetGenerator_ = generator ? std::move(generator) : &PdfGenerator::generateArticleSheet;
}

bool ShopController::printArticle(const QVariant& key) {
  const auto article = articleOf(key);
  if (!article) return false;
  const QString code = article->codeArticle;
  QByteArray bytes;
  try {
    // Stamped with the moment of the press.
    bytes = sheetGenerator_(*article, Clock::now());
  } catch (...) {
    qWarning().noquote() << "ShopController: the article sheet was not generated:"
                         << ornavel::technicalText(std::current_exception());
    show(QStringLiteral("La génération du PDF pour ") + code + QStringLiteral(" a échoué."));
    return false;
  }
  auto* job = new PrintJob(this);
  job->setMessages(messages_);
  job->setDocumentName(PdfGenerator::articleDocumentName());
  job->setBytes(std::move(bytes));
  if (!job->ready()) {
    show(job->errorText());
    delete job;
    return false;
  }
  // The preview still holds the previous sheet's file while it turns to the
  // new one: that job goes one print later.
  if (retiredJob_) retiredJob_->deleteLater();
  retiredJob_ = printJob_;
  printJob_ = job;
  printingCode_ = code;
  emit printJobChanged();
  emit printRequested(key, code);
  return true;
}

void ShopController::printDialogClosed() {
  if (!printingCode_) return;
  const QString code = *std::exchange(printingCode_, std::nullopt);
  show(printDoneMessage(code));
}

QString ShopController::printDoneMessage(const QString& code) {
  return QStringLiteral("Génération du PDF pour ") + code + QStringLiteral(" terminée.");
}
