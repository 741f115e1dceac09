/*
 * Presents an articles register to a Qt view one page at a time, as a table model. Shown positions
 * (after filter, search and order) are mapped to register positions by selectRows, and readPage
 * then loads the current page's articles and keys into page_, from which the model's cells are
 * served. Each change of page, filter or order ends in readPage, whose pageChanged announces the
 * counts and page figures together. Changes of the register arrive through scheduleRefresh, which
 * queues one refresh for a whole burst, so until that runs the stored positions can be older than
 * the register.
 */
#include "article_data_source.h"

#include "money.h"

#include "search_text.h"
#include "stock_reorder.h"

#include <algorithm>

namespace {

// The only page sizes setRowsPerPage accepts. All are above zero, which the divisions by
// rowsPerPage_ need.
constexpr int kRowsPerPageChoices[] = {5, 10, 20, 50, 100};

}  // namespace

ArticleDataSource::ArticleDataSource(QObject* parent) : QAbstractTableModel(parent) {}

ArticleDataSource::~ArticleDataSource() = default;

// The old register's connections are cut first, so it can no longer trigger refreshes here. The
// refresh runs at once, not queued, and the page index is kept as far as the new register has that
// page.
void ArticleDataSource::setRegister(RecordRegister<Article>* articles) {
  if (articles == articles_) return;
  disconnect(changeConnection_);
  disconnect(resetConnection_);
  articles_ = articles;
  if (articles_) {
    changeConnection_ = connect(articles_, &RegisterSignals::changed, this,
                                &ArticleDataSource::scheduleRefresh);
    resetConnection_ = connect(articles_, &RegisterSignals::reset, this,
                               &ArticleDataSource::scheduleRefresh);
  }
  refresh();
}

int ArticleDataSource::registerRows() const { return articles_ ? articles_->count() : 0; }

// Without a selection, shown and register positions are the same and shownPositions_ is empty, so
// the register is counted instead. An emptied register counts 0 at once, even before
// shownPositions_ is rebuilt.
int ArticleDataSource::totalRows() const {
  if (!selected()) return registerRows();
  return registerRows() == 0 ? 0 : int(shownPositions_.size());
}

// With shownPositions_ {2, 5, 9}, shown position 1 is register position 5; with nothing selected
// it is simply 1.
int ArticleDataSource::registerPosition(int position) const {
  if (position < 0 || position >= totalRows()) return -1;
  const int at = selected() ? shownPositions_[size_t(position)] : position;
  // Between a change of the register and the refresh it causes, a position
  // read before may be past the end.
  return at < registerRows() ? at : -1;
}

std::shared_ptr<Article> ArticleDataSource::getRow(int position) const {
  const int at = registerPosition(position);
  if (at < 0) return nullptr;
  return articles_->at(at);
}

// Needs no full refresh: the reorder count and the folded texts depend on the register alone.
// selectRows must come before readPage, which reads through the positions it builds.
void ArticleDataSource::setReorderOnly(bool on) {
  if (on == reorderOnly_) return;
  reorderOnly_ = on;
  pageIndex_ = 0;
  emit reorderOnlyChanged();
  selectRows();
  readPage();
}

QString ArticleDataSource::countText() const {
  if (!narrowed()) return {};
  return QStringLiteral("%1 sur %2").arg(totalRows()).arg(registerRows());
}

// The folded texts survive a change of words, so a search typed letter by letter folds each
// article at most once until the register changes.
void ArticleDataSource::setSearchWords(const QStringList& words) {
  if (words == words_) return;
  words_ = words;
  pageIndex_ = 0;
  selectRows();
  readPage();
}

void ArticleDataSource::setOrder(const QString& order) {
  if (order == order_) return;
  order_ = order;
  pageIndex_ = 0;
  selectRows();
  readPage();
}

