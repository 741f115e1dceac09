#pragma once
// The row source of the parts table: row i of the articles register (in key
// order) is article i, the row count is the register's count, and nothing is
// ever selected.
// The model a view sees holds the current page only, so that turning a page
// of 100,000 articles reads as many articles as the page shows.
//
// A change of the register (add, save, delete, a failed write put back)
// re-reads the page once, after the burst of announcements that caused it.
//
// With `reorderOnly`, the rows are the articles to order again only (see
// stock_reorder.h), in key order: positions, row count, pages and the search
// are then those of the rows shown. Likewise with a search (setSearchWords:
// category, code and comment, folded as search_text does) and an order
// (setOrder: "code" A to Z, "stock" lowest first, "price" highest first; ties
// in key order).

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

#include "article.h"
#include "record_register.h"

class ArticleDataSource : public QAbstractTableModel {
  Q_OBJECT
  // Rows shown over all pages (not of the page): the register's entries, or
  // the articles to order with `reorderOnly`.
  Q_PROPERTY(int totalRows READ totalRows NOTIFY pageChanged)
  // The register holds no article (whatever the filter).
  Q_PROPERTY(bool empty READ isEmpty NOTIFY pageChanged)
  // Only the articles to order again are shown.
  Q_PROPERTY(bool reorderOnly READ reorderOnly WRITE setReorderOnly NOTIFY reorderOnlyChanged)
  // How many articles of the register are to order again.
  Q_PROPERTY(int reorderCount READ reorderCount NOTIFY pageChanged)
  // The filter is on and leaves no row.
  Q_PROPERTY(bool noneToShow READ noneToShow NOTIFY pageChanged)
  Q_PROPERTY(int rowsPerPage READ rowsPerPage WRITE setRowsPerPage NOTIFY rowsPerPageChanged)
  Q_PROPERTY(QVariantList rowsPerPageChoices READ rowsPerPageChoices CONSTANT)
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY pageChanged)
  // Position in the register of the page's first row.
  Q_PROPERTY(int firstRowIndex READ firstRowIndex NOTIFY pageChanged)
  // "11–20 sur 25"
  Q_PROPERTY(QString rangeText READ rangeText NOTIFY pageChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY pageChanged)
  Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY pageChanged)
  // Rows whose code equals this one are drawn on highlightColor; empty when
  // nothing is highlighted.
  Q_PROPERTY(QString highlightedCode READ highlightedCode NOTIFY highlightChanged)
  Q_PROPERTY(bool hasHighlight READ hasHighlight NOTIFY highlightChanged)
  Q_PROPERTY(QColor highlightColor READ highlightColor CONSTANT)
  Q_PROPERTY(QStringList columnTitles READ columnTitles CONSTANT)
  // "N sur M" (rows shown, articles of the register) while a filter or a
  // search is on, else empty: for the title.
  Q_PROPERTY(QString countText READ countText NOTIFY pageChanged)

 public:
  enum Column {
    CategoryColumn,
    CodeColumn,
    StockColumn,
    StockMiniColumn,
    StockMaxiColumn,
    PointCommandeColumn,
    PrixColumn,
    CommentaireColumn,
    ActionsColumn,
    ColumnCount
  };
  enum Role {
    TextRole = Qt::UserRole + 1,  // the cell's text (empty for the actions)
    HighlightedRole,              // the row's code is the highlighted one
    ArticleKeyRole,               // the register key: int, or text for the demo articles
    CodeRole,                     // the row's codeArticle
    ColumnKindRole,               // Column
    ReorderRole,                  // stock_reorder::Level of the row, as an int
  };
  Q_ENUM(Column)

  static constexpr int kDefaultRowsPerPage = 10;

  explicit ArticleDataSource(QObject* parent = nullptr);
  ~ArticleDataSource() override;

  // The register to show; null shows nothing.
  void setRegister(RecordRegister<Article>* articles);
  RecordRegister<Article>* articleRegister() const { return articles_; }

  // The article at a shown position in key order; null at or past the row
  // count.
  std::shared_ptr<Article> getRow(int position) const;
  // The key of that article, as QML gets it; invalid at or past the count.
  Q_INVOKABLE QVariant keyAt(int position) const;

  // Position of the first article in key order whose lower-cased code
  // contains `lowerTerm`, or -1.
  int findCode(const QString& lowerTerm) const;

  int totalRows() const;
  bool isEmpty() const { return registerRows() == 0; }
  bool reorderOnly() const { return reorderOnly_; }
  // Back to the first page of what is then shown.
  void setReorderOnly(bool on);
  int reorderCount() const { return reorderCount_; }
  bool noneToShow() const { return narrowed() && totalRows() == 0; }
  // The words every row shown holds (search_text::foldedWords); none: all.
  void setSearchWords(const QStringList& words);
  // "", "code", "stock" or "price"; anything else is the key order.
  void setOrder(const QString& order);
  // A filter or a search makes the rows a selection of the register.
  bool narrowed() const { return reorderOnly_ || !words_.isEmpty(); }
  // A filter, a search or an order: the rows are a selection of the
  // register, or in another order than its own.
  bool selected() const { return narrowed() || !order_.isEmpty(); }
  // The keys of every row shown, over all pages, in their order.
  std::vector<RecordKey> shownKeys() const;
  QString countText() const;
  int rowsPerPage() const { return rowsPerPage_; }
  // One of 5, 10, 20, 50, 100; anything else is refused. The page is the
  // one that holds the row that was first on screen.
  void setRowsPerPage(int rows);
  static QVariantList rowsPerPageChoices();
  int pageIndex() const { return pageIndex_; }
  int pageCount() const;
  int firstRowIndex() const { return pageIndex_ * rowsPerPage_; }
  QString rangeText() const;
  bool canGoBack() const { return pageIndex_ > 0; }
  bool canGoForward() const { return pageIndex_ + 1 < pageCount(); }

  Q_INVOKABLE void firstPage() { setPage(0); }
  Q_INVOKABLE void previousPage() { setPage(pageIndex_ - 1); }
  Q_INVOKABLE void nextPage() { setPage(pageIndex_ + 1); }
  Q_INVOKABLE void lastPage() { setPage(pageCount() - 1); }
  // Turns to the page holding the shown position (rows per page times the
  // whole part of position / rows per page).
  Q_INVOKABLE void showRow(int position);
  Q_INVOKABLE void setPage(int page);

  QString highlightedCode() const { return highlight_.value_or(QString()); }
  bool hasHighlight() const { return highlight_.has_value(); }
  void setHighlightedCode(std::optional<QString> code);
  static QColor highlightColor() { return QColor(0xFF, 0xEB, 0x3B, 77); }
  static QStringList columnTitles();

  // The texts of the cells.
  static QString priceText(double prix);
  static QString cellText(const Article& article, int column);

  // Re-reads the articles to order and the page now (after a change of the
  // register, or to show a record changed in place).
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void pageChanged();
  void rowsPerPageChanged();
  void highlightChanged();
  void reorderOnlyChanged();

 private:
  void scheduleRefresh();
  int clampedPage(int page) const;
  int registerRows() const;
  // The register position of a shown position; -1 past the end.
  int registerPosition(int position) const;
  // Reads the rows of the current page (the articles to order are known).
  void readPage();

  QPointer<RecordRegister<Article>> articles_;
  QMetaObject::Connection changeConnection_;
  QMetaObject::Connection resetConnection_;
  bool refreshPending_ = false;
  int rowsPerPage_ = kDefaultRowsPerPage;
  int pageIndex_ = 0;
  std::optional<QString> highlight_;
  bool reorderOnly_ = false;
  // The register positions shown, in their order, while selected(): read
  // after every change of the register, filter, search or order.
  void selectRows();
  std::vector<int> shownPositions_;
  int reorderCount_ = 0;
  QStringList words_;
  QString order_;
  // Each article's folded search text by register position, made when a
  // search first needs it and dropped with every change of the register.
  std::vector<QString> folded_;
  // The page's articles with their keys, read once per page or change.
  struct PageRow {
    RecordKey key;
    std::shared_ptr<Article> article;
  };
  std::vector<PageRow> page_;
};
