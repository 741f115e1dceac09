// The article table's current row over a real register of 25 articles, 10
// a page: the keys that move it and the pages they turn, and how it follows
// the table when pages turn, the page size changes or rows go.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "article_data_source.h"
#include "screens_test_support.h"
#include "table_cursor.h"

using screens_test::await;
using screens_test::drainEvents;

namespace {

constexpr int kArticles = 25;

std::shared_ptr<Article> article(int i) {
  return std::make_shared<Article>(QStringLiteral("Visseries"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')),
                                   10, 2, 20, 5, 1.0, QString());
}

}  // namespace

class TestTableCursor : public QObject {
  Q_OBJECT

 private:
  RecordRegister<Article>& articles() { return session_->service->articleRegister(); }

  QString codeAt(const QVariant& key) {
    auto found = RecordKey::fromVariant(key);
    auto a = found ? articles().get(*found) : nullptr;
    return a ? a->codeArticle : QString();
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<screens_test::ServiceSession>(
        dir_.path() + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction()));
    await(session_->service->init());
    await(articles().removeAll(articles().keys()));
    std::vector<std::pair<RecordKey, std::shared_ptr<Article>>> entries;
    for (int i = 0; i < kArticles; ++i) entries.emplace_back(RecordKey(qint64(i)), article(i));
    await(articles().putAll(std::move(entries)));
    drainEvents();
    source_ = std::make_unique<ArticleDataSource>();
    source_->setRegister(&articles());
    cursor_ = std::make_unique<TableCursor>();
    cursor_->setSource(source_.get());
  }
  void cleanup() {
    cursor_.reset();
    source_.reset();
    session_.reset();
  }

  void firstRowIsCurrent() {
    QCOMPARE(cursor_->position(), 0);
    QCOMPARE(cursor_->pageRow(), 0);
    QCOMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A000"));
  }