// Rebuilds the shown positions in three steps: filter in register order, sort, keep the positions.
// For stocks 7, 3, 7 and the order "stock" the result is 1, 0, 2.
void ArticleDataSource::selectRows() {
  shownPositions_.clear();
  if (!articles_ || !selected()) return;
  // Null strings mark texts not folded yet. The size differs after refresh has emptied the list,
  // or when the register's count has changed before the queued refresh.
  if (folded_.size() != size_t(registerRows())) folded_.assign(size_t(registerRows()), QString());
  // The sort key is copied: a record seen by forEach lives for the visit only.
  struct Shown {
    int position;
    QString code;
    double number = 0;
  };
  std::vector<Shown> shown;
  int position = 0;
  articles_->forEach([&](const Article* a) {
    // Counted before any test, so that skipped and null records still use up their position and
    // the later ones stay aligned with the register.
    const int at = position++;
    if (!a) return true;
    if (reorderOnly_ && !stock_reorder::mustOrder(*a)) return true;
    if (!words_.isEmpty()) {
      QString& text = folded_[size_t(at)];
      if (text.isNull()) {
        // The blanks keep a word from matching across two fields: category "AB" and code "CD" must
        // not be found by "BC".
        text = search_text::fold(a->category + QLatin1Char(' ') + a->codeArticle +
                                 QLatin1Char(' ') + a->commentaire);
        // Null means "not made yet", so a null result is replaced; otherwise the article would be
        // folded again at every search.
        if (text.isNull()) text = QStringLiteral("");
      }
      if (!search_text::containsAll(text, words_)) return true;
    }
    Shown row{at, {}, 0};
    if (order_ == QLatin1String("code")) row.code = a->codeArticle;
    if (order_ == QLatin1String("stock")) row.number = double(a->stockInitial);
    if (order_ == QLatin1String("price")) row.number = -a->prixUnitaire;  // highest first
    shown.push_back(std::move(row));
    return true;
  });
  // The rows were collected in key order and the sorts are stable, so ties stay in key order. An
  // unknown order matches neither branch and leaves the key order.
  if (order_ == QLatin1String("code")) {
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& x, const Shown& y) {
      return x.code.compare(y.code, Qt::CaseInsensitive) < 0;
    });
  } else if (order_ == QLatin1String("stock") || order_ == QLatin1String("price")) {
    // One ascending comparison serves both orders because prices were negated: 12.5 and 3 become
    // -12.5 and -3, so 12.5 comes first.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& x, const Shown& y) { return x.number < y.number; });
  }
  shownPositions_.reserve(shown.size());
  for (const Shown& row : shown) shownPositions_.push_back(row.position);
}

std::vector<RecordKey> ArticleDataSource::shownKeys() const {
  if (!articles_ || !articles_->isOpen()) return {};
  std::vector<RecordKey> keys = articles_->keys();
  if (!selected()) return keys;
  std::vector<RecordKey> shown;
  shown.reserve(shownPositions_.size());
  // A position past the end is skipped, since the register may have shrunk before the queued
  // refresh.
  for (const int at : shownPositions_)
    if (at < int(keys.size())) shown.push_back(keys[size_t(at)]);
  return shown;
}

QVariant ArticleDataSource::keyAt(int position) const {
  const auto article = getRow(position);
  const auto key = article ? articles_->keyOf(*article) : std::nullopt;
  return key ? key->toVariant() : QVariant();
}

// Returns a shown position, fit for showRow. The caller must pass the term already lower-cased; it
// is not converted here.
int ArticleDataSource::findCode(const QString& lowerTerm) const {
  if (!articles_) return -1;
  // Straight over the register: no vector of the whole register, no lower-
  // cased copy of every code. A candidate is confirmed on the lower-cased
  // code, the rule itself. With the filter on, positions count the rows
  // shown only.
  const auto matches = [&](const Article* a) {
    // The case-insensitive test comes first because it makes no copy; only codes that pass it are
    // lower-cased.
    return a && a->codeArticle.contains(lowerTerm, Qt::CaseInsensitive) &&
           a->codeArticle.toLower().contains(lowerTerm);
  };
  if (selected()) {
    // The rows shown, in their order.
    for (size_t i = 0; i < shownPositions_.size(); ++i) {
      const auto a = articles_->at(shownPositions_[i]);
      if (matches(a.get())) return int(i);
    }
    return -1;
  }
  int position = 0;
  int found = -1;
  articles_->forEach([&](const Article* a) {
    if (matches(a)) found = position;
    ++position;
    // Asks for the next record only while nothing is found, so the first match is the one
    // returned.
    return found < 0;
  });
  return found;
}

