// The keyboard alone in the real window: each row of a walk is a string of
// keys as a user types them ("Ctrl+1", "type:Pompe", "Tab", "Esc"), sent as
// real key events, and its end state (the screen on top, the records
// stored, a dialog open). Then the rules around leaving a form with changes,
// the checks of Ctrl+S, F1 and the keys that answer nothing.

#include <QApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "kanban_task.h"
#include "key_contract.h"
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

  // The focus ring on a list, a form's title bar and a kanban card, light
  // and dark, saved to ORNAVEL_SCREENS_DIR when it is set.
  void focusRingPictures_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("focus-list") << QStringList{"Ctrl+1", "Down"};
    QTest::newRow("focus-form") << QStringList{"Ctrl+1", "Ctrl+N", "Backtab"};
    QTest::newRow("focus-form-button") << QStringList{"Ctrl+1", "Ctrl+N", "Tab", "Tab", "Tab"};
    QTest::newRow("focus-kanban") << QStringList{"Ctrl+6", "Tab", "Tab", "Tab", "Tab"};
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
