// Articles to order again: the rule, the row's level in the table, and the
// filter that shows only them, with the paging, search and highlight working
// on the rows shown and following changes of the box.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "article_data_source.h"
#include "message_queue.h"
#include "screens_test_support.h"
#include "shop_controller.h"
#include "stock_reorder.h"

using screens_test::await;
using screens_test::drainEvents;
using stock_reorder::Level;

namespace {

// Minimum 2, reorder point 5.
std::shared_ptr<Article> article(const QString& code, int64_t stock) {
  // The reorder settings are the same for each article, so the stock alone decides the level: 6
  // gives None, 5 gives Reorder, 2 gives Critical. The constructor takes the stock, then the
  // minimum, and the reorder point only two places further on, after the 20.
  return std::make_shared<Article>(QStringLiteral("Visseries"), code, stock, 2, 20, 5, 1.5,
                                   QString());
}

// Pads the number to three digits, so code(7) is "A007". The fixed width keeps the codes in the
// order of their numbers up to 999, and lets a search for "A05" match A050 to A059 only.
QString code(int i) { return QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')); }

}  // namespace

// Each test, and each data row of a test, runs on a session that init() opens and cleanup()
// closes; the tests write articles to the box and check what the table model makes of them.
class TestStockReorder : public QObject {
  Q_OBJECT

 private:
  // Usable only between init() and cleanup(), while session_ is set.
  std::shared_ptr<vessa::Box<Article>> box() { return session_->service->articlesBox(); }

  // The box emptied, then `count` articles A000, A001, ... under integer
  // keys; every third one (A000, A003, ...) at its reorder point, the others
  // above it.
  void fill(int count) {
    // Rows of one data-driven test open the same folder, so what was stored before must go first,
    // or the counts and page ranges expected would be off.
    await(box()->deleteAll(box()->keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
    // The key, the number in the code and the position among all the rows are the same: key 7 is
    // A007, at position 7. Stock 5 equals the reorder point and 50 is well above it, so fill(30)
    // gives 10 articles to order and fill(60) gives 20.
    for (int i = 0; i < count; ++i)
      entries.emplace_back(vessa::Key(int64_t(i)), article(code(i), i % 3 == 0 ? 5 : 50));
    // With a count of 0 the box just stays empty and no write is made.
    if (!entries.empty()) await(box()->putAll(std::move(entries)));
    drainEvents();
  }

  // Reads the rows of the current page only, since rowCount() counts those and not the whole
  // table: with five rows per page and ten articles to order, it returns five codes.
  QStringList shownCodes(const ArticleDataSource& source) {
    QStringList codes;
    for (int row = 0; row < source.rowCount(); ++row)
      codes << source.index(row, 0).data(ArticleDataSource::CodeRole).toString();
    return codes;
  }

 private slots:
  // Qt Test calls this before every test function and before every data row. The folder is named
  // after the function, so two functions never share stored data, but the rows of one function do.
  void init() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<screens_test::ServiceSession>(
        dir_.path() + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction()));
    await(session_->service->init());
  }
  // The old session has to be gone before the next init(): make_unique builds the new one before
  // the assignment frees the old one, and both would then be open at once, on the same folder
  // between two data rows.
  void cleanup() { session_.reset(); }