QVariantList ArticleDataSource::rowsPerPageChoices() {
  QVariantList choices;
  for (int rows : kRowsPerPageChoices) choices.append(rows);
  return choices;
}

// Page index 3 of 10 rows starts at row 30; with 20 rows per page that row lies on page index 1
// (rows 20 to 39).
void ArticleDataSource::setRowsPerPage(int rows) {
  if (rows == rowsPerPage_) return;
  if (std::find(std::begin(kRowsPerPageChoices), std::end(kRowsPerPageChoices), rows) ==
      std::end(kRowsPerPageChoices))
    return;
  // Must be read before rowsPerPage_ changes, as it is computed from it.
  const int firstShown = firstRowIndex();
  rowsPerPage_ = rows;
  emit rowsPerPageChanged();
  pageIndex_ = clampedPage(firstShown / rowsPerPage_);
  readPage();
}

// Division rounded up: 25 rows by 10 give (25 + 9) / 10 = 3 pages. An empty table still has one
// page, which keeps the upper bound in clampedPage from falling below 0.
int ArticleDataSource::pageCount() const {
  const int total = totalRows();
  return std::max(1, (total + rowsPerPage_ - 1) / rowsPerPage_);
}

// For 25 rows, page index 2 of 10 gives "21–25 sur 25".
QString ArticleDataSource::rangeText() const {
  const int total = totalRows();
  if (total == 0) return QStringLiteral("0 sur 0");
  const int first = firstRowIndex() + 1;
  const int last = std::min(total, firstRowIndex() + rowsPerPage_);
  return QStringLiteral("%1–%2 sur %3").arg(first).arg(last).arg(total);
}

int ArticleDataSource::clampedPage(int page) const {
  return std::clamp(page, 0, pageCount() - 1);
}

// Clamping lets previousPage and nextPage pass an index one step outside the range: it falls back
// to the current page and nothing is read again.
void ArticleDataSource::setPage(int page) {
  page = clampedPage(page);
  if (page == pageIndex_) return;
  pageIndex_ = page;
  readPage();
}

// Positions out of range are ignored rather than clamped, so a -1 from findCode leaves the page as
// it is.
void ArticleDataSource::showRow(int position) {
  if (position < 0 || position >= totalRows()) return;
  setPage(position / rowsPerPage_);
}

// No value means no highlight, which differs from highlighting an empty code. The whole page is
// announced, since both the old and the new code may be on it, but only for the highlight role.
void ArticleDataSource::setHighlightedCode(std::optional<QString> code) {
  if (code == highlight_) return;
  highlight_ = std::move(code);
  emit highlightChanged();
  if (!page_.empty())
    emit dataChanged(index(0, 0), index(int(page_.size()) - 1, ColumnCount - 1),
                     {HighlightedRole});
}

// The titles must stay in the order of the Column enum, because headerData picks them by section
// number.
QStringList ArticleDataSource::columnTitles() {
  return {QStringLiteral("Catégorie"),     QStringLiteral("Code Article"),
          QStringLiteral("Stock"),         QStringLiteral("Stock Mini"),
          QStringLiteral("Stock Maxi"),    QStringLiteral("P. Commande"),
          QStringLiteral("Prix Unitaire"), QStringLiteral("Commentaire"),
          QStringLiteral("Actions")};
}

QString ArticleDataSource::priceText(double prix) {
  return money::format(prix, money::Style::ShopTable);
}

QString ArticleDataSource::cellText(const Article& a, int column) {
  switch (column) {
    case CategoryColumn: return a.category;
    case CodeColumn: return a.codeArticle;
    case StockColumn: return QString::number(a.stockInitial);
    case StockMiniColumn: return QString::number(a.stockMini);
    case StockMaxiColumn: return QString::number(a.stockMaxi);
    case PointCommandeColumn: return QString::number(a.pointCommande);
    case PrixColumn: return priceText(a.prixUnitaire);
    case CommentaireColumn: return a.commentaire;
    default: return {};
  }
}

