// Search, filters and the equipment selector's search in the real window, on
// the demo register: Ctrl+F opens the title bar's search, typing narrows the
// list and the title tells "N sur M", Escape empties and closes the search,
// a filter chip narrows again, and the list shows the same once the user has
// left it and come back. Then the lists' equipment chip, the kanban board's
// cards laid out after each search, and the breakdown form's equipment
// picked by typing.

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include "screen_flow_test.h"
#include "theme_controller.h"
#include "window_test_support.h"

using namespace window_test;

class TestListSearchFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QString title() { return screen()->property("title").toString(); }

  // The rows the current list shows; a shop or kanban screen counts by its title.
  int rowsShown(const QString& listName) {
    return visibleCount(itemNamed(screen(), listName));
  }

  void openList(const QString& area, const QString& screenName) {
    QVERIFY(click(qPrintable(area)));
    QTRY_COMPARE(currentName(root()), screenName);
    waitIdle();
  }

  // Where each card of a kanban column lies in its list, once no card has
  // moved for a few frames (the columns' transitions are over); the cards a
  // list keeps hidden for reuse do not count.
  QList<QRectF> settledCards(QQuickItem* column) {
    QQuickItem* list = itemNamed(column, QStringLiteral("cardList"));
    const auto sample = [list] {
      QList<QRectF> cards;
      if (!list || !list->isVisible()) return cards;
      for (QQuickItem* card : itemsNamed(list, QStringLiteral("taskCard"))) {
        QQuickItem* slot = card->parentItem();
        if (slot && slot->isVisible() && card->isVisible())
          cards << QRectF(slot->mapToItem(list, QPointF(0, 0)), slot->size());
      }
      std::sort(cards.begin(), cards.end(),
                [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
      return cards;
    };
    QList<QRectF> last = sample();
    int still = 0;
    QElapsedTimer clock;
    clock.start();
    while (still < 4 && clock.elapsed() < 5000) {
      QTest::qWait(40);
      const QList<QRectF> now = sample();
      still = now == last ? still + 1 : 0;
      last = now;
    }
    return last;
  }

  // No two cards of a column overlap, and each column shows as many cards
  // as its model holds.
  void expectBoardLaidOut(const QString& when) {
    for (int status = 0; status < 3; ++status) {
      QQuickItem* column = itemNamed(screen(), QStringLiteral("column%1").arg(status));
      QVERIFY(column);
      QQuickItem* list = itemNamed(column, QStringLiteral("cardList"));
      const QList<QRectF> cards = settledCards(column);
      QCOMPARE(cards.size(), visibleCount(list));
      for (qsizetype i = 1; i < cards.size(); ++i)
        QVERIFY2(cards[i - 1].bottom() <= cards[i].top() + 0.5,
                 qPrintable(QStringLiteral("%1, column %2: card %3 (y %4) overlaps the one above "
                                           "(y %5, height %6)")
                                .arg(when)
                                .arg(status)
                                .arg(i)
                                .arg(cards[i].top())
                                .arg(cards[i - 1].top())
                                .arg(cards[i - 1].height())));
    }
  }

  // Types a new search in the title bar's field, as a user does.
  void searchBoard(const QString& text) {
    QQuickItem* field = itemNamed(screen(), QStringLiteral("listSearchField"));
    QVERIFY(field);
    if (!field->isVisible() || !field->hasActiveFocus())
      QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(field->isVisible() && field->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
      QTest::keyClick(window(), Qt::Key_Backspace);
    else
      typeText(window(), text);
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void searchAndFilterEachList_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("listName");  // empty: counted by the title only
    QTest::addColumn<QString>("baseTitle");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("found");
    QTest::addColumn<QStringList>("filterClicks");
    QTest::addColumn<int>("filtered");

    QTest::newRow("equipment") << "area-equipements" << "equipementListScreen" << "equipementList"
                               << "Liste des Équipements" << "CONVOY" << 1
                               << QStringList{"typeChip", "choice_Chauffage"} << 1;
    QTest::newRow("breakdowns") << "area-pannes" << "panneListScreen" << "panneList"
                                << "Historique des Pannes" << "moteur bloque" << 1
                                << QStringList{"openChip"} << 0;
    QTest::newRow("interventions") << "area-interventions" << "interventionListScreen"
                                   << "interventionList" << "Liste des interventions"
                                   << "préventive presse" << 1 << QStringList{"urgentChip"} << 1;
    QTest::newRow("collaborators") << "area-collaborateurs" << "collaborateurListScreen"
                                   << "collaborateurList" << "Gestion des collaborateurs"
                                   << "pervalon" << 1 << QStringList{"roleChip2"} << 1;
    QTest::newRow("kanban") << "area-kanban" << "kanbanScreen" << ""
                            << "Tableau Kanban" << "convoyeur" << 2 << QStringList{} << -1;
    QTest::newRow("shop") << "area-shop" << "shopScreen" << ""
                          << "Gestion du Magasin" << "vis" << 1 << QStringList{} << -1;
  }

  void searchAndFilterEachList() {
    QFETCH(QString, area);
    QFETCH(QString, screenName);
    QFETCH(QString, listName);
    QFETCH(QString, baseTitle);
    QFETCH(QString, search);
    QFETCH(int, found);
    QFETCH(QStringList, filterClicks);
    QFETCH(int, filtered);
    openList(area, screenName);
    QCOMPARE(title(), baseTitle);
    const int total = listName.isEmpty() ? -1 : rowsShown(listName);

    // Ctrl+F: the field takes the keys.
    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    QQuickItem* field = itemNamed(screen(), QStringLiteral("listSearchField"));
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible() && field->hasActiveFocus());
    typeText(window(), search);
    const QRegularExpression narrowed(
        QRegularExpression::escape(baseTitle + QStringLiteral(" — %1 sur ").arg(found)) +
        QStringLiteral("\\d+$"));
    QTRY_VERIFY2(narrowed.match(title()).hasMatch(), qPrintable(title()));
    if (!listName.isEmpty()) {
      QTRY_COMPARE(rowsShown(listName), found);
      QVERIFY(title().endsWith(QStringLiteral(" sur %1").arg(total)));
    }

    // Escape empties and closes the search; the screen stays.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!field->isVisible());
    QCOMPARE(currentName(root()), screenName);
    QTRY_COMPARE(title(), baseTitle);
    if (filterClicks.isEmpty()) return;
    QTRY_COMPARE(rowsShown(listName), total);

    for (const QString& name : filterClicks) QVERIFY2(click(qPrintable(name)), qPrintable(name));
    QTRY_COMPARE(rowsShown(listName), filtered);
    QCOMPARE(title(), baseTitle + QStringLiteral(" — %1 sur %2").arg(filtered).arg(total));

    // Away and back: the filter holds. A menu the filter came from takes
    // the first Escape while it closes.
    for (int i = 0; i < 3 && currentName(root()) != QStringLiteral("dashboardScreen"); ++i) {
      QTest::keyClick(window(), Qt::Key_Escape);
      QTest::qWait(400);
    }
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    openList(area, screenName);
    QTRY_COMPARE(rowsShown(listName), filtered);
    QCOMPARE(title(), baseTitle + QStringLiteral(" — %1 sur %2").arg(filtered).arg(total));
  }

  // The equipment chip of the breakdown and intervention lists: reached by
  // Tab, opened with Space (or by typing on it), the machine found by typing
  // and taken with Enter; the choice outlives leaving the list; Escape closes
  // without choosing; "Tous" is taken again with the arrows, and with the
  // mouse.
  void equipmentFilterFindsByTyping_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("baseTitle");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("machine");
    QTest::newRow("breakdowns") << "area-pannes" << "panneListScreen" << "panneList"
                                << "Historique des Pannes" << "conv" << "Convoyeur #1";
    // "press" is found in the name, "chauff" would be the type of another.
    QTest::newRow("interventions") << "area-interventions" << "interventionListScreen"
                                   << "interventionList" << "Liste des interventions"
                                   << "PRESSE" << "Presse hydraulique";
  }

  void equipmentFilterFindsByTyping() {
    QFETCH(QString, area);
    QFETCH(QString, screenName);
    QFETCH(QString, listName);
    QFETCH(QString, baseTitle);
    QFETCH(QString, typed);
    QFETCH(QString, machine);
    openList(area, screenName);
    const int total = rowsShown(listName);
    QVERIFY(total > 1);
    QQuickItem* chip = itemNamed(screen(), QStringLiteral("equipementChip"));
    QVERIFY(chip);
    QCOMPARE(chip->property("text").toString(), QStringLiteral("Équipement : Tous"));
    auto* popup = chip->property("popup").value<QObject*>();
    QVERIFY(popup);

    // Tab reaches the chip, Space opens it with the cursor in its search.
    for (int i = 0; i < 20 && !chip->hasActiveFocus(); ++i) QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(chip->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickItem* list = findInWindow(root(), QStringLiteral("choiceList"));
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), 3);  // every machine before a search
    QQuickItem* search = findInWindow(root(), QStringLiteral("choiceSearch"));
    QTRY_VERIFY(search->hasActiveFocus());
    typeText(window(), typed);
    QTRY_COMPARE(list->property("count").toInt(), 1);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(chip->property("text").toString(), QStringLiteral("Équipement : ") + machine);
    QTRY_COMPARE(rowsShown(listName), 1);
    QCOMPARE(title(), baseTitle + QStringLiteral(" — 1 sur %1").arg(total));
    QTRY_VERIFY(chip->hasActiveFocus());

    // Away and back: the machine stays chosen.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    openList(area, screenName);
    chip = itemNamed(screen(), QStringLiteral("equipementChip"));
    popup = chip->property("popup").value<QObject*>();
    QCOMPARE(chip->property("text").toString(), QStringLiteral("Équipement : ") + machine);
    QTRY_COMPARE(rowsShown(listName), 1);

    // Letters typed on the chip open it on their search; Escape closes it
    // and changes nothing; the screen stays.
    chip->forceActiveFocus(Qt::TabFocusReason);
    typeText(window(), typed);
    QTRY_VERIFY(popup->property("opened").toBool());
    QCOMPARE(findInWindow(root(), QStringLiteral("choiceSearch"))->property("text").toString(), typed);
    QTRY_COMPARE(findInWindow(root(), QStringLiteral("choiceList"))->property("count").toInt(), 1);
    QTest::keyClick(window(), Qt::Key_Up);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(currentName(root()), screenName);
    QCOMPARE(rowsShown(listName), 1);

    // Up from the chosen machine reaches "Tous", and Enter takes it.
    QTRY_VERIFY(chip->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_VERIFY(popup->property("opened").toBool());
    for (int i = 0; i < 4; ++i) QTest::keyClick(window(), Qt::Key_Up);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(chip->property("text").toString(), QStringLiteral("Équipement : Tous"));
    QTRY_COMPARE(rowsShown(listName), total);
    QCOMPARE(title(), baseTitle);

    // With the mouse: a machine, then "Tous".
    QVERIFY(click("equipementChip"));
    QTRY_VERIFY(popup->property("opened").toBool());
    list = findInWindow(root(), QStringLiteral("choiceList"));
    const QList<QQuickItem*> entries = itemsNamed(list, QStringLiteral("choiceEntry"));
    QCOMPARE(entries.size(), 3);
    clickItem(window(), entries.first());
    QTRY_VERIFY(!popup->property("visible").toBool());
    QVERIFY(chip->property("text").toString() != QStringLiteral("Équipement : Tous"));
    QTRY_VERIFY(rowsShown(listName) < total);
    QVERIFY(click("equipementChip"));
    QTRY_VERIFY(popup->property("opened").toBool());
    QVERIFY(click("choice_all"));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QTRY_COMPARE(rowsShown(listName), total);
  }

  // The board searched letter by letter: each column's cards make room and
  // close up again, and once they are still no two overlap; likewise on a
  // board opened again on a search already made, in either look.
  void kanbanSearchLeavesNoOverlap() {
    openList(QStringLiteral("area-kanban"), QStringLiteral("kanbanScreen"));
    expectBoardLaidOut(QStringLiteral("opened"));
    for (const QString& text : {QStringLiteral("el"), QStringLiteral("convoyeur"),
                                QStringLiteral("four"), QString(), QStringLiteral("el")}) {
      searchBoard(text);
      expectBoardLaidOut(QStringLiteral("searched \"%1\"").arg(text));
      if (QTest::currentTestFailed()) return;
    }

    // Away with the search on (Alt+Left leaves it as it is), then back in
    // the other look.
    QTest::keyClick(window(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    root().themeController()->showMode(ThemeController::Mode::Dark);
    openList(QStringLiteral("area-kanban"), QStringLiteral("kanbanScreen"));
    QVERIFY(title().endsWith(QStringLiteral(" sur 5")));
    expectBoardLaidOut(QStringLiteral("opened again on \"el\""));
    for (const QString& text : {QStringLiteral("convoyeur"), QString()}) {
      if (QTest::currentTestFailed()) return;
      searchBoard(text);
      expectBoardLaidOut(QStringLiteral("opened again, searched \"%1\"").arg(text));
    }
    root().themeController()->showMode(ThemeController::Mode::Light);
  }

  // The breakdown form: typing on the equipment selector opens its search;
  // the entries show their type; Enter takes the one found.
  void selectorFindsByTyping() {
    openList(QStringLiteral("area-pannes"), QStringLiteral("panneListScreen"));
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QQuickItem* field = itemNamed(screen(), QStringLiteral("equipementField"));
    QVERIFY(field);
    auto* combo = field->property("combo").value<QQuickItem*>();
    QTRY_VERIFY(combo->hasActiveFocus());

    typeText(window(), QStringLiteral("chauf"));
    auto* popup = combo->property("popup").value<QObject*>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickItem* list = findInWindow(root(), QStringLiteral("choiceList"));
    QVERIFY(list);
    QTRY_COMPARE(list->property("count").toInt(), 1);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(combo->property("displayText").toString(),
             QStringLiteral("Four industriel — Chauffage"));
    QCOMPARE(field->property("currentValue").toString(), QStringLiteral("EQ003"));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestListSearchFlow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_list_search_flow.moc"