  // The rows fix both bounds as inclusive and the order of the two comparisons: the reorder point
  // decides first whether there is anything to order, and only then does the minimum make it
  // Critical.
  void rule_data() {
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("mini");
    QTest::addColumn<qint64>("point");
    QTest::addColumn<int>("level");
    QTest::newRow("above the reorder point") << qint64(11) << qint64(3) << qint64(10)
                                             << int(Level::None);
    QTest::newRow("equal to the reorder point") << qint64(10) << qint64(3) << qint64(10)
                                                << int(Level::Reorder);
    QTest::newRow("between minimum and point") << qint64(4) << qint64(3) << qint64(10)
                                               << int(Level::Reorder);
    QTest::newRow("at the minimum") << qint64(3) << qint64(3) << qint64(10) << int(Level::Critical);
    QTest::newRow("below the minimum") << qint64(1) << qint64(3) << qint64(10)
                                       << int(Level::Critical);
    QTest::newRow("zero") << qint64(0) << qint64(3) << qint64(10) << int(Level::Critical);
    // Zero is at or below a point of zero and at or below a minimum of zero, so an article with no
    // thresholds set is still Critical once its stock is out.
    QTest::newRow("all zero") << qint64(0) << qint64(0) << qint64(0) << int(Level::Critical);
    QTest::newRow("zero with a point of zero, minimum above")
        << qint64(0) << qint64(5) << qint64(0) << int(Level::Critical);
    // Stock 7 is under the minimum of 10, yet above the point of 5, so the answer is None. Testing
    // the minimum first would give Critical here.
    QTest::newRow("under a minimum set above the point, above the point")
        << qint64(7) << qint64(10) << qint64(5) << int(Level::None);
    // Guards the 64-bit width: cut down to 32 bits, this stock would usually turn into -1 and come
    // out as Critical.
    QTest::newRow("largest stock") << std::numeric_limits<qint64>::max() << qint64(3)
                                   << qint64(10) << int(Level::None);
  }

  void rule() {
    QFETCH(qint64, stock);
    QFETCH(qint64, mini);
    QFETCH(qint64, point);
    QFETCH(int, level);
    // The rule is reached in three ways, from plain numbers, from an article, and as a yes or no.
    // They have to agree, and mustOrder() is true for Reorder as well as for Critical.
    QCOMPARE(int(stock_reorder::levelOf(stock, mini, point)), level);
    const Article a(QStringLiteral("EPI"), QStringLiteral("X"), stock, mini, 100, point, 1.0,
                    QString());
    QCOMPARE(int(stock_reorder::levelOf(a)), level);
    QCOMPARE(stock_reorder::mustOrder(a), level != int(Level::None));
  }

  // Each row tells its level, for the chip in its "Stock" cell; the cells'
  // texts do not change.
  void rowsTellTheirLevel() {
    await(box()->deleteAll(box()->keys()));
    // No key is given here; the levels checked below rely on the rows coming out in the order of
    // these additions.
    await(box()->add(article("OK", 6)));
    await(box()->add(article("POINT", 5)));
    await(box()->add(article("MINI", 2)));
    drainEvents();
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    // The count does not need the filter to be on: POINT (5 at a point of 5) and MINI (2 at a
    // minimum of 2) count, OK (6) does not.
    QCOMPARE(source.reorderCount(), 2);
    QList<int> levels;
    for (int row = 0; row < 3; ++row)
      levels << source.index(row, ArticleDataSource::StockColumn)
                    .data(ArticleDataSource::ReorderRole)
                    .toInt();
    QCOMPARE(levels, (QList<int>{int(Level::None), int(Level::Reorder), int(Level::Critical)}));
    QCOMPARE(source.index(2, ArticleDataSource::StockColumn)
                 .data(ArticleDataSource::TextRole)
                 .toString(),
             QStringLiteral("2"));
  }

  // `page` counts from 0, while the range text counts rows from 1 and gives the number of filtered
  // rows after "sur", not the size of the box.
  void filterShowsOnlyTheArticlesToOrder_data() {
    QTest::addColumn<int>("articles");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("range");
    // 30 articles: 10 to order (A000, A003, ..., A027).
    QTest::newRow("one page of ten") << 30 << 10 << 0 << 1
                                     << QStringList{code(0),  code(3),  code(6),  code(9),
                                                    code(12), code(15), code(18), code(21),
                                                    code(24), code(27)}
                                     << "1–10 sur 10";
    // Page 1 of five rows starts at filtered position 5, which is A015, the sixth article to
    // order; hence "6–10".
    QTest::newRow("second page of five") << 30 << 5 << 1 << 2
                                         << QStringList{code(15), code(18), code(21), code(24),
                                                        code(27)}
                                         << "6–10 sur 10";
    // Ten rows do not fill a page of twenty: the range stops at the last row, 10, and there is no
    // second page.
    QTest::newRow("last page, partly filled") << 30 << 20 << 0 << 1
                                              << QStringList{code(0),  code(3),  code(6),
                                                             code(9),  code(12), code(15),
                                                             code(18), code(21), code(24),
                                                             code(27)}
                                              << "1–10 sur 10";
    QTest::newRow("one to order") << 2 << 10 << 0 << 1 << QStringList{code(0)} << "1–1 sur 1";
  }

