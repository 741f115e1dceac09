// The keyboard alone in the real window: each row of a walk is a string of
// keys as a user types them ("Ctrl+1", "type:Pompe", "Tab", "Esc"), sent as
// real key events, and its end state (the screen on top, the records
// stored, a dialog open). Then the rules around leaving a form with changes,
// the checks of Ctrl+S, F1 and the keys that answer nothing.

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../../services/csv_test_reader.h"
#include "article.h"
#include "csv_export.h"
#include "kanban_task.h"
#include "key_contract.h"
#include "record_key.h"
#include "shop_controller.h"
#include "screen_flow_test.h"
#include "theme_controller.h"
#include "theme_palette.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestKeyboardFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  int stored(const QString& registerName) {
    VessaService* data = service();
    if (registerName == "equipements") return data->equipementRegister().count();
    if (registerName == "interventions") return data->interventionRegister().count();
    if (registerName == "pannes") return data->panneRegister().count();
    if (registerName == "collaborateurs") return data->collaborateurRegister().count();
    if (registerName == "reservations") return data->reservationRegister().count();
    if (registerName == "kanban") return data->kanbanTaskRegister().count();
    if (registerName == "articles") return data->articleRegister().count();
    return -1;
  }

  // Whether the register holds the record of that key.
  bool holds(const QString& registerName, const QVariant& key) {
    const std::optional<RecordKey> recordKey = RecordKey::fromVariant(key);
    if (!recordKey) return false;
    VessaService* data = service();
    if (registerName == "interventions") return data->interventionRegister().get(*recordKey) != nullptr;
    if (registerName == "pannes") return data->panneRegister().get(*recordKey) != nullptr;
    if (registerName == "collaborateurs") return data->collaborateurRegister().get(*recordKey) != nullptr;
    if (registerName == "articles") return data->articleRegister().get(*recordKey) != nullptr;
    return false;
  }

  QQuickItem* articleTable() { return itemNamed(screen(), QStringLiteral("articleTableCard")); }
  QObject* tableCursor() { return articleTable() ? articleTable()->property("cursor").value<QObject*>() : nullptr; }
  ShopController* shop() { return screen()->property("shop").value<ShopController*>(); }

  // The record of the current row: the shop's table, or a list whose rows
  // hold their record's key in `property`.
  QVariant currentRecord(const QString& list, const QString& property) {
    if (list == QStringLiteral("articleTableCard"))
      return tableCursor() ? tableCursor()->property("currentKey") : QVariant();
    QQuickItem* view = itemNamed(screen(), list);
    auto* row = view ? view->property("currentItem").value<QQuickItem*>() : nullptr;
    return row ? row->property(qPrintable(property)) : QVariant();
  }

  // 25 articles more than the demo's three, under integer keys (first in
  // the table): three pages of ten.
  void fillShop() {
    std::vector<std::pair<RecordKey, std::shared_ptr<Article>>> entries;
    for (int i = 0; i < 25; ++i)
      entries.emplace_back(RecordKey(qint64(i)),
                           std::make_shared<Article>(QStringLiteral("Visseries"),
                                                     QStringLiteral("VIS-%1").arg(i, 2, 10, QLatin1Char('0')), 10,
                                                     2, 20, 5, 0.5, QString()));
    screens_test::await(service()->articleRegister().putAll(std::move(entries)));
  }

  QString focusedField() {
    QQuickItem* item = window()->activeFocusItem();
    for (; item; item = item->parentItem())
      if (!item->objectName().isEmpty() && item->objectName() != QStringLiteral("input"))
        return item->objectName();
    return {};
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  // From the dashboard, each area's own walk with the keyboard only.
  void areaWalks_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("onTop");
    QTest::addColumn<int>("depthAfter");
    QTest::addColumn<QString>("registerName");
    QTest::addColumn<int>("added");
    QTest::newRow("equipements: add one, back to the dashboard")
        << QStringList{"Ctrl+1", "Ctrl+N", "type:Pompe", "Tab", "type:Machine", "Ctrl+S", "Esc", "Esc"}
        << "dashboardScreen" << 1 << "equipements" << 1;
    QTest::newRow("interventions: add one")
        << QStringList{"Ctrl+2", "Ctrl+N", "Down", "Tab", "Tab", "Tab", "Tab", "type:12,5", "Tab", "type:3",
                       "Ctrl+S", "Esc"}
        << "dashboardScreen" << 1 << "interventions" << 1;
    QTest::newRow("pannes: report one")
        << QStringList{"Ctrl+3", "Ctrl+N", "Down", "Tab", "type:Courroie cassée", "Ctrl+S", "Esc"}
        << "dashboardScreen" << 1 << "pannes" << 1;
    QTest::newRow("collaborateurs: add one")
        << QStringList{"Ctrl+4", "Ctrl+N", "type:Élise", "Tab", "type:Martin", "Ctrl+S", "Esc"}
        << "dashboardScreen" << 1 << "collaborateurs" << 1;
    QTest::newRow("planning: the form opens, Escape leaves it untouched")
        << QStringList{"Ctrl+5", "Ctrl+N", "Esc"} << "planningScreen" << 2 << "reservations" << 0;
    QTest::newRow("kanban: the task dialog opens, Escape closes it")
        << QStringList{"Ctrl+6", "Ctrl+N", "Esc", "Esc"} << "dashboardScreen" << 1 << "kanban" << 0;
    QTest::newRow("shop: a new article typed in")
        << QStringList{"Ctrl+7", "Ctrl+N", "Down", "Tab", "type:NEW-01", "Tab", "type:5", "Tab", "type:1",
                       "Tab", "type:10", "Tab", "type:2", "Tab", "type:3", "Tab", "Ctrl+Return", "Esc"}
        << "dashboardScreen" << 1 << "articles" << 1;
    QTest::newRow("equipements: Alt+Left leaves an untouched form")
        << QStringList{"Ctrl+1", "Ctrl+N", "Alt+Left"} << "equipementListScreen" << 2 << "equipements" << 0;
  }

  void areaWalks() {
    QFETCH(QStringList, steps);
    QFETCH(QString, onTop);
    QFETCH(int, depthAfter);
    QFETCH(QString, registerName);
    QFETCH(int, added);
    const int before = stored(registerName);
    walk(steps);
    QTRY_COMPARE(currentName(root()), onTop);
    QCOMPARE(depth(root()), depthAfter);
    QTRY_COMPARE(stored(registerName), before + added);
  }

  // Each area key opens its area over the dashboard, from the dashboard or
  // from deeper, as the dashboard's card does.
  void areaKeys_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("onTop");
    QTest::newRow("Ctrl+1") << QStringList{"Ctrl+1"} << "equipementListScreen";
    QTest::newRow("Ctrl+2") << QStringList{"Ctrl+2"} << "interventionListScreen";
    QTest::newRow("Ctrl+3") << QStringList{"Ctrl+3"} << "panneListScreen";
    QTest::newRow("Ctrl+4") << QStringList{"Ctrl+4"} << "collaborateurListScreen";
    QTest::newRow("Ctrl+5") << QStringList{"Ctrl+5"} << "planningScreen";
    QTest::newRow("Ctrl+6") << QStringList{"Ctrl+6"} << "kanbanScreen";
    QTest::newRow("Ctrl+7") << QStringList{"Ctrl+7"} << "shopScreen";
    QTest::newRow("from an untouched form") << QStringList{"Ctrl+1", "Ctrl+N", "Ctrl+3"} << "panneListScreen";
    QTest::newRow("from another area") << QStringList{"Ctrl+7", "Ctrl+1"} << "equipementListScreen";
  }

  void areaKeys() {
    QFETCH(QStringList, steps);
    QFETCH(QString, onTop);
    walk(steps);
    QTRY_COMPARE(currentName(root()), onTop);
    QCOMPARE(depth(root()), 2);
  }

  // A form with changes asks before it is left, whichever key leaves it;
  // Escape closes the question and keeps what was typed; "Abandonner" leaves
  // without storing anything.
  void leavingAFormWithChangesAsks_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("landsOn");
    QTest::newRow("Escape") << "Esc" << "equipementListScreen";
    QTest::newRow("Alt+Left") << "Alt+Left" << "equipementListScreen";
    QTest::newRow("an area key") << "Ctrl+2" << "interventionListScreen";
  }

  void leavingAFormWithChangesAsks() {
    QFETCH(QString, leave);
    QFETCH(QString, landsOn);
    const int before = stored("equipements");
    walk({"Ctrl+1", "Ctrl+N", "type:Pompe"});
    QCOMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));

    walk({leave});
    QTRY_VERIFY(dialogOpen("discardDialog"));
    QCOMPARE(findInWindow(root(), "dialogTitle")->property("text").toString(),
             QStringLiteral("Abandonner les modifications ?"));
    QCOMPARE(findInWindow(root(), "cancelButton")->property("text").toString(),
             QStringLiteral("Continuer la saisie"));
    QCOMPARE(findInWindow(root(), "confirmButton")->property("text").toString(),
             QStringLiteral("Abandonner"));
    walk({"Esc"});  // answers nothing
    QTRY_VERIFY(!dialogOpen("discardDialog", "visible"));
    QCOMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    QCOMPARE(fieldText("nomField"), QStringLiteral("Pompe"));

    walk({leave});
    QTRY_VERIFY(dialogOpen("discardDialog"));
    walk({"Return"});  // "Continuer la saisie" has the focus
    QTRY_VERIFY(!dialogOpen("discardDialog", "visible"));
    QCOMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    QCOMPARE(fieldText("nomField"), QStringLiteral("Pompe"));

    walk({leave});
    QTRY_VERIFY(dialogOpen("discardDialog"));
    walk({"Tab", "Return"});  // "Abandonner"
    QTRY_COMPARE(currentName(root()), landsOn);
    QCOMPARE(depth(root()), 2);
    QCOMPARE(stored("equipements"), before);
  }

  // Ctrl+S runs the button's checks: an empty form stays, with its messages.
  void saveKeyChecksAsTheButton() {
    const int before = stored("equipements");
    walk({"Ctrl+1", "Ctrl+N", "Ctrl+S"});
    QCOMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    QCOMPARE(errorOf("nomField"), QStringLiteral("Veuillez entrer un nom."));
    QCOMPARE(errorOf("typeField"), QStringLiteral("Veuillez entrer un type."));
    QCOMPARE(stored("equipements"), before);
  }

  // A form opens with its first field focused, a list with its list focused.
  void focusOnOpen_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("focused");
    QTest::newRow("equipment form") << QStringList{"Ctrl+1", "Ctrl+N"} << "nomField";
    QTest::newRow("equipment list") << QStringList{"Ctrl+1"} << "equipementCard";
    QTest::newRow("list again after a form") << QStringList{"Ctrl+1", "Ctrl+N", "Esc"} << "equipementCard";
  }

  void focusOnOpen() {
    QFETCH(QStringList, steps);
    QFETCH(QString, focused);
    walk(steps);
    QTRY_COMPARE(focusedField(), focused);
  }

  // F1 anywhere opens the about dialog; Escape closes it and leaves the
  // screen below as it was.
  void f1OpensAbout_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("onTop");
    QTest::newRow("dashboard") << QStringList{} << "dashboardScreen";
    QTest::newRow("a form") << QStringList{"Ctrl+1", "Ctrl+N"} << "equipementFormScreen";
  }

  void f1OpensAbout() {
    QFETCH(QStringList, steps);
    QFETCH(QString, onTop);
    walk(steps);
    walk({"F1"});
    QTRY_VERIFY(dialogOpen("aboutDialog"));
    walk({"Esc"});
    QTRY_VERIFY(!dialogOpen("aboutDialog"));
    QCOMPARE(currentName(root()), onTop);
  }

  // Enter opens the current row; the detail scrolls with the keyboard and
  // Delete asks its confirmation, which Escape closes with nothing deleted.
  void detailByTheKeyboard() {
    window()->resize(window()->width(), window()->minimumHeight());  // the page longer than the window
    const int before = stored("equipements");
    walk({"Ctrl+1", "Down", "Up", "Return"});
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QQuickItem* page = itemNamed(screen(), QStringLiteral("detailPage"));
    QVERIFY(page);
    QTRY_VERIFY(page->hasActiveFocus());
    const qreal top = page->property("contentY").toReal();
    QVERIFY2(page->property("contentHeight").toReal() > page->height(),
             qPrintable(QStringLiteral("%1 in %2").arg(page->property("contentHeight").toReal()).arg(page->height())));
    walk({"End"});
    QVERIFY(page->property("contentY").toReal() > top);
    walk({"Home"});
    // At the top again; the list may have moved its origin while it learnt
    // the heights of the rows it made on the way.
    QVERIFY(page->property("atYBeginning").toBool());
    const qreal atTop = page->property("contentY").toReal();
    walk({"PgDown"});
    QVERIFY(page->property("contentY").toReal() > atTop);

    walk({"Del"});
    QTRY_VERIFY(dialogOpen("confirmDialog"));
    walk({"Esc"});
    QTRY_VERIFY(!dialogOpen("confirmDialog"));
    QCOMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QCOMPARE(stored("equipements"), before);
  }

  // A kanban card reached with Tab moves to the neighbouring column with
  // Ctrl+Right and back with Ctrl+Left, as the context menu moves it; the
  // first and last columns go no further.
  void kanbanCardMovesWithTheKeyboard() {
    auto inColumn = [this](KanbanStatus status) {
      int n = 0;
      service()->kanbanTaskRegister().forEach([&](const KanbanTask* task) {
        n += task->status == status ? 1 : 0;
        return true;
      });
      return n;
    };
    const int todo = inColumn(KanbanStatus::todo);
    const int inProgress = inColumn(KanbanStatus::inProgress);
    walk({"Ctrl+6", "Tab", "Tab", "Tab", "Tab"});  // back, search, add, the first card of "À faire"
    walk({"Ctrl+Left"});
    QCOMPARE(inColumn(KanbanStatus::todo), todo);
    walk({"Ctrl+Right"});
    QTRY_COMPARE(inColumn(KanbanStatus::inProgress), inProgress + 1);
    QCOMPARE(inColumn(KanbanStatus::todo), todo - 1);
  }

  // The current kanban card, reached with Tab: the arrows, Page Up/Down,
  // Home and End move it along its column, Left and Right to the next
  // column's nearest row. The demo board holds 2, 2 and 1 cards.
  void kanbanCurrentCard_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("row");
    QTest::newRow("Down") << QStringList{"Down"} << 0 << 1;
    QTest::newRow("Down, Up") << QStringList{"Down", "Up"} << 0 << 0;
    QTest::newRow("Up at the top stays") << QStringList{"Up"} << 0 << 0;
    QTest::newRow("End") << QStringList{"End"} << 0 << 1;
    QTest::newRow("End, Home") << QStringList{"End", "Home"} << 0 << 0;
    QTest::newRow("Page Down stops at the last") << QStringList{"PgDown"} << 0 << 1;
    QTest::newRow("Page Down, Page Up") << QStringList{"PgDown", "PgUp"} << 0 << 0;
    QTest::newRow("Right keeps the row") << QStringList{"Down", "Right"} << 1 << 1;
    QTest::newRow("Right twice: the nearest row") << QStringList{"Down", "Right", "Right"} << 2 << 0;
    QTest::newRow("Right, Left") << QStringList{"Right", "Left"} << 0 << 0;
  }

  void kanbanCurrentCard() {
    QFETCH(QStringList, steps);
    QFETCH(int, status);
    QFETCH(int, row);
    walk({"Ctrl+6", "Tab", "Tab", "Tab", "Tab"});  // back, search, add, the first card of "À faire"
    QQuickItem* first = window()->activeFocusItem();
    QVERIFY(first);
    QCOMPARE(first->property("status").toInt(), 0);
    QCOMPARE(first->property("index").toInt(), 0);
    walk(steps);
    QTRY_VERIFY(window()->activeFocusItem() &&
                window()->activeFocusItem()->property("status").toInt() == status);
    QCOMPARE(window()->activeFocusItem()->property("index").toInt(), row);
  }

  // A card moved with Ctrl+Right or Ctrl+Left keeps the focus in its new
  // column, at its place in key order, so the next move takes it further.
  void kanbanMovedCardKeepsTheFocus() {
    walk({"Ctrl+6", "Tab", "Tab", "Tab", "Tab"});
    QQuickItem* first = window()->activeFocusItem();
    QVERIFY(first);
    const QString title = first->property("title").toString();
    const QString id = first->property("taskId").toString();
    for (const auto& [key, status] : {std::pair{"Ctrl+Right", 1}, {"Ctrl+Right", 2}, {"Ctrl+Left", 1}}) {
      walk({QString::fromLatin1(key)});
      QTRY_VERIFY2(window()->activeFocusItem() &&
                       window()->activeFocusItem()->property("status").toInt() == status,
                   key);
      QQuickItem* card = window()->activeFocusItem();
      QCOMPARE(card->property("title").toString(), title);
      QStringList inColumn;
      for (const auto& task : service()->kanbanTasks())
        if (int(task->status) == status) inColumn << task->id;
      QCOMPARE(card->property("index").toInt(), int(inColumn.indexOf(id)));
    }
  }

  // Enter opens the current card's task dialog; Escape closes it.
  void kanbanEnterOpensTheCurrentCard() {
    walk({"Ctrl+6", "Tab", "Tab", "Tab", "Tab", "Down"});
    QQuickItem* card = window()->activeFocusItem();
    QVERIFY(card);
    const QString title = card->property("title").toString();
    walk({"Return"});
    QTRY_VERIFY(dialogOpen("taskDialog"));
    QQuickItem* field = findInWindow(root(), QStringLiteral("titleField"));
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), title);
    walk({"Esc"});
    QTRY_VERIFY(!dialogOpen("taskDialog", "visible"));
    QCOMPARE(service()->kanbanTasks().size(), size_t(5));
  }

  // The planning opens with its view focused. Up and Down, Page Up and Page
  // Down, Home and End scroll the view's rows (the resources, the day's
  // agenda); Left and Right page the period, and so do Page Up and Page Down
  // when the view shows everything; T comes back to today. The week's ten
  // resources overflow the window, the month's empty agenda does not.
  void planningKeys_data() {
    QTest::addColumn<int>("view");  // CalendarController::View: 0 day, 1 week, 2 month
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("period");  // where the display date went: "", "+1d", "+7d", "-7d", "+1m"
    QTest::addColumn<QString>("scroll");  // "top", "down" (off the top), "bottom"
    QTest::newRow("week: Down scrolls the resources") << 1 << QStringList{"Down"} << "" << "down";
    QTest::newRow("week: Down, Up") << 1 << QStringList{"Down", "Up"} << "" << "top";
    QTest::newRow("week: Page Down scrolls while the rows overflow")
        << 1 << QStringList{"PgDown"} << "" << "down";
    QTest::newRow("week: End") << 1 << QStringList{"End"} << "" << "bottom";
    QTest::newRow("week: Page Down, Page Up") << 1 << QStringList{"PgDown", "PgUp"} << "" << "top";
    QTest::newRow("week: End, Home") << 1 << QStringList{"End", "Home"} << "" << "top";
    QTest::newRow("week: Right, the next week") << 1 << QStringList{"Right"} << "+7d" << "top";
    QTest::newRow("week: Left, the week before") << 1 << QStringList{"Left"} << "-7d" << "top";
    QTest::newRow("week: Down, Right keeps the rows where they are")
        << 1 << QStringList{"Down", "Right"} << "+7d" << "down";
    QTest::newRow("week: Right, T, back to today") << 1 << QStringList{"Right", "T"} << "" << "top";
    QTest::newRow("day: Right, the next day") << 0 << QStringList{"Right"} << "+1d" << "top";
    QTest::newRow("day: Page Down scrolls") << 0 << QStringList{"PgDown"} << "" << "down";
    QTest::newRow("month: Page Down, the next month") << 2 << QStringList{"PgDown"} << "+1m" << "top";
    QTest::newRow("month: Down, nothing to scroll") << 2 << QStringList{"Down"} << "" << "top";
  }

  void planningKeys() {
    QFETCH(int, view);
    QFETCH(QStringList, steps);
    QFETCH(QString, period);
    QFETCH(QString, scroll);
    walk({"Ctrl+5"});
    QTRY_COMPARE(currentName(root()), QStringLiteral("planningScreen"));
    QObject* calendar = screen()->findChild<QObject*>(QStringLiteral("calendarController"));
    QVERIFY(calendar);
    QMetaObject::invokeMethod(screen(), "_setView", Q_ARG(QVariant, view));
    QQuickItem* rows = itemNamed(screen(), view == 2 ? QStringLiteral("agendaList")
                                                     : QStringLiteral("timelineRows"));
    QVERIFY(rows);
    QTRY_VERIFY(rows->hasActiveFocus());
    const qreal overflow = rows->property("contentHeight").toReal() - rows->height();
    QVERIFY2(view == 2 ? overflow <= 0 : overflow > 0, qPrintable(QString::number(overflow)));
    const QDate start = calendar->property("displayDate").toDateTime().date();

    walk(steps);
    const QDate shown = calendar->property("displayDate").toDateTime().date();
    const QDate expected = period == "+1d"   ? start.addDays(1)
                           : period == "+7d" ? start.addDays(7)
                           : period == "-7d" ? start.addDays(-7)
                           : period == "+1m" ? start.addMonths(1)
                                             : start;
    QCOMPARE(shown, expected);
    const qreal y = rows->property("contentY").toReal() - rows->property("originY").toReal();
    if (scroll == "top") QCOMPARE(y, 0.0);
    if (scroll == "down") QVERIFY2(y > 0, qPrintable(QString::number(y)));
    if (scroll == "bottom") QCOMPARE(y, overflow);
  }

  // "Raccourcis clavier", reached from the about dialog by the keyboard,
  // shows every row of the key contract.
  void shortcutsDialogFromAbout() {
    walk({"F1"});
    QTRY_VERIFY(dialogOpen("aboutDialog"));
    walk({"Backtab", "Return"});
    QTRY_VERIFY(dialogOpen("shortcutsDialog"));
    QQuickItem* table = findInWindow(root(), QStringLiteral("shortcutsTable"));
    QVERIFY(table);
    QCOMPARE(table->property("count").toInt(), int(KeyContract::bindings().size()));
    picture("shortcuts-dialog");
    walk({"Esc"});
    QTRY_VERIFY(!dialogOpen("shortcutsDialog", "visible"));
    QVERIFY(dialogOpen("aboutDialog"));
    walk({"Esc"});
    QTRY_VERIFY(!dialogOpen("aboutDialog", "visible"));
  }

  // The focus ring on a list, a form's title bar and button, a kanban card
  // and the shop table's current row, light and dark, saved to
  // ORNAVEL_SCREENS_DIR when it is set.
  void focusRingPictures_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("focus-list") << QStringList{"Ctrl+1", "Down"};
    QTest::newRow("focus-form") << QStringList{"Ctrl+1", "Ctrl+N", "Backtab"};
    QTest::newRow("focus-form-button") << QStringList{"Ctrl+1", "Ctrl+N", "tabTo:saveButton"};
    QTest::newRow("focus-kanban") << QStringList{"Ctrl+6", "Tab", "Tab", "Tab", "Tab"};
    QTest::newRow("focus-kanban-moved") << QStringList{"Ctrl+6", "Tab", "Tab", "Tab", "Tab", "Down", "Right"};
    QTest::newRow("focus-shop-table") << QStringList{"Ctrl+7", "tabTo:articleTable", "Down"};
  }

  void focusRingPictures() {
    QFETCH(QStringList, steps);
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (folder.isEmpty()) QSKIP("ORNAVEL_SCREENS_DIR names no folder for the pictures");
    walk(steps);
    root().themePalette()->setAnimationEnabled(false);
    for (bool dark : {false, true}) {
      root().themeController()->showMode(dark ? ThemeController::Mode::Dark : ThemeController::Mode::Light);
      QTest::qWait(300);
      QVERIFY(window()->grabWindow().save(folder + QStringLiteral("/") +
                                          QString::fromLatin1(QTest::currentDataTag()) +
                                          (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
    }
  }

  // Ctrl+E on each list writes the list's register where the file choice
  // says, as its title bar's button does.
  void exportKey_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("registerName");
    QTest::newRow("equipements") << QStringList{"Ctrl+1"} << "equipements";
    QTest::newRow("interventions") << QStringList{"Ctrl+2"} << "interventions";
    QTest::newRow("pannes") << QStringList{"Ctrl+3"} << "pannes";
    QTest::newRow("collaborateurs") << QStringList{"Ctrl+4"} << "collaborateurs";
    QTest::newRow("shop") << QStringList{"Ctrl+7"} << "articles";
    QTest::newRow("shop, from its table") << QStringList{"Ctrl+7", "tabTo:articleTable"} << "articles";
  }

  void exportKey() {
    QFETCH(QStringList, steps);
    QFETCH(QString, registerName);
    walk(steps);
    auto* exporter = screen()->findChild<CsvExport*>(QStringLiteral("csvExport"));
    QVERIFY(exporter);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString path = QDir(out.path()).filePath(QStringLiteral("export.csv"));
    exporter->setFileChooser([path](const QString&) { return path; });
    walk({"Ctrl+E"});
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(path));
    const csv_test::Table table = csv_test::read(path);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.rows.size(), stored(registerName) + 1);
  }

  // Delete on the current row (moved there by the keyboard) asks as its
  // delete button does: "Supprimer" removes that record, Escape keeps it.
  void deleteKey_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("keyProperty");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("registerName");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("removed");
    struct Where {
      const char* name;
      QStringList steps;
      const char* list;
      const char* keyProperty;
      const char* dialog;
      const char* registerName;
    };
    const QList<Where> lists{
        {"interventions", {"Ctrl+2", "Down"}, "interventionList", "interventionId", "confirmDelete", "interventions"},
        {"pannes", {"Ctrl+3", "Down"}, "panneList", "panneId", "confirmDelete", "pannes"},
        {"collaborateurs", {"Ctrl+4", "Down", "Down"}, "collaborateurList", "collaborateurKey", "confirmDelete",
         "collaborateurs"},
        {"shop", {"Ctrl+7", "tabTo:articleTable", "Down"}, "articleTableCard", "", "deleteDialog", "articles"},
    };
    for (const Where& where : lists) {
      QTest::newRow(qPrintable(QStringLiteral("%1: Supprimer").arg(where.name)))
          << where.steps << where.list << where.keyProperty << where.dialog << where.registerName
          << QStringList{"Tab", "Return"} << true;
      QTest::newRow(qPrintable(QStringLiteral("%1: Escape keeps it").arg(where.name)))
          << where.steps << where.list << where.keyProperty << where.dialog << where.registerName
          << QStringList{"Esc"} << false;
    }
  }

  void deleteKey() {
    QFETCH(QStringList, steps);
    QFETCH(QString, list);
    QFETCH(QString, keyProperty);
    QFETCH(QString, dialog);
    QFETCH(QString, registerName);
    QFETCH(QStringList, answer);
    QFETCH(bool, removed);
    walk(steps);
    const QString onTop = currentName(root());
    const QVariant key = currentRecord(list, keyProperty);
    QVERIFY2(holds(registerName, key), qPrintable(key.toString()));
    const int before = stored(registerName);
    walk({"Del"});
    QTRY_VERIFY(dialogOpen(qPrintable(dialog)));
    QCOMPARE(findInWindow(root(), "cancelButton")->property("text").toString(), QStringLiteral("Annuler"));
    QCOMPARE(findInWindow(root(), "confirmButton")->property("text").toString(), QStringLiteral("Supprimer"));
    walk(answer);
    QTRY_VERIFY(!dialogOpen(qPrintable(dialog), "visible"));
    QTRY_COMPARE(stored(registerName), before - (removed ? 1 : 0));
    QCOMPARE(holds(registerName, key), !removed);
    QCOMPARE(currentName(root()), onTop);
  }

  // The shop's table by the keyboard in a short window: each key moves the
  // current row across the pages, and the page scrolls to keep it in sight.
  void shopTableKeys_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("page");
    QTest::newRow("first row current") << QStringList{} << 0 << 0;
    QTest::newRow("Down") << QStringList{"Down", "Down"} << 2 << 0;
    QTest::newRow("Down past the page's end") << QStringList{"End", "Home", "PgDown", "Down", "Down", "Down"}
                                              << 10 << 1;
    QTest::newRow("Page Down by a screenful") << QStringList{"PgDown"} << 7 << 0;
    QTest::newRow("Up past the page's start") << QStringList{"PgDown", "PgDown", "Up", "Up", "Up", "Up", "Up"}
                                              << 9 << 0;
    QTest::newRow("End") << QStringList{"End"} << 27 << 2;
    QTest::newRow("Home") << QStringList{"End", "Home"} << 0 << 0;
  }

  void shopTableKeys() {
    QFETCH(QStringList, keys);
    QFETCH(int, position);
    QFETCH(int, page);
    fillShop();
    window()->resize(window()->width(), window()->minimumHeight());
    walk({"Ctrl+7", "tabTo:articleTable"});
    walk(keys);
    QObject* cursor = tableCursor();
    QVERIFY(cursor);
    QCOMPARE(cursor->property("position").toInt(), position);
    QCOMPARE(shop()->dataSource()->pageIndex(), page);
    QVERIFY(focusIsIn(QStringLiteral("articleTable")));
    QQuickItem* mark = itemNamed(screen(), QStringLiteral("currentRowMark"));
    QQuickItem* shopPage = itemNamed(screen(), QStringLiteral("shopPage"));
    QVERIFY(mark && shopPage);
    QVERIFY(mark->isVisible());
    const qreal top = mark->mapToItem(shopPage, QPointF(0, 0)).y();
    QVERIFY2(top >= 0 && top + mark->height() <= shopPage->height(),
             qPrintable(QStringLiteral("row at %1 in %2").arg(top).arg(shopPage->height())));
  }

  // Enter and Ctrl+P on the table's current row run its "Modifier" and
  // "Imprimer"; Escape closes the dialog and the table has the keys again.
  void shopRowActions_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Enter edits") << "Return" << "editDialog";
    QTest::newRow("Ctrl+P prints") << "Ctrl+P" << "printDialog";
  }

  void shopRowActions() {
    QFETCH(QString, key);
    QFETCH(QString, dialog);
    fillShop();
    walk({"Ctrl+7", "tabTo:articleTable", "End", "Up"});  // a demo article, on the last page
    const QVariant current = tableCursor()->property("currentKey");
    const QString code = shop()->codeOf(current);
    QVERIFY(!code.isEmpty());
    QSignalSpy printed(shop(), &ShopController::printRequested);
    walk({key});
    QTRY_VERIFY(dialogOpen(qPrintable(dialog)));
    if (dialog == "editDialog") {
      QCOMPARE(shop()->editForm()->code(), code);
    } else {
      QCOMPARE(printed.size(), 1);
      QCOMPARE(printed.first().at(1).toString(), code);
    }
    walk({"wait", "Esc"});
    QTRY_VERIFY(!dialogOpen(qPrintable(dialog), "visible"));
    QTRY_VERIFY(focusIsIn(QStringLiteral("articleTable")));
    walk({"Up"});
    QCOMPARE(tableCursor()->property("position").toInt(), 25);
  }

  // Delete and Ctrl+P are the table's only while it has the keyboard: in the
  // entry fields they do nothing to the articles.
  void shopRowKeysNeedTheTable() {
    const int before = stored("articles");
    walk({"Ctrl+7"});
    QVERIFY(shop());
    QSignalSpy printed(shop(), &ShopController::printRequested);
    walk({"Del", "Ctrl+P"});
    QVERIFY(!dialogOpen("deleteDialog") && !dialogOpen("printDialog"));
    QCOMPARE(printed.size(), 0);
    QCOMPARE(stored("articles"), before);
  }

  // Keys of the contract that do not apply where the user is do nothing.
  void keysThatDoNotApplyDoNothing() {
    walk({"Ctrl+N", "Ctrl+S", "Esc", "Alt+Left", "Del"});
    QCOMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QCOMPARE(depth(root()), 1);
    QVERIFY(!dialogOpen("aboutDialog"));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestKeyboardFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard_flow.moc"
