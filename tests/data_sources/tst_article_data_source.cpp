// The article table's row source over a real articles box: rows in key
// order, paging, the cells' texts and the highlight.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "article_data_source.h"
#include "screens_test_support.h"

using screens_test::await;
using screens_test::drainEvents;

namespace {

// Only the code and the price vary between tests; the other fields are fixed fillers.
std::shared_ptr<Article> article(const QString& code, double prix = 1.0) {
  return std::make_shared<Article>(QStringLiteral("Visseries"), code, 10, 2, 20, 5, prix,
                                   QStringLiteral("note"));
}

}  // namespace

class TestArticleDataSource : public QObject {
  Q_OBJECT

 private:
  std::shared_ptr<vessa::Box<Article>> box() { return session_->service->articlesBox(); }

  // The box emptied, then `count` articles added under integer keys, coded
  // A000, A001, ...
  void fill(int count) {
    // init() runs before every data row but names the folder after the test function, so the box
    // may still hold the articles of the previous row as well as the demo ones.
    await(box()->deleteAll(box()->keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
    // Key, row position and the number in the code are all the same, so the article at position 20
    // is A020. The expected values in the tables below rely on that.
    for (int i = 0; i < count; ++i)
      entries.emplace_back(vessa::Key(int64_t(i)),
                           article(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))));
    if (!entries.empty()) await(box()->putAll(std::move(entries)));
    // Lets the notices of these writes run out before a test attaches its source and starts
    // counting signals.
    drainEvents();
  }

  // Reads the text the way a view would, through the model index and role.
  QString cell(const ArticleDataSource& source, int row, int column) {
    return source.index(row, column).data(ArticleDataSource::TextRole).toString();
  }