  // From a row, the keys pressed: the row and page they lead to.
  void keys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("page");
    QTest::newRow("Down") << 0 << 4 << QList<int>{Qt::Key_Down} << 1 << 0;
    QTest::newRow("Down past the page's end turns the page") << 9 << 4 << QList<int>{Qt::Key_Down} << 10 << 1;
    QTest::newRow("Up past the page's start turns back") << 10 << 4 << QList<int>{Qt::Key_Up} << 9 << 0;
    QTest::newRow("Up on the first row stays") << 0 << 4 << QList<int>{Qt::Key_Up} << 0 << 0;
    QTest::newRow("Down on the last row stays") << 24 << 4 << QList<int>{Qt::Key_Down} << 24 << 2;
    QTest::newRow("Page Down by a screenful") << 1 << 4 << QList<int>{Qt::Key_PageDown} << 5 << 0;
    QTest::newRow("Page Down across pages") << 8 << 4 << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 16 << 1;
    QTest::newRow("Page Down by a page of the table at most")
        << 0 << 30 << QList<int>{Qt::Key_PageDown} << 10 << 1;
    QTest::newRow("Page Down stops on the last row") << 22 << 4 << QList<int>{Qt::Key_PageDown} << 24 << 2;
    QTest::newRow("Page Up stops on the first row") << 2 << 4 << QList<int>{Qt::Key_PageUp} << 0 << 0;
    QTest::newRow("End: the last row of the last page") << 3 << 4 << QList<int>{Qt::Key_End} << 24 << 2;
    QTest::newRow("Home: the first row of the first page") << 23 << 4 << QList<int>{Qt::Key_Home} << 0 << 0;
  }

  void keys() {
    QFETCH(int, from);
    QFETCH(int, pageStep);
    QFETCH(QList<int>, keys);
    QFETCH(int, position);
    QFETCH(int, page);
    cursor_->setPageStep(pageStep);
    cursor_->moveTo(from);
    QCOMPARE(cursor_->position(), from);
    QSignalSpy moved(cursor_.get(), &TableCursor::moved);
    for (int key : keys) QVERIFY(cursor_->handleKey(key, Qt::NoModifier));
    QCOMPARE(cursor_->position(), position);
    QCOMPARE(source_->pageIndex(), page);
    QCOMPARE(cursor_->pageRow(), position - 10 * page);
    QCOMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A%1").arg(position, 3, 10, QLatin1Char('0')));
    QVERIFY(!moved.isEmpty());
  }

  // Keys with Ctrl, Alt or Shift, and the others, are not the table's.
  void otherKeysAreLeft_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier);
    QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier);
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier);
    QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
  }

  void otherKeysAreLeft() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    cursor_->moveTo(12);
    QVERIFY(!cursor_->handleKey(key, modifiers));
    QCOMPARE(cursor_->position(), 12);
    QCOMPARE(source_->pageIndex(), 1);
  }

  void keypadKeysMove() {
    QVERIFY(cursor_->handleKey(Qt::Key_Down, Qt::KeypadModifier));
    QCOMPARE(cursor_->position(), 1);
  }

  // A page turned by its buttons keeps the cursor at the same place within
  // the page, or on the last row of a shorter page.
  void turnedPagesKeepThePlace() {
    cursor_->moveTo(3);
    source_->nextPage();
    QCOMPARE(cursor_->position(), 13);
    QCOMPARE(cursor_->pageRow(), 3);
    cursor_->moveTo(18);
    source_->lastPage();  // rows 20 to 24
    QCOMPARE(cursor_->position(), 24);
    source_->firstPage();
    QCOMPARE(cursor_->position(), 4);
  }

  // A click on a row of the page on screen makes it current.
  void aRowOfThePage() {
    source_->nextPage();
    cursor_->setPageRow(6);
    QCOMPARE(cursor_->position(), 16);
    cursor_->setPageRow(10);  // no such row on the page
    QCOMPARE(cursor_->position(), 16);
  }

  // Another page size shows the page that holds the current row.
  void newPageSizeKeepsTheRow() {
    cursor_->moveTo(13);
    source_->setRowsPerPage(5);
    QCOMPARE(cursor_->position(), 13);
    QCOMPARE(source_->pageIndex(), 2);
    QCOMPARE(cursor_->pageRow(), 3);
    source_->setRowsPerPage(20);
    QCOMPARE(cursor_->position(), 13);
    QCOMPARE(source_->pageIndex(), 0);
  }

  // The current row deleted: the row that takes its place is current; the
  // last row deleted: the new last one; no rows left: none.
  void rowsThatGo() {
    cursor_->moveTo(12);
    await(articles().remove(RecordKey(qint64(12))));
    QTRY_COMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A013"));
    QCOMPARE(cursor_->position(), 12);

    cursor_->moveToLast();
    QCOMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A024"));
    await(articles().remove(RecordKey(qint64(24))));
    QTRY_COMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A023"));
    QCOMPARE(cursor_->position(), 22);

    await(articles().removeAll(articles().keys()));
    QTRY_COMPARE(cursor_->position(), -1);
    QCOMPARE(cursor_->pageRow(), -1);
    QVERIFY(!cursor_->currentKey().isValid());
    QVERIFY(!cursor_->handleKey(Qt::Key_Down, Qt::NoModifier));

    await(articles().add(article(99)));
    QTRY_COMPARE(cursor_->position(), 0);
    QCOMPARE(codeAt(cursor_->currentKey()), QStringLiteral("A099"));
  }

  // A search leaves fewer rows: the cursor stays among them.
  void aNarrowerTable() {
    cursor_->moveTo(20);
    source_->setSearchWords({QStringLiteral("a00")});  // A000 to A009
    QCOMPARE(source_->totalRows(), 10);
    QVERIFY(cursor_->position() >= 0 && cursor_->position() < 10);
    QVERIFY(codeAt(cursor_->currentKey()).startsWith(QStringLiteral("A00")));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<screens_test::ServiceSession> session_;
  std::unique_ptr<ArticleDataSource> source_;
  std::unique_ptr<TableCursor> cursor_;
};

QTEST_GUILESS_MAIN(TestTableCursor)
#include "tst_table_cursor.moc"