  void filterShowsOnlyTheArticlesToOrder() {
    QFETCH(int, articles);
    QFETCH(int, rowsPerPage);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QFETCH(QStringList, codes);
    QFETCH(QString, range);
    fill(articles);
    ArticleDataSource source;
    // Attached while the model is still empty, so that it checks the model's signals and indexes
    // through the register, the page size, the filter and the page changes that follow.
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    source.setRowsPerPage(rowsPerPage);
    // Kept from before the filter goes on, to show at the end that turning it off brings back the
    // full number of rows.
    const int all = source.totalRows();
    QSignalSpy toggled(&source, &ArticleDataSource::reorderOnlyChanged);
    source.setReorderOnly(true);
    QCOMPARE(toggled.count(), 1);
    // Has to come after setReorderOnly(true), which goes back to the first page and would undo it.
    source.setPage(page);
    QCOMPARE(source.pageIndex(), page);
    QCOMPARE(source.pageCount(), pageCount);
    QCOMPARE(shownCodes(source), codes);
    QCOMPARE(source.rangeText(), range);
    // getRow() takes a position among all the filtered rows, not a row of the page: on the second
    // page of five, position 5 gives A015.
    QCOMPARE(source.getRow(source.firstRowIndex())->codeArticle, codes.first());
    // The first position past the filtered rows gives null, even where the box holds more
    // articles: position 10 in a box of 30.
    QVERIFY(!source.getRow(source.totalRows()));
    QVERIFY(!source.isEmpty());
    QVERIFY(!source.noneToShow());
    // Off again: every article, from the first page.
    source.setReorderOnly(false);
    QCOMPARE(source.totalRows(), all);
    QCOMPARE(source.pageIndex(), 0);
    QCOMPARE(shownCodes(source).first(), code(0));
    // With 30 articles and 10 rows per page the first page is full; with 2 articles it shows just
    // those 2.
    QCOMPARE(shownCodes(source).size(), std::min(rowsPerPage, articles));
  }

  void turningTheFilterOnGoesBackToTheFirstPage() {
    fill(60);
    ArticleDataSource source;
    source.setRegister(&session_->service->articleRegister());
    // The filter cuts 60 rows down to 20, so a page number kept from the full table could lie past
    // the end of the filtered one.
    source.setPage(3);
    source.setReorderOnly(true);
    QCOMPARE(source.pageIndex(), 0);
    QCOMPARE(source.firstRowIndex(), 0);
    QCOMPARE(shownCodes(source).first(), code(0));
  }

  // Nothing to order: the table is not "empty" (the box is not), it shows no
  // row, and the screen says so instead.
  void noArticleToOrder() {
    await(box()->deleteAll(box()->keys()));
    await(box()->add(article("PLEIN", 50)));
    drainEvents();
    ArticleDataSource source;
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    QCOMPARE(source.reorderCount(), 0);
    // With the filter off this is false although the count is 0: it takes both the filter and the
    // lack of articles to order to make it true.
    QVERIFY(!source.noneToShow());
    source.setReorderOnly(true);
    QVERIFY(source.noneToShow());
    QVERIFY(!source.isEmpty());
    QCOMPARE(source.rowCount(), 0);
    QCOMPARE(source.totalRows(), 0);
    QCOMPARE(source.rangeText(), QStringLiteral("0 sur 0"));
    // Positions follow the filter here too: the box has one article, but no row is shown, so
    // position 0 has no valid key.
    QVERIFY(!source.keyAt(0).isValid());
  }

