// The kanban board in the real window, with real pointer gestures: a card
// held, carried and dropped on another column; dropped outside any column or
// back on its own; moved through its context menu; a task added, edited and
// deleted through the dialogs (cancel first); and a move the disk refuses.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "kanban_task.h"
#include "screen_flow_test.h"
#include "theme_controller.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

const QString kOil = QStringLiteral("Vérifier l'huile de la presse");
const QString kPlan = QStringLiteral("Planifier maintenance EQ003");
const QString kOven = QStringLiteral("Nettoyage Four industriel");

}  // namespace

class TestKanbanFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QObject* popup(const char* name) {
    // Popups are QObjects of the screen, not items of the window.
    return screen()->findChild<QObject*>(QString::fromLatin1(name));
  }

  bool popupOpen(const char* name) {
    QObject* p = popup(name);
    return p && p->property("opened").toBool();
  }

  bool popupVisible(const char* name) {
    QObject* p = popup(name);
    return p && p->property("visible").toBool();
  }

  QQuickItem* column(int status) {
    return itemNamed(screen(), QStringLiteral("column%1").arg(status));
  }

  QAbstractItemModel* modelOf(int status) {
    QQuickItem* list = itemNamed(column(status), QStringLiteral("cardList"));
    return list ? list->property("model").value<QAbstractItemModel*>() : nullptr;
  }

  QStringList titlesIn(int status) {
    QStringList titles;
    QAbstractItemModel* model = modelOf(status);
    if (!model) return titles;
    const int role = model->roleNames().key("title");
    for (int row = 0; row < model->rowCount(); ++row) titles << model->index(row, 0).data(role).toString();
    return titles;
  }

  // The titles of a column's tasks in key order, as the box holds them.
  QStringList storedTitlesIn(KanbanStatus status) {
    QStringList titles;
    for (const auto& t : service()->kanbanTasks())
      if (t->status == status) titles << t->title;
    return titles;
  }

  int columnOf(const QString& title) {
    for (int status = 0; status < 3; ++status)
      if (titlesIn(status).contains(title)) return status;
    return -1;
  }

  QQuickItem* cardOf(const QString& title) {
    const int status = columnOf(title);
    if (status < 0) return nullptr;
    QQuickItem* list = itemNamed(column(status), QStringLiteral("cardList"));
    QQuickItem* slot = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, slot),
                              Q_ARG(int, int(titlesIn(status).indexOf(title))));
    return itemNamed(slot, QStringLiteral("taskCard"));
  }

  // -1 while the card has no delegate (a view makes it on its next polish).
  qreal opacityOf(const QString& title) {
    QQuickItem* card = cardOf(title);
    return card ? card->opacity() : -1;
  }

  QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }

  // Press, hold 600 ms, carry in ten steps, and (unless told not to) release.
  void drag(QQuickItem* card, QPoint to, bool release = true) {
    const QPoint from = centreOf(card);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(600);
    for (int step = 1; step <= 10; ++step) {
      QTest::mouseMove(window(), from + (to - from) * step / 10);
      QTest::qWait(20);
    }
    if (release) QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, to);
  }

  QPoint emptyPlaceIn(int status) {
    QQuickItem* panel = column(status);
    return panel->mapToScene(QPointF(panel->width() / 2, panel->height() - 40)).toPoint();
  }

  void openBoard() {
    waitIdle();
    QVERIFY(click("area-kanban"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("kanbanScreen"));
    waitIdle();
    QTRY_COMPARE(titlesIn(0).size(), 2);
    QCOMPARE(titlesIn(0), storedTitlesIn(KanbanStatus::todo));
    QCOMPARE(titlesIn(1), storedTitlesIn(KanbanStatus::inProgress));
    QCOMPARE(titlesIn(2), QStringList{kOven});
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void dragFromToDoToDone() {
    openBoard();
    // The first card of its column, so that its empty place shows.
    const QString moving = titlesIn(0).first();
    const QString staying = titlesIn(0).last();
    QQuickItem* done = column(2);
    const QPoint target = done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint();
    drag(cardOf(moving), target, false);

    // Carried: its place is empty, a copy 200 wide at alpha 204 follows.
    QQuickItem* floating = findInWindow(root(), QStringLiteral("floatingCard"));
    QVERIFY(floating);
    QTRY_VERIFY(floating->isVisible());
    QCOMPARE(floating->width(), 200.0);
    QCOMPARE(floating->property("color").value<QColor>().alpha(), 204);
    QCOMPARE(opacityOf(moving), 0.0);
    QCOMPARE(opacityOf(staying), 1.0);
    QVERIFY(floating->mapRectToScene(floating->boundingRect()).contains(QPointF(target)));
    picture("kanban-dragging-light");
    root().themeController()->showMode(ThemeController::Mode::Dark);
    picture("kanban-dragging-dark");
    root().themeController()->showMode(ThemeController::Mode::Light);

    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, target);
    QTRY_COMPARE(shownMessage(root()),
                 QStringLiteral("Tâche \"") + moving + QStringLiteral("\" déplacée vers Terminé"));
    QTRY_COMPARE(columnOf(moving), 2);
    QVERIFY(!floating->isVisible());
    // At its place in key order, not at the end.
    QCOMPARE(titlesIn(2), storedTitlesIn(KanbanStatus::done));
    QCOMPARE(titlesIn(0), QStringList{staying});
    QTRY_COMPARE(opacityOf(moving), 1.0);
  }

  // Outside any column, or back on its own: the card goes back, nothing is
  // written and nothing is said.
  void dropOutsideOrOnItsOwnColumnChangesNothing() {
    openBoard();
    const int writes = session().faults->count(vessa::FaultFileSystem::Operation::Write);
    QQuickItem* title = findInWindow(root(), QStringLiteral("topBarTitle"));
    drag(cardOf(kOil), centreOf(title));
    QTRY_COMPARE(opacityOf(kOil), 1.0);
    QVERIFY(!findInWindow(root(), QStringLiteral("floatingCard"))->isVisible());

    drag(cardOf(kOil), emptyPlaceIn(0));
    QTRY_COMPARE(opacityOf(kOil), 1.0);
    QTest::qWait(200);
    QCOMPARE(columnOf(kOil), 0);
    QCOMPARE(shownMessage(root()), QString());
    QCOMPARE(session().faults->count(vessa::FaultFileSystem::Operation::Write), writes);
    // A held press is no tap: the task dialog has not opened.
    QVERIFY(!popupVisible("taskDialog"));
  }

  void contextMenuMoves() {
    openBoard();
    QQuickItem* card = cardOf(kOil);
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, centreOf(card));
    QTRY_VERIFY(popupOpen("moveMenu"));
    QVERIFY(!findInWindow(root(), QStringLiteral("moveTo0"))->isEnabled());  // its own column
    picture("kanban-menu");
    QVERIFY(click("moveTo1"));
    QTRY_COMPARE(shownMessage(root()),
                 QStringLiteral("Tâche \"Vérifier l'huile de la presse\" déplacée vers En cours"));
    QTRY_COMPARE(columnOf(kOil), 1);
    QCOMPARE(titlesIn(1), storedTitlesIn(KanbanStatus::inProgress));
    QTRY_VERIFY(!popupVisible("moveMenu"));

    // From the keyboard: the menu key on the focused card, then the first
    // entry chosen with the arrows.
    QQuickItem* moved = cardOf(kOil);
    moved->parentItem()->forceActiveFocus();
    QCOMPARE(moved->parentItem()->property("title").toString(), kOil);
    QTest::keyClick(window(), Qt::Key_Menu);
    QTRY_VERIFY(popupOpen("moveMenu"));
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(columnOf(kOil), 0);
  }

  void addEditAndDeleteThroughTheDialogs() {
    openBoard();
    QVERIFY(click("addButton"));
    QTRY_VERIFY(popupOpen("taskDialog"));
    QCOMPARE(popup("taskDialog")->property("title").toString(), QStringLiteral("Ajouter une tâche"));
    QCOMPARE(findInWindow(root(), QStringLiteral("dueText"))->property("text").toString(),
             QStringLiteral("Date de fin (non définie)"));
    QVERIFY(!shown("taskDeleteButton"));

    // Refused without title and date; the dialog stays.
    QVERIFY(click("taskSaveButton"));
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Veuillez remplir le titre et la date de fin."));
    QVERIFY(popupOpen("taskDialog"));

    clickItem(window(), findInWindow(root(), QStringLiteral("titleField"))->property("input").value<QQuickItem*>());
    typeText(window(), QStringLiteral("Graisser le tour"));
    QVERIFY(click("dueRow"));
    QTRY_VERIFY(popupOpen("datePicker"));
    QVERIFY(click("okButton"));
    QTRY_VERIFY(!popupVisible("datePicker"));
    QCOMPARE(findInWindow(root(), QStringLiteral("dueText"))->property("text").toString(),
             QStringLiteral("Date de fin: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    QVERIFY(click("colorButton"));
    QTRY_VERIFY(popupOpen("colorChooser"));
    QVERIFY(findInWindow(root(), QStringLiteral("colorChoice0"))->property("chosen").toBool());
    QVERIFY(click("colorChoice2"));
    QTRY_VERIFY(!popupVisible("colorChooser"));
    QCOMPARE(findInWindow(root(), QStringLiteral("colorButton"))->property("color").value<QColor>().rgba(),
             0xFFFF5252u);
    picture("kanban-dialog-filled");

    QVERIFY(click("taskSaveButton"));
    QTRY_VERIFY(!popupVisible("taskDialog"));
    QTRY_COMPARE(columnOf(QStringLiteral("Graisser le tour")), 0);
    QCOMPARE(titlesIn(0), storedTitlesIn(KanbanStatus::todo));

    // Open it by a tap; delete, answered "Annuler": both dialogs close and
    // the task stays.
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Graisser le tour")));
    QTRY_VERIFY(popupOpen("taskDialog"));
    QCOMPARE(popup("taskDialog")->property("title").toString(), QStringLiteral("Modifier la tâche"));
    QVERIFY(click("taskDeleteButton"));
    QTRY_VERIFY(popupOpen("confirmDelete"));
    QCOMPARE(findInWindow(root(), QStringLiteral("dialogMessage"))->property("text").toString(),
             QStringLiteral("Êtes-vous sûr de vouloir supprimer la tâche \"Graisser le tour\" ?"));
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!popupVisible("confirmDelete"));
    QTRY_VERIFY(!popupVisible("taskDialog"));
    QTest::qWait(100);
    QCOMPARE(columnOf(QStringLiteral("Graisser le tour")), 0);

    // Then confirmed: the card goes.
    clickItem(window(), cardOf(QStringLiteral("Graisser le tour")));
    QTRY_VERIFY(popupOpen("taskDialog"));
    QVERIFY(click("taskDeleteButton"));
    QTRY_VERIFY(popupOpen("confirmDelete"));
    QVERIFY(click("confirmButton"));
    QTRY_VERIFY(!popupVisible("taskDialog"));
    QTRY_COMPARE(columnOf(QStringLiteral("Graisser le tour")), -1);
    QCOMPARE(service()->kanbanTasks().size(), size_t(5));
  }

  // The dialog from the keyboard: Tab goes round the fields and buttons in
  // reading order, Enter in the title saves, Escape closes writing nothing.
  void taskDialogFromTheKeyboard() {
    openBoard();
    QVERIFY(click("addButton"));
    QTRY_VERIFY(popupOpen("taskDialog"));
    auto input = [this](const char* name) {
      return findInWindow(root(), QString::fromLatin1(name))->property("input").value<QQuickItem*>();
    };
    QQuickItem* title = input("titleField");
    QTRY_VERIFY(title->hasActiveFocus());
    typeText(window(), QStringLiteral("Au clavier"));
    const QList<QQuickItem*> order{
        itemNamed(findInWindow(root(), QStringLiteral("descriptionField")), QStringLiteral("input")),
        findInWindow(root(), QStringLiteral("dueRow")),
        findInWindow(root(), QStringLiteral("colorButton")),
        findInWindow(root(), QStringLiteral("taskCancelButton")),
        findInWindow(root(), QStringLiteral("taskSaveButton")), title};
    for (QQuickItem* next : order) {
      QVERIFY(next);
      QTest::keyClick(window(), Qt::Key_Tab);
      QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
    }
    // No date yet: Enter is refused with the message, the dialog stays.
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Veuillez remplir le titre et la date de fin."));
    QVERIFY(popupOpen("taskDialog"));

    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!popupVisible("taskDialog"));
    QTest::qWait(100);
    QCOMPARE(service()->kanbanTasks().size(), size_t(5));
    QCOMPARE(columnOf(QStringLiteral("Au clavier")), -1);
  }

  // A move the disk refuses: the user is told and the card is back where
  // the file keeps it.
  void refusedMoveShowsTheCardBack() {
    openBoard();
    failEverySync();
    drag(cardOf(kOil), emptyPlaceIn(2));
    QTRY_VERIFY2(shownMessage(root()).startsWith(QStringLiteral("Le déplacement n'a pas été enregistré")),
                 qPrintable(shownMessage(root())));
    QTRY_COMPARE(columnOf(kOil), 0);
    QCOMPARE(titlesIn(2), QStringList{kOven});
    QCOMPARE(titlesIn(0), storedTitlesIn(KanbanStatus::todo));
    QTRY_COMPARE(opacityOf(kOil), 1.0);
  }

  // The board can stay open while a restore runs: a move is refused with the
  // message of data not open, whether the restore still prepares its files
  // or has closed the boxes, and the card stays where the file keeps it.
  void moveRefusedDuringARestore_data() {
    QTest::addColumn<bool>("closed");
    QTest::newRow("restore under way") << false;
    QTest::newRow("boxes closed") << true;
  }
  void moveRefusedDuringARestore() {
    QFETCH(bool, closed);
    openBoard();
    service()->holdWrites(true);
    if (closed) screens_test::await(service()->closeBoxes());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    QQuickItem* card = cardOf(kOil);
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, centreOf(card));
    QTRY_VERIFY(popupOpen("moveMenu"));
    QVERIFY(click("moveTo2"));
    QTRY_COMPARE(shownMessage(root()),
                 QStringLiteral("Le déplacement n'a pas été enregistré : les données ne sont pas "
                                "ouvertes en ce moment (démarrage ou restauration en cours) ; "
                                "réessayez dans un instant."));
    QTRY_COMPARE(columnOf(kOil), 0);
    QCOMPARE(titlesIn(2), QStringList{kOven});
    picture(closed ? "kanban-move-refused-closed" : "kanban-move-refused-during-restore");

    if (closed) screens_test::await(service()->reopenBoxes());
    service()->holdWrites(false);
    QTRY_COMPARE(columnOf(kOil), 0);
    QCOMPARE(titlesIn(0), storedTitlesIn(KanbanStatus::todo));
    QVERIFY(storedTitlesIn(KanbanStatus::todo).contains(kOil));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestKanbanFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_kanban_flow.moc"