 private slots:
  // Each test function works in its own subfolder, so boxes of different functions never mix. The
  // service must have finished starting before a test touches its register.
  void init() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<screens_test::ServiceSession>(
        dir_.path() + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction()));
    await(session_->service->init());
  }
  // Closes the boxes before the next init() opens a folder that may be the same one. The sources
  // in the tests are local objects, so they are gone before the register they read from.
  void cleanup() { session_.reset(); }

  // Added articles (integer keys) come before the demo ones (their codes
  // as keys), in the order they were added; past the end there is no row.
  void rowsFollowTheKeyOrder() {
    ArticleDataSource source;
    // The tester watches the model's signals and checks that they fit its row counts and indexes
    // throughout the test.
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    // A freshly started service holds three demo articles.
    QCOMPARE(source.totalRows(), 3);
    await(box()->add(article(QStringLiteral("NEW-1"))));
    await(box()->add(article(QStringLiteral("NEW-2"))));
    drainEvents();
    QCOMPARE(source.totalRows(), 5);
    // Five rows fit on one page of ten, so the total and the rows shown agree here.
    QCOMPARE(source.rowCount(), 5);
    const QStringList expected{QStringLiteral("NEW-1"), QStringLiteral("NEW-2"),
                               QStringLiteral("CONS001"), QStringLiteral("OUT001"),
                               QStringLiteral("VIS001")};
    for (int i = 0; i < expected.size(); ++i) {
      QCOMPARE(source.getRow(i)->codeArticle, expected[i]);
      QCOMPARE(cell(source, i, ArticleDataSource::CodeColumn), expected[i]);
    }
    // Integer keys come out as 64-bit numbers and string keys as text. Adding without a key gave
    // the first new article key 0.
    QCOMPARE(source.keyAt(0), QVariant(qint64(0)));
    QCOMPARE(source.keyAt(2), QVariant(QStringLiteral("CONS001")));
    QVERIFY(!source.getRow(5));
    QVERIFY(!source.getRow(-1));
    // Outside the rows the answer is an invalid QVariant, which cannot be mistaken for key 0 or an
    // empty text.
    QVERIFY(!source.keyAt(5).isValid());
  }

  // Pages count from 0 but the range text counts rows from 1. 25 articles at 10 a page make 3
  // pages, the last holding rows 21 to 25. Asking for page 9 there shows page 2. An empty box
  // still has one page, with no rows and its own range text.
  void pages_data() {
    QTest::addColumn<int>("articles");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("rowsShown");
    QTest::addColumn<QString>("firstCode");
    QTest::addColumn<QString>("range");
    QTest::newRow("25 at 10, first") << 25 << 10 << 0 << 3 << 10 << "A000" << "1–10 sur 25";
    QTest::newRow("25 at 10, last") << 25 << 10 << 2 << 3 << 5 << "A020" << "21–25 sur 25";
    QTest::newRow("25 at 5, last") << 25 << 5 << 4 << 5 << 5 << "A020" << "21–25 sur 25";
    QTest::newRow("25 at 20, last") << 25 << 20 << 1 << 2 << 5 << "A020" << "21–25 sur 25";
    QTest::newRow("25 at 50") << 25 << 50 << 0 << 1 << 25 << "A000" << "1–25 sur 25";
    QTest::newRow("100 at 100") << 100 << 100 << 0 << 1 << 100 << "A000" << "1–100 sur 100";
    QTest::newRow("exactly two pages") << 20 << 10 << 1 << 2 << 10 << "A010" << "11–20 sur 20";
    QTest::newRow("page past the end shows the last") << 25 << 10 << 9 << 3 << 5 << "A020"
                                                      << "21–25 sur 25";
    QTest::newRow("empty") << 0 << 10 << 0 << 1 << 0 << "" << "0 sur 0";
  }

  void pages() {
    QFETCH(int, articles);
    QFETCH(int, rowsPerPage);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QFETCH(int, rowsShown);
    QFETCH(QString, firstCode);
    QFETCH(QString, range);
    fill(articles);
    ArticleDataSource source;
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    // The default size, before any choice is made.
    QCOMPARE(source.rowsPerPage(), 10);
    // The size has to be set before the page: page 4 exists with 5 rows a page, but at the default
    // of 10 the 25 articles only reach page 2 and the request would be cut back.
    source.setRowsPerPage(rowsPerPage);
    source.setPage(page);
    QCOMPARE(source.pageCount(), pageCount);
    QCOMPARE(source.rowCount(), rowsShown);
    QCOMPARE(source.columnCount(), 9);
    QCOMPARE(source.isEmpty(), articles == 0);
    // The empty case has no first row to read.
    if (rowsShown > 0) QCOMPARE(cell(source, 0, ArticleDataSource::CodeColumn), firstCode);
    QCOMPARE(source.rangeText(), range);
  }

  // First, previous, next, last; turning never goes outside the pages.
  void turningPages() {
    fill(25);
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    // Attached after the register is set, so the signals of the first load are not counted.
    QSignalSpy changed(&source, &ArticleDataSource::pageChanged);
    QVERIFY(!source.canGoBack());
    source.previousPage();
    QCOMPARE(source.pageIndex(), 0);
    // A turn that leads nowhere emits no signal, so a view does no needless work.
    QCOMPARE(changed.count(), 0);
    source.nextPage();
    QCOMPARE(source.pageIndex(), 1);
    QCOMPARE(source.firstRowIndex(), 10);
    source.lastPage();
    QCOMPARE(source.pageIndex(), 2);
    QVERIFY(!source.canGoForward());
    source.nextPage();
    QCOMPARE(source.pageIndex(), 2);
    source.firstPage();
    QCOMPARE(source.pageIndex(), 0);
    // One signal each for the turns to pages 1, 2 and 0; the two refused turns added none.
    QCOMPARE(changed.count(), 3);
  }

  // Only the five choices are taken; the page then holds the row that was
  // first on screen.
  void rowsPerPageChoices_data() {
    // The test starts on page 2 of ten rows, whose first row is 20, so the expected page is 20
    // divided by the kept size, rounded down: 4 for 5 rows, 1 for 20, 0 for 50 and 100. A refused
    // size leaves both the size of 10 and page 2 as they were.
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("pageAfter");
    QTest::newRow("5") << 5 << 5 << 4;
    QTest::newRow("20") << 20 << 20 << 1;
    QTest::newRow("50") << 50 << 50 << 0;
    QTest::newRow("100") << 100 << 100 << 0;
    QTest::newRow("15 refused") << 15 << 10 << 2;
    QTest::newRow("0 refused") << 0 << 10 << 2;
    QTest::newRow("-10 refused") << -10 << 10 << 2;
  }

  void rowsPerPageChoices() {
    QFETCH(int, asked);
    QFETCH(int, kept);
    QFETCH(int, pageAfter);
    fill(25);
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    source.setPage(2);  // rows 20..24
    source.setRowsPerPage(asked);
    QCOMPARE(source.rowsPerPage(), kept);
    QCOMPARE(source.pageIndex(), pageAfter);
    // Whatever the size, row 20 must lie between the first row of the page and the last one it can
    // hold.
    QVERIFY(source.firstRowIndex() <= 20);
    QVERIFY(source.firstRowIndex() + source.rowsPerPage() > 20);
  }

  // The search turns to rows per page times the whole part of position /
  // rows per page.
  void showRowTurnsToItsPage_data() {
    // Position 23 at ten rows a page gives 23 / 10 = 2 and so first row 20, while 19 still belongs
    // to the page starting at 10. The last position of 25 articles is 24, so 25 is refused and the
    // source stays on its first page.
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("firstRow");
    QTest::newRow("23 at 10") << 10 << 23 << 20;
    QTest::newRow("20 at 10") << 10 << 20 << 20;
    QTest::newRow("19 at 10") << 10 << 19 << 10;
    QTest::newRow("0 at 10") << 10 << 0 << 0;
    QTest::newRow("24 at 5") << 5 << 24 << 20;
    QTest::newRow("23 at 20") << 20 << 23 << 20;
    QTest::newRow("past the end stays") << 10 << 25 << 0;
  }

  void showRowTurnsToItsPage() {
    QFETCH(int, rowsPerPage);
    QFETCH(int, position);
    QFETCH(int, firstRow);
    fill(25);
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    source.setRowsPerPage(rowsPerPage);
    // The source starts on page 0, which is why a refused position is expected to leave the first
    // row at 0.
    source.showRow(position);
    QCOMPARE(source.firstRowIndex(), firstRow);
  }

  // The text has exactly two decimals, rounded (3.456 becomes 3.46), without a separator between
  // thousands, followed by a space and the euro sign.
  void priceText_data() {
    QTest::addColumn<double>("prix");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5 << "12.50 €";
    QTest::newRow("7") << 7.0 << "7.00 €";
    QTest::newRow("0") << 0.0 << "0.00 €";
    QTest::newRow("0.15") << 0.15 << "0.15 €";
    QTest::newRow("5.99") << 5.99 << "5.99 €";
    QTest::newRow("rounded") << 3.456 << "3.46 €";
    QTest::newRow("large, no group separator") << 1234567.8 << "1234567.80 €";
  }

  // A point whatever the locale.
  void priceText() {
    QFETCH(double, prix);
    QFETCH(QString, text);
    const QLocale before;
    // French writes a decimal comma, so a text built from the default locale would read 12,50 and
    // fail the comparison.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(ArticleDataSource::priceText(prix), text);
    QLocale::setDefault(before);
  }

  void cellsAndHeaders() {
    // The demo articles are removed first, so row 0 can only be the article added next.
    await(box()->deleteAll(box()->keys()));
    await(box()->add(std::make_shared<Article>(QStringLiteral("EPI"), QStringLiteral("GANT-01"), 42,
                                               5, 100, 10, 12.5, QStringLiteral("Taille L"))));
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    // Listed in column order, since the loop uses the list position as the column number. The last
    // entry is the actions column, which has no text of its own.
    const QStringList cells{QStringLiteral("EPI"), QStringLiteral("GANT-01"),
                            QStringLiteral("42"),  QStringLiteral("5"),
                            QStringLiteral("100"), QStringLiteral("10"),
                            QStringLiteral("12.50 €"), QStringLiteral("Taille L"),
                            QString()};
    for (int column = 0; column < cells.size(); ++column) {
      QCOMPARE(cell(source, 0, column), cells[column]);
      // The kind reported for a cell equals its column number, so whoever draws the cell can
      // choose by it.
      QCOMPARE(source.index(0, column).data(ArticleDataSource::ColumnKindRole).toInt(), column);
    }
    const QStringList titles{"Catégorie",    "Code Article",  "Stock",
                             "Stock Mini",   "Stock Maxi",    "P. Commande",
                             "Prix Unitaire", "Commentaire", "Actions"};
    for (int column = 0; column < titles.size(); ++column)
      QCOMPARE(source.headerData(column, Qt::Horizontal).toString(), titles[column]);
  }

  // Every row with the code is highlighted, on yellow at alpha 77; the
  // others are not.
  void highlightCoversEveryRowWithTheCode() {
    // Makes a second article with a code the demo data already has. It gets an integer key while
    // the demo one is stored under its code, so the highlight has to compare codes and not keys.
    await(box()->add(article(QStringLiteral("CONS001"))));
    drainEvents();
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    QSignalSpy data(&source, &QAbstractItemModel::dataChanged);
    source.setHighlightedCode(QStringLiteral("CONS001"));
    // Setting the highlight is announced by a single change signal, not by one for each matching
    // row.
    QCOMPARE(data.count(), 1);
    QList<bool> highlighted;
    for (int row = 0; row < source.rowCount(); ++row)
      highlighted << source.index(row, 0).data(ArticleDataSource::HighlightedRole).toBool();
    // Key order: the added one (0), then CONS001, OUT001, VIS001.
    QCOMPARE(highlighted, (QList<bool>{true, true, false, false}));
    QCOMPARE(source.highlightColor(), QColor::fromRgba(qRgba(0xFF, 0xEB, 0x3B, 77)));
    // No value means no highlight, and the rows that were marked have to lose it.
    source.setHighlightedCode(std::nullopt);
    QVERIFY(!source.hasHighlight());
    QVERIFY(!source.index(0, 0).data(ArticleDataSource::HighlightedRole).toBool());
  }

  // A change of the box reaches the page once, after the burst; a box that
  // shrank below the page shows its last page.
  void boxChangesRefreshThePage() {
    fill(25);
    ArticleDataSource source;
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    source.lastPage();
    QCOMPARE(source.rowCount(), 5);
    // Attached only after the turn to the last page, so it counts what the box changes cause and
    // nothing else.
    QSignalSpy refreshed(&source, &ArticleDataSource::pageChanged);
    std::vector<vessa::Key> keys;
    // Keys 10 to 24 go in one batch and key 9 in a separate write, which leaves the nine articles
    // 0 to 8.
    for (int64_t k = 10; k < 25; ++k) keys.emplace_back(k);
    await(box()->deleteAll(keys));
    await(box()->remove(vessa::Key(int64_t(9))));
    drainEvents();
    // Two writes, but one refresh: the source gathers the notices and reloads when the events are
    // drained.
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(source.totalRows(), 9);
    // Page 2 no longer exists with nine rows, so the source falls back to page 0, now the last
    // one.
    QCOMPARE(source.pageIndex(), 0);
    QCOMPARE(source.rowCount(), 9);
  }

  // A page turn keeps the view's cells: rows that stay change in place, the
  // rest are added or removed; the model is never reset (a reset makes a
  // view build every cell again).
  void pageTurnChangesRowsInPlace_data() {
    // With 25 articles pages 0 and 1 have ten rows and page 2 has five. The rows both pages have
    // in common are changed, and the difference is inserted or removed: from page 1 to page 2 that
    // is 5 changed and 5 removed, and from page 2 to page 0 it is 5 changed and 5 inserted.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::newRow("full to full") << 0 << 1 << 10 << 0 << 0;
    QTest::newRow("full to the short last page") << 1 << 2 << 5 << 0 << 5;
    QTest::newRow("short last page to full") << 2 << 0 << 5 << 5 << 0;
  }
  void pageTurnChangesRowsInPlace() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, changed);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    fill(25);
    ArticleDataSource source;
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    source.setPage(from);
    // The spies start after the first page is in place and so record only the turn under test.
    QSignalSpy resets(&source, &QAbstractItemModel::modelReset);
    QSignalSpy data(&source, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&source, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&source, &QAbstractItemModel::rowsRemoved);
    source.setPage(to);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(data.count(), 1);
    // Argument 1 of dataChanged is the bottom right index. The changed rows start at row 0, so its
    // row plus one is their number.
    QCOMPARE(data.first().at(1).toModelIndex().row() + 1, changed);
    // rowsInserted carries the parent, the first and the last row. Rows 5 to 9 give 9 - 5 + 1 = 5;
    // without a signal the number is 0.
    QCOMPARE(inserts.isEmpty() ? 0 : inserts.first().at(2).toInt() - inserts.first().at(1).toInt() + 1,
             inserted);
    QCOMPARE(removes.isEmpty() ? 0 : removes.first().at(2).toInt() - removes.first().at(1).toInt() + 1,
             removed);
    // Shows that the rows kept in place really carry the new page's content: page 1 has to start
    // with A010.
    QCOMPARE(source.index(0, ArticleDataSource::CodeColumn).data().toString(),
             QStringLiteral("A%1").arg(to * 10, 3, 10, QLatin1Char('0')));
  }

 private:
  // Declared before the session and therefore destroyed after it, so the folder is not deleted
  // under boxes that are still open.
  QTemporaryDir dir_;
  std::unique_ptr<screens_test::ServiceSession> session_;
};

// The model needs an event loop for its refreshes but no windows, so the test runs on a core
// application without a display.
QTEST_GUILESS_MAIN(TestArticleDataSource)
#include "tst_article_data_source.moc"