  // An article restocked leaves the rows shown, one run low joins them, and
  // the count follows, each after the box's change.
  void followsChangesOfTheBox() {
    fill(9);  // A000, A003, A006 to order
    ArticleDataSource source;
    QAbstractItemModelTester tester(&source);
    source.setRegister(&session_->service->articleRegister());
    source.setReorderOnly(true);
    QCOMPARE(shownCodes(source), (QStringList{code(0), code(3), code(6)}));

    auto restocked = box()->get(vessa::Key(int64_t(3)));
    // One above the reorder point of 5, the smallest stock that takes A003 off the list.
    restocked->stockInitial = 6;
    await(box()->put(vessa::Key(int64_t(3)), restocked));
    auto runLow = box()->get(vessa::Key(int64_t(7)));
    // Under the minimum of 2, so A007 joins as Critical and not just as Reorder.
    runLow->stockInitial = 1;
    await(box()->put(vessa::Key(int64_t(7)), runLow));
    drainEvents();
    // A007 takes its place by the order of the box, after A006. The count of 3 is one out and one
    // in.
    QCOMPARE(shownCodes(source), (QStringList{code(0), code(6), code(7)}));
    QCOMPARE(source.reorderCount(), 3);
    QCOMPARE(source.index(2, 0).data(ArticleDataSource::ReorderRole).toInt(),
             int(Level::Critical));

    await(box()->deleteAll({vessa::Key(int64_t(0)), vessa::Key(int64_t(6))}));
    drainEvents();
    QCOMPARE(shownCodes(source), (QStringList{code(7)}));
    QCOMPARE(source.reorderCount(), 1);
  }

  // The search looks at the rows shown: positions are those of the filtered
  // rows; an article the filter hides turns the filter off and is found
  // among all the rows.
  void searchWorksOnTheRowsShown_data() {
    // `position` counts the rows shown over all pages; `firstRow` is the position at which the
    // page holding the match begins.
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QString>("highlighted");
    // 60 articles, 20 to order; 5 rows per page.
    QTest::newRow("first shown") << "a000" << 0 << 0 << "A000";
    // A033 is the twelfth article to order (33 / 3 = 11), and with five rows per page position 11
    // falls on the page starting at 10.
    QTest::newRow("on the third page") << "A033" << 11 << 10 << "A033";
    // A050 matches first in the box but is above its reorder point. A051 is the first match shown,
    // at 51 / 3 = 17, on the page starting at 15.
    QTest::newRow("first shown match, not first in the box") << "A05" << 17 << 15 << "A051";
    // A001 has a stock of 50, so it is found only once the filter is off, at position 1 of all 60
    // rows.
    QTest::newRow("hidden by the filter: the filter goes off") << "A001" << 1 << 0 << "A001";
  }

  void searchWorksOnTheRowsShown() {
    QFETCH(QString, term);
    QFETCH(int, position);
    QFETCH(int, firstRow);
    QFETCH(QString, highlighted);
    fill(60);
    MessageQueue queue;
    ShopController shop;
    shop.setMessages(&queue);
    shop.setService(session_->service.get());
    // The controller may not be ready as soon as it has its service, so the event loop runs until
    // it is; the source is used only after that.
    QTRY_COMPARE(shop.status(), ShopController::Status::Ready);
    ArticleDataSource& source = *shop.dataSource();
    source.setRowsPerPage(5);
    source.setReorderOnly(true);
    QCOMPARE(source.totalRows(), 20);

    QCOMPARE(shop.searchArticle(term), position);
    QCOMPARE(source.firstRowIndex(), firstRow);
    QCOMPARE(source.highlightedCode(), highlighted);
    if (position >= 0) {
      // The model's rows restart at 0 on each page: position 11 on the page starting at 10 is row
      // 1.
      const int row = position - firstRow;
      QVERIFY(source.index(row, 0).data(ArticleDataSource::HighlightedRole).toBool());
      QCOMPARE(source.index(row, 0).data(ArticleDataSource::CodeRole).toString(), highlighted);
    } else {
      QCOMPARE(queue.current(), QStringLiteral("Article \"%1\" non trouvé.").arg(term));
    }
  }

 private:
  // Declared before the session so that it is destroyed after it: the folder is removed only once
  // nothing has it open.
  QTemporaryDir dir_;
  std::unique_ptr<screens_test::ServiceSession> session_;
};

QTEST_GUILESS_MAIN(TestStockReorder)
#include "tst_stock_reorder.moc"
