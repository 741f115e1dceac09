#include "article_data_source.h"

#include "stock_reorder.h"

#include <algorithm>

namespace {

constexpr int kRowsPerPageChoices[] = {5, 10, 20, 50, 100};

// The article a frame of the box holds; null for anything else.
template <class Node>
const Article* articleOf(const Node& node) {
  const vessa::Value& value = node.value->value;
  if (value.kind() != vessa::Value::Kind::Object) return nullptr;
  return dynamic_cast<const Article*>(value.asObject().get());
}

}  // namespace

ArticleDataSource::ArticleDataSource(QObject* parent) : QAbstractTableModel(parent) {}

ArticleDataSource::~ArticleDataSource() = default;

void ArticleDataSource::setBox(std::shared_ptr<vessa::Box<Article>> box) {
  if (box == box_) return;
  disconnect(boxConnection_);
  box_ = std::move(box);
  if (box_)
    boxConnection_ = connect(box_->listenable(), &vessa::BoxListenable::changed, this,
                             &ArticleDataSource::scheduleRefresh);
  refresh();
}

int ArticleDataSource::boxRows() const {
  return box_ && box_->isOpen() ? int(box_->length()) : 0;
}

int ArticleDataSource::totalRows() const {
  if (!reorderOnly_) return boxRows();
  return boxRows() == 0 ? 0 : int(reorderPositions_.size());
}

int ArticleDataSource::boxPosition(int position) const {
  if (position < 0 || position >= totalRows()) return -1;
  const int at = reorderOnly_ ? reorderPositions_[size_t(position)] : position;
  // Between a change of the box and the refresh it causes, a position read
  // before may be past the end.
  return at < boxRows() ? at : -1;
}

std::shared_ptr<Article> ArticleDataSource::getRow(int position) const {
  const int at = boxPosition(position);
  if (at < 0) return nullptr;
  return box_->getAt(size_t(at));
}

void ArticleDataSource::setReorderOnly(bool on) {
  if (on == reorderOnly_) return;
  reorderOnly_ = on;
  pageIndex_ = 0;
  emit reorderOnlyChanged();
  // The articles to order were read with the last change of the box: only
  // the page is read again.
  readPage();
}

QVariant ArticleDataSource::keyAt(int position) const {
  const auto article = getRow(position);
  const auto key = article ? article->key() : std::nullopt;
  if (!key) return {};
  if (key->isInt()) return QVariant::fromValue(qint64(key->asInt()));
  return QString::fromStdString(key->asString());
}

int ArticleDataSource::findCode(const QString& lowerTerm) const {
  if (!box_ || !box_->isOpen()) return -1;
  // Straight over the key index: no vector of the whole box, no reference
  // count touched, no lower-cased copy of every code. A candidate is
  // confirmed on the lower-cased code, the rule itself.
  // With the filter on, positions count the rows shown only.
  int position = 0;
  for (const auto& node : box_->keystore().frames()) {
    const Article* a = articleOf(node);
    if (reorderOnly_ && !(a && stock_reorder::mustOrder(*a))) continue;
    if (a && a->codeArticle.contains(lowerTerm, Qt::CaseInsensitive) &&
        a->codeArticle.toLower().contains(lowerTerm))
      return position;
    ++position;
  }
  return -1;
}

QVariantList ArticleDataSource::rowsPerPageChoices() {
  QVariantList choices;
  for (int rows : kRowsPerPageChoices) choices.append(rows);
  return choices;
}

void ArticleDataSource::setRowsPerPage(int rows) {
  if (rows == rowsPerPage_) return;
  if (std::find(std::begin(kRowsPerPageChoices), std::end(kRowsPerPageChoices), rows) ==
      std::end(kRowsPerPageChoices))
    return;
  const int firstShown = firstRowIndex();
  rowsPerPage_ = rows;
  emit rowsPerPageChanged();
  pageIndex_ = clampedPage(firstShown / rowsPerPage_);
  readPage();
}

int ArticleDataSource::pageCount() const {
  const int total = totalRows();
  return std::max(1, (total + rowsPerPage_ - 1) / rowsPerPage_);
}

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

void ArticleDataSource::setPage(int page) {
  page = clampedPage(page);
  if (page == pageIndex_) return;
  pageIndex_ = page;
  readPage();
}

void ArticleDataSource::showRow(int position) {
  if (position < 0 || position >= totalRows()) return;
  setPage(position / rowsPerPage_);
}

void ArticleDataSource::setHighlightedCode(std::optional<QString> code) {
  if (code == highlight_) return;
  highlight_ = std::move(code);
  emit highlightChanged();
  if (!page_.empty())
    emit dataChanged(index(0, 0), index(int(page_.size()) - 1, ColumnCount - 1),
                     {HighlightedRole});
}

QStringList ArticleDataSource::columnTitles() {
  return {QStringLiteral("Catégorie"),     QStringLiteral("Code Article"),
          QStringLiteral("Stock"),         QStringLiteral("Stock Mini"),
          QStringLiteral("Stock Maxi"),    QStringLiteral("P. Commande"),
          QStringLiteral("Prix Unitaire"), QStringLiteral("Commentaire"),
          QStringLiteral("Actions")};
}

QString ArticleDataSource::priceText(double prix) {
  // A point whatever the locale: "12.50 €".
  return QString::number(prix, 'f', 2) + QStringLiteral(" €");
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

void ArticleDataSource::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(this, &ArticleDataSource::refresh, Qt::QueuedConnection);
}

void ArticleDataSource::refresh() {
  refreshPending_ = false;
  // One pass over the key index, as the search does: no copy of the box.
  reorderPositions_.clear();
  if (box_ && box_->isOpen()) {
    int position = 0;
    for (const auto& node : box_->keystore().frames()) {
      if (const Article* a = articleOf(node); a && stock_reorder::mustOrder(*a))
        reorderPositions_.push_back(position);
      ++position;
    }
  }
  readPage();
}

void ArticleDataSource::readPage() {
  // A box that shrank may leave the page past the end: its last page shows.
  pageIndex_ = clampedPage(pageIndex_);
  std::vector<PageRow> rows;
  const int total = totalRows();
  const int first = firstRowIndex();
  const int last = std::min(total, first + rowsPerPage_);
  rows.reserve(size_t(std::max(0, last - first)));
  for (int i = first; i < last; ++i) {
    const int at = boxPosition(i);
    if (at < 0) continue;
    auto article = box_->getAt(size_t(at));
    if (!article) continue;
    rows.push_back({article->key().value_or(vessa::Key()), std::move(article)});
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
    beginInsertRows({}, before, after - 1);
    for (int i = before; i < after; ++i) page_.push_back(std::move(rows[size_t(i)]));
    endInsertRows();
  }
  emit pageChanged();
}

int ArticleDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(page_.size());
}

int ArticleDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArticleDataSource::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PageRow& row = page_[size_t(index.row())];
  const Article& a = *row.article;
  switch (role) {
    case Qt::DisplayRole:
    case TextRole: return cellText(a, index.column());
    case HighlightedRole: return highlight_.has_value() && a.codeArticle == *highlight_;
    case ArticleKeyRole:
      if (row.key.isInt()) return QVariant::fromValue(qint64(row.key.asInt()));
      return QString::fromStdString(row.key.asString());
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
