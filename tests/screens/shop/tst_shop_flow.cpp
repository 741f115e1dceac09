// The parts shop in the real window, the way a user goes through it:
// dashboard -> shop -> a refused entry, then an article typed in (filters
// at work) and added -> first in the table -> found by the search and
// highlighted -> edited in its dialog -> printed -> deleted, cancelled first,
// then confirmed.

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "main_application_widget.h"
#include "message_queue.h"
#include "route_table.h"
#include "screen_flow_test.h"
#include "screens_test_support.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using screens_test::await;

class TestShopFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  using ScreenFlowTest::click;
  bool click(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    clickItem(window(), item);
    return true;
  }
  QQuickItem* fieldIn(QQuickItem* scope, const char* name) {
    return itemNamed(scope, QString::fromLatin1(name));
  }

  // Types into a field as a user does: click it, select all, type.
  void typeInto(QQuickItem* field, const QString& text) {
    QVERIFY(field);
    auto* input = field->property("input").value<QQuickItem*>();
    QVERIFY(input);
    clickItem(window(), input);
    QTRY_VERIFY(input->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    typeText(window(), text);
  }

  // Opens the category menu and takes the entry `steps` down.
  void chooseCategory(QQuickItem* scope, int steps) {
    QQuickItem* field = fieldIn(scope, "categoryField");
    QVERIFY(field);
    auto* combo = field->property("combo").value<QQuickItem*>();
    clickItem(window(), combo);
    QTRY_VERIFY(combo->property("popup").value<QObject*>()->property("opened").toBool());
    for (int i = 0; i < steps; ++i) QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!combo->property("popup").value<QObject*>()->property("visible").toBool());
  }

  QString text(QQuickItem* scope, const char* field) {
    QQuickItem* item = fieldIn(scope, field);
    return item ? item->property("text").toString() : QStringLiteral("?");
  }
  QString error(QQuickItem* scope, const char* field) {
    QQuickItem* item = fieldIn(scope, field);
    return item ? item->property("errorText").toString() : QStringLiteral("?");
  }

  QAbstractItemModel* tableModel() {
    QQuickItem* table = itemNamed(screen(), QStringLiteral("articleTable"));
    return table ? table->property("model").value<QAbstractItemModel*>() : nullptr;
  }
  QString codeAt(int row) {
    QAbstractItemModel* model = tableModel();
    if (!model || row >= model->rowCount()) return {};
    return model->index(row, 1).data().toString();
  }
  int rowsShown() {
    QAbstractItemModel* model = tableModel();
    return model ? model->rowCount() : -1;
  }

  // The visible delegate items of that name, top to bottom, the table
  // scrolled sideways to its end (the actions column) as a user would.
  QList<QQuickItem*> visibleInTable(const char* name) {
    if (QQuickItem* scroller = itemNamed(screen(), QStringLiteral("tableScroller")))
      scroller->setProperty("contentX", scroller->property("contentWidth").toReal() -
                                            scroller->width());
    QList<QQuickItem*> items;
    for (QQuickItem* item : itemsNamed(screen(), QString::fromLatin1(name)))
      if (item->isVisible()) items << item;
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return items;
  }

  // The cells of the table's first row.
  QList<QQuickItem*> firstRowCells() {
    QList<QQuickItem*> cells;
    for (QQuickItem* cell : itemsNamed(screen(), QStringLiteral("articleCell")))
      if (cell->isVisible() && cell->property("row").toInt() == 0) cells << cell;
    return cells;
  }

  // Waits for the message and lets it go, so that the next one shows.
  void expectMessage(const QString& message) {
    QTRY_COMPARE(shownMessage(root()), message);
    messages_->clear();
  }

 private slots:
  void init() {
    openSession();
    QVERIFY(click("area-shop"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("shopScreen"));
    waitIdle();
    QTRY_COMPARE(rowsShown(), 3);
    messages_ = MessageQueue::forEngine(qmlEngine(screen()));
    QVERIFY(messages_);
  }

  void cleanup() { closeSession(); }

  void addSearchEditPrintAndDelete() {
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Gestion du Magasin"));
    QQuickItem* entry = itemNamed(screen(), QStringLiteral("entryFields"));
    QVERIFY(entry);

    // Refused: every message under its field, nothing written.
    QVERIFY(click("addArticleButton"));
    QCOMPARE(error(entry, "categoryField"), QStringLiteral("Veuillez sélectionner une catégorie"));
    QCOMPARE(error(entry, "prixField"), QStringLiteral("Veuillez entrer le prix unitaire"));
    picture("shop-entry-messages");

    // Tab goes through the fields in reading order, to the button; in the
    // comment, a multi-line field, Enter starts a new line and Ctrl+Enter
    // submits.
    {
      auto input = [&](const char* name) {
        return fieldIn(entry, name)->property("input").value<QQuickItem*>();
      };
      const QList<QQuickItem*> order{
          input("codeField"),          input("stockInitialField"), input("stockMiniField"),
          input("stockMaxiField"),     input("pointCommandeField"), input("prixField"),
          fieldIn(entry, "commentField"), itemNamed(screen(), QStringLiteral("addArticleButton"))};
      fieldIn(entry, "categoryField")->property("combo").value<QQuickItem*>()->forceActiveFocus();
      for (QQuickItem* next : order) {
        QVERIFY(next);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      }
      fieldIn(entry, "commentField")->forceActiveFocus();
      typeText(window(), QStringLiteral("a"));
      QTest::keyClick(window(), Qt::Key_Return);
      typeText(window(), QStringLiteral("b"));
      QCOMPARE(fieldIn(entry, "commentField")->property("text").toString(), QStringLiteral("a\nb"));
      QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
      QCOMPARE(error(entry, "codeField"), QStringLiteral("Veuillez entrer un code article"));
      fieldIn(entry, "commentField")->setProperty("text", QString());
    }

    // Typed in, the filters at work.
    chooseCategory(entry, 2);
    typeInto(fieldIn(entry, "codeField"), QStringLiteral("NEW-01"));
    typeInto(fieldIn(entry, "stockInitialField"), QStringLiteral("1a2"));
    QCOMPARE(text(entry, "stockInitialField"), QStringLiteral("12"));
    typeInto(fieldIn(entry, "stockMiniField"), QStringLiteral("-3"));
    QCOMPARE(text(entry, "stockMiniField"), QStringLiteral("3"));
    typeInto(fieldIn(entry, "stockMaxiField"), QStringLiteral("40"));
    typeInto(fieldIn(entry, "pointCommandeField"), QStringLiteral("6"));
    // Key by key: each keystroke that breaks the pattern goes; a comma is
    // a decimal mark, and decimals are never cut (the check refuses them).
    typeInto(fieldIn(entry, "prixField"), QStringLiteral("x1.999"));
    QCOMPARE(text(entry, "prixField"), QStringLiteral("1.999"));
    typeInto(fieldIn(entry, "prixField"), QStringLiteral("3,45"));
    QCOMPARE(text(entry, "prixField"), QStringLiteral("3,45"));
    QCOMPARE(error(entry, "categoryField"), QStringLiteral("Veuillez sélectionner une catégorie"));
    QVERIFY(click("addArticleButton"));
    expectMessage(QStringLiteral("Article ajouté avec succès!"));
    QTRY_COMPARE(codeAt(0), QStringLiteral("NEW-01"));
    QCOMPARE(rowsShown(), 4);
    QCOMPARE(text(entry, "codeField"), QString());
    QCOMPARE(text(entry, "prixField"), QString());
    QCOMPARE(error(entry, "categoryField"), QString());
    QCOMPARE(tableModel()->index(0, 0).data().toString(), QStringLiteral("Outillages électriques"));
    QCOMPARE(tableModel()->index(0, 6).data().toString(), QStringLiteral("3.45 €"));

    // Found: the row turns yellow.
    typeInto(itemNamed(screen(), QStringLiteral("searchField")), QStringLiteral("  new "));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Article \"NEW-01\" trouvé !"));
    QTRY_VERIFY(!firstRowCells().isEmpty());
    for (QQuickItem* cell : firstRowCells())
      QCOMPARE(cell->property("color").value<QColor>(), QColor::fromRgba(qRgba(0xFF, 0xEB, 0x3B, 77)));
    picture("shop-highlight");
    messages_->clear();

    // Edited in its dialog; an empty stock is refused first.
    QVERIFY(click(visibleInTable("editButton").value(0)));
    QTRY_VERIFY(shown("editSaveButton"));
    QQuickItem* edit = findInWindow(root(), QStringLiteral("editFields"));
    QVERIFY(edit);
    QCOMPARE(text(edit, "codeField"), QStringLiteral("NEW-01"));
    QCOMPARE(text(edit, "prixField"), QStringLiteral("3.45"));
    typeInto(fieldIn(edit, "stockMiniField"), QString());
    QTest::keyClick(window(), Qt::Key_Backspace);
    QVERIFY(click("editSaveButton"));
    QCOMPARE(error(edit, "stockMiniField"), QStringLiteral("Veuillez entrer un nombre valide"));
    QVERIFY(shown("editSaveButton"));
    picture("shop-edit-messages");
    typeInto(fieldIn(edit, "stockMiniField"), QStringLiteral("2"));
    typeInto(fieldIn(edit, "codeField"), QStringLiteral("NEW-02"));
    QVERIFY(click("editSaveButton"));
    QTRY_VERIFY(!shown("editSaveButton"));
    expectMessage(QStringLiteral("Article modifié avec succès!"));
    QTRY_COMPARE(codeAt(0), QStringLiteral("NEW-02"));
    const auto stored = root().dataService()->articleRegister().get(0);
    QCOMPARE(stored->codeArticle, QStringLiteral("NEW-02"));
    QCOMPARE(stored->stockMini, 2);

    // Cancelled edit, by the button then by Escape: nothing changes.
    for (const bool escape : {false, true}) {
      QVERIFY(click(visibleInTable("editButton").value(0)));
      QTRY_VERIFY(shown("editCancelButton"));
      typeInto(fieldIn(edit, "codeField"), QStringLiteral("JAMAIS"));
      if (escape)
        QTest::keyClick(window(), Qt::Key_Escape);
      else
        QVERIFY(click("editCancelButton"));
      QTRY_VERIFY(!shown("editCancelButton"));
      QCOMPARE(codeAt(0), QStringLiteral("NEW-02"));
      QCOMPARE(stored->codeArticle, QStringLiteral("NEW-02"));
    }

    // Printed: the sheet shows in the print dialog; closing it, by its
    // button or by Escape, tells the article's code.
    for (const bool escape : {false, true}) {
      QVERIFY(click(visibleInTable("printButton").value(0)));
      QObject* dialog = screen()->findChild<QObject*>(QStringLiteral("printDialog"));
      QVERIFY(dialog);
      QTRY_VERIFY(dialog->property("opened").toBool());
      QVERIFY(dialog->property("showsPages").toBool());
      QCOMPARE(shownMessage(root()), QString());
      if (!escape) picture("shop-print");
      if (escape)
        QTest::keyClick(window(), Qt::Key_Escape);
      else
        QVERIFY(click("closeButton"));
      QTRY_VERIFY(!dialog->property("visible").toBool());
      expectMessage(QStringLiteral("Génération du PDF pour NEW-02 terminée."));
    }

    // Deleted: cancelled first, then confirmed.
    QVERIFY(click(visibleInTable("deleteButton").value(0)));
    QTRY_VERIFY(shown("confirmButton"));
    QQuickItem* question = nullptr;
    for (QQuickItem* item : itemsNamed(window()->contentItem(), QStringLiteral("dialogMessage")))
      if (item->isVisible()) question = item;
    QVERIFY(question);
    QCOMPARE(question->property("text").toString(),
             QStringLiteral("Voulez-vous vraiment supprimer l'article NEW-02 ?"));
    picture("shop-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!shown("confirmButton"));
    QCOMPARE(rowsShown(), 4);
    QVERIFY(click(visibleInTable("deleteButton").value(0)));
    QTRY_VERIFY(shown("confirmButton"));
    QVERIFY(click("confirmButton"));
    expectMessage(QStringLiteral("Article supprimé avec succès!"));
    QTRY_COMPARE(rowsShown(), 3);
    QCOMPARE(codeAt(0), QStringLiteral("CONS001"));
    QVERIFY(!root().dataService()->articleRegister().get(0));
  }

  // The screen leaves while its print dialog is open (the window's stack
  // popped under it): nothing is told about a screen no longer there.
  void printDialogGoesWithTheScreen() {
    QVERIFY(click(visibleInTable("printButton").value(0)));
    QPointer<QObject> dialog = screen()->findChild<QObject*>(QStringLiteral("printDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem* stack = stackOf(root());
    QQmlExpression pop(qmlContext(stack), stack, QStringLiteral("pop()"));
    pop.evaluate();
    QVERIFY2(!pop.hasError(), qPrintable(pop.error().toString()));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
    QTest::qWait(300);
    QCOMPARE(shownMessage(root()), QString());
  }

  // The page size and the page turns from the controls under the table.
  void pagingControls() {
    auto* box = &root().dataService()->articleRegister();
    std::vector<std::pair<RecordKey, std::shared_ptr<Article>>> entries;
    for (int i = 0; i < 22; ++i)
      entries.emplace_back(RecordKey(qint64(i)),
                           std::make_shared<Article>(QStringLiteral("EPI"),
                                                     QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                                                     1, 1, 1, 1, 1.0, QString()));
    await(box->putAll(std::move(entries)));
    QTRY_COMPARE(itemNamed(screen(), QStringLiteral("pageRange"))->property("text").toString(),
                 QStringLiteral("1–10 sur 25"));
    QVERIFY(click("lastPageButton"));
    QTRY_COMPARE(codeAt(0), QStringLiteral("P20"));
    QCOMPARE(rowsShown(), 5);
    QCOMPARE(codeAt(4), QStringLiteral("VIS001"));
    QVERIFY(!itemNamed(screen(), QStringLiteral("nextPageButton"))->isEnabled());
    QVERIFY(click("previousPageButton"));
    QTRY_COMPARE(codeAt(0), QStringLiteral("P10"));
    QVERIFY(click("firstPageButton"));
    QTRY_COMPARE(codeAt(0), QStringLiteral("P00"));

    QQuickItem* sizes = itemNamed(screen(), QStringLiteral("rowsPerPage"));
    QVERIFY(click(sizes));
    QTRY_VERIFY(sizes->property("popup").value<QObject*>()->property("opened").toBool());
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(rowsShown(), 20);
    QCOMPARE(itemNamed(screen(), QStringLiteral("pageRange"))->property("text").toString(),
             QStringLiteral("1–20 sur 25"));
    // The table makes cells for the rows in the window: scrolled to the end
    // of the page, the last row of the page is there.
    {
      QQuickItem* page = itemNamed(screen(), QStringLiteral("shopPage"));
      // Once the page has grown to the 20 rows.
      QTRY_VERIFY(itemNamed(screen(), QStringLiteral("articleTableCard"))->height() > 20 * 48);
      page->setProperty("contentY", page->property("contentHeight").toReal() - page->height());
      auto lastRowCell = [this]() -> QQuickItem* {
        for (QQuickItem* cell : itemsNamed(screen(), QStringLiteral("articleCell")))
          if (cell->isVisible() && cell->property("row").toInt() == 19) return cell;
        return nullptr;
      };
      QTRY_VERIFY2(lastRowCell(), qPrintable([this] {
                     QStringList rows;
                     for (QQuickItem* cell : itemsNamed(screen(), QStringLiteral("articleCell")))
                       if (cell->isVisible()) rows << cell->property("row").toString();
                     return rows.join(QLatin1Char(','));
                   }()));
      QQuickItem* last = lastRowCell();
      const qreal bottom = last->mapToItem(page, QPointF(0, last->height())).y();
      QVERIFY2(bottom > 0 && bottom <= page->height(), qPrintable(QString::number(bottom)));
    }
    // The bar under the table is always there; in the 1280-pixel window the
    // row actions are in view without scrolling sideways.
    QQuickItem* bar = itemNamed(screen(), QStringLiteral("tableScrollBar"));
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(itemNamed(screen(), QStringLiteral("articleTable"))->width(), 1200.0);
    QCOMPARE(window()->width(), 1280);
    QQuickItem* scroller = itemNamed(screen(), QStringLiteral("tableScroller"));
    QCOMPARE(scroller->property("contentX").toReal(), 0.0);
    for (QQuickItem* print : itemsNamed(screen(), QStringLiteral("printButton"))) {
      if (!print->isVisible()) continue;
      const qreal right = print->mapToItem(scroller, QPointF(print->width(), 0)).x();
      QVERIFY2(right <= scroller->width(), qPrintable(QString::number(right)));
    }
  }

  // An empty box: the text instead of the table, the form still above.
  void emptyShop() {
    auto* box = &root().dataService()->articleRegister();
    await(box->removeAll(box->keys()));
    QTRY_VERIFY(itemNamed(screen(), QStringLiteral("emptyState"))->isVisible());
    QVERIFY(!itemNamed(screen(), QStringLiteral("articleTableCard"))->isVisible());
    QVERIFY(itemNamed(screen(), QStringLiteral("addArticleButton"))->isVisible());
    QVERIFY(itemNamed(screen(), QStringLiteral("searchField"))->isVisible());
  }

 private:
  QPointer<MessageQueue> messages_;
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestShopFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_shop_flow.moc"