// The first announcement queues the refresh and the others in the burst find the flag set. The
// refresh therefore runs from the event loop, after the code that changed the register has
// returned.
void ArticleDataSource::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(this, &ArticleDataSource::refresh, Qt::QueuedConnection);
}

void ArticleDataSource::refresh() {
  // Cleared first, so that a change announced while this runs queues another refresh.
  refreshPending_ = false;
  // One pass over the register, as the search does: no copy of it.
  reorderCount_ = 0;
  // Dropped even when the count is unchanged: an edited article leaves the size the same, and
  // selectRows would go on using its old text.
  folded_.clear();
  if (articles_) {
    articles_->forEach([&](const Article* a) {
      if (a && stock_reorder::mustOrder(*a)) ++reorderCount_;
      return true;
    });
  }
  selectRows();
  readPage();
}

// Reads the new rows completely before touching page_, then turns the old page into the new one
// with the fewest row changes. Going from 10 rows to 4 removes rows 4 to 9 and overwrites 0 to 3;
// going back inserts 4 to 9.
void ArticleDataSource::readPage() {
  // A register that shrank may leave the page past the end: its last page
  // shows.
  pageIndex_ = clampedPage(pageIndex_);
  std::vector<PageRow> rows;
  const int total = totalRows();
  const int first = firstRowIndex();
  const int last = std::min(total, first + rowsPerPage_);
  rows.reserve(size_t(std::max(0, last - first)));
  for (int i = first; i < last; ++i) {
    const int at = registerPosition(i);
    if (at < 0) continue;
    auto article = articles_->at(at);
    if (!article) continue;
    // Braces evaluate from left to right, so the key is looked up before the article is moved
    // away.
    rows.push_back({articles_->keyOf(*article).value_or(RecordKey()), std::move(article)});
  }
  // Rows that stay are changed in place: a view keeps its cells and only
  // rebinds them, where a reset would make every cell again.
  const int before = int(page_.size());
  const int after = int(rows.size());
  if (after < before) {
    beginRemoveRows({}, after, before - 1);
    page_.resize(size_t(after));
    endRemoveRows();
  }
  const int kept = std::min(before, after);
  for (int i = 0; i < kept; ++i) page_[size_t(i)] = std::move(rows[size_t(i)]);
  if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, ColumnCount - 1));
  if (after > before) {
    // Qt requires page_ to grow only between the begin and end calls, and by exactly the rows
    // announced.
    beginInsertRows({}, before, after - 1);
    for (int i = before; i < after; ++i) page_.push_back(std::move(rows[size_t(i)]));
    endInsertRows();
  }
  // Sent even when the page index is the same, because the row count, range and reorder count are
  // announced by this signal too.
  emit pageChanged();
}

int ArticleDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(page_.size());
}

int ArticleDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArticleDataSource::data(const QModelIndex& index, int role) const {
  // Ensures that the row lies within page_. The article needs no null test below, as readPage
  // leaves out missing ones.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PageRow& row = page_[size_t(index.row())];
  const Article& a = *row.article;
  switch (role) {
    case Qt::DisplayRole:
    case TextRole: return cellText(a, index.column());
    case HighlightedRole: return highlight_.has_value() && a.codeArticle == *highlight_;
    case ArticleKeyRole: return row.key.toVariant();
    case CodeRole: return a.codeArticle;
    case ColumnKindRole: return index.column();
    case ReorderRole: return int(stock_reorder::levelOf(a));
  }
  return {};
}

QVariant ArticleDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    const QStringList titles = columnTitles();
    return section >= 0 && section < titles.size() ? QVariant(titles[section]) : QVariant();
  }
  // Row numbers run on over the pages: the first row of page index 2, at 10 rows per page, is 21.
  return firstRowIndex() + section + 1;
}

QHash<int, QByteArray> ArticleDataSource::roleNames() const {
  return {{Qt::DisplayRole, "display"},
          {TextRole, "text"},
          {HighlightedRole, "highlighted"},
          {ArticleKeyRole, "articleKey"},
          {CodeRole, "code"},
          {ColumnKindRole, "column"},
          {ReorderRole, "reorder"}};
}
