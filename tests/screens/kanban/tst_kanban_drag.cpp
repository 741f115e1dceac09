// The kanban board's gestures without a window: what a drop means after the
// copy has crossed the columns, the copy of the card carried, a carried card
// that another writer takes away, and the context menu's moves.

#include <QSignalSpy>
#include <QTest>

#include "kanban_board.h"
#include "kanban_drag.h"
#include "kanban_test_support.h"
#include "message_queue.h"

using namespace equipements_test;
using namespace kanban_test;

namespace {

QList<QStringList> columnsOf(const KanbanBoard& board) {
  return {board.todo()->taskIds(), board.inProgress()->taskIds(), board.done()->taskIds()};
}

const QList<QStringList> kUnmoved{{"a", "c"}, {"d"}, {"b"}};

// A board over a, c to do; d in progress; b done.
struct Board {
  Board() : faults(std::make_shared<vessa::FaultFileSystem>()), reg(faults) {
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "c:todo", "b:done", "d:inProgress"}));
    board.setService(reg.service.get());
    board.setMessages(&messages);
    drag.setBoard(&board);
  }
  int writes() const { return faults->count(vessa::FaultFileSystem::Operation::Write); }

  std::shared_ptr<vessa::FaultFileSystem> faults;
  Register reg;
  MessageQueue messages;
  KanbanBoard board;
  KanbanDrag drag;
};

}  // namespace

class TestKanbanDrag : public QObject {
  Q_OBJECT

 private slots:
  // "a" (to do) lifted, then the copy enters and leaves columns ("enter 2",
  // "leave 2") or the gesture is cancelled, then the press is released.
  void dropMeans_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("target");  // dropTarget before the release, and what the drop means
    QTest::addColumn<QList<QStringList>>("columns");
    QTest::addColumn<QString>("message");
    QTest::newRow("on another column") << QStringList{"enter 2"} << 2
                                       << QList<QStringList>{{"c"}, {"d"}, {"a", "b"}}
                                       << QStringLiteral("Tâche \"Tâche a\" déplacée vers Terminé");
    QTest::newRow("crossed the middle one") << QStringList{"enter 1", "leave 1", "enter 2"} << 2
                                            << QList<QStringList>{{"c"}, {"d"}, {"a", "b"}}
                                            << QStringLiteral("Tâche \"Tâche a\" déplacée vers Terminé");
    QTest::newRow("left the last one late") << QStringList{"enter 2", "enter 1", "leave 2"} << 1
                                            << QList<QStringList>{{"c"}, {"a", "d"}, {"b"}}
                                            << QStringLiteral("Tâche \"Tâche a\" déplacée vers En cours");
    QTest::newRow("back on its own column") << QStringList{"enter 2", "leave 2", "enter 0"} << -1
                                            << kUnmoved << QString();
    QTest::newRow("outside any column") << QStringList{"enter 1", "leave 1"} << -1 << kUnmoved
                                        << QString();
    QTest::newRow("never over a column") << QStringList{} << -1 << kUnmoved << QString();
    QTest::newRow("cancelled over another column") << QStringList{"enter 2", "cancel"} << -1
                                                   << kUnmoved << QString();
  }
  void dropMeans() {
    QFETCH(QStringList, steps);
    QFETCH(int, target);
    QFETCH(QList<QStringList>, columns);
    QFETCH(QString, message);
    Board b;
    const int writesBefore = b.writes();
    QVERIFY(b.drag.lift(QStringLiteral("a"), QPointF(10, 20)));
    for (const QString& step : steps) {
      const int status = step.section(u' ', 1).toInt();
      if (step.startsWith(QStringLiteral("enter"))) b.drag.enterColumn(status);
      else if (step.startsWith(QStringLiteral("leave"))) b.drag.leaveColumn(status);
      else b.drag.cancel();
    }
    QCOMPARE(b.drag.dropTarget(), target);
    QCOMPARE(b.drag.drop(), target);
    QVERIFY(!b.drag.dragging());
    // The move starts once the release has been handled.
    QCOMPARE(stored(*b.reg.service, QStringLiteral("a"))->status, KanbanStatus::todo);
    QCOMPARE(b.messages.current(), QString());
    drainEvents();
    QCOMPARE(columnsOf(b.board), columns);
    QCOMPARE(b.messages.current(), message);
    if (target < 0) QCOMPARE(b.writes(), writesBefore);
  }

  // The copy shows the card as its column does, in the task's colour at
  // alpha 204; it follows the pointer; nothing is left of it after the drop.
  void liftedCardIsCopiedFromItsColumn() {
    Board b;
    auto task = std::make_shared<KanbanTask>(QStringLiteral("k"), QStringLiteral("Graisser"),
                                             QStringLiteral("Le tour"),
                                             QDateTime(QDate(2026, 1, 9), QTime(8, 0)),
                                             KanbanStatus::inProgress, 0x80FF5252u);
    await(b.reg.service->addOrUpdateKanbanTask(task));
    drainEvents();
    QSignalSpy state(&b.drag, &KanbanDrag::stateChanged);
    QVERIFY(!b.drag.lift(QStringLiteral("unknown"), QPointF()));
    QCOMPARE(b.drag.state(), KanbanDrag::Idle);
    QCOMPARE(state.size(), 0);

    QVERIFY(b.drag.lift(QStringLiteral("k"), QPointF(30, 40)));
    QCOMPARE(b.drag.state(), KanbanDrag::Dragging);
    QCOMPARE(b.drag.taskId(), QStringLiteral("k"));
    QCOMPARE(b.drag.status(), 1);
    QCOMPARE(b.drag.title(), QStringLiteral("Graisser"));
    QCOMPARE(b.drag.description(), QStringLiteral("Le tour"));
    QCOMPARE(b.drag.dueText(), QStringLiteral("Échéance: 09/01/2026"));
    QCOMPARE(b.drag.floatingColor().rgba(), 0xCCFF5252u);
    QCOMPARE(b.drag.point(), QPointF(30, 40));
    b.drag.moveTo(QPointF(300, 45));
    QCOMPARE(b.drag.point(), QPointF(300, 45));

    QCOMPARE(b.drag.drop(), -1);
    QCOMPARE(b.drag.taskId(), QString());
    QCOMPARE(b.drag.title(), QString());
    QCOMPARE(b.drag.status(), -1);
    QCOMPARE(b.drag.floatingColor().alpha(), 0);
    // A release without a card lifted means nothing.
    QCOMPARE(b.drag.drop(), -1);
  }

  // A card carried that another writer moves or deletes cannot be dropped:
  // the gesture ends. An edit in place keeps it.
  void carriedCardTakenAway_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stillCarried");
    QTest::newRow("deleted") << "delete" << false;
    QTest::newRow("moved") << "move" << false;
    QTest::newRow("renamed") << "rename" << true;
  }
  void carriedCardTakenAway() {
    QFETCH(QString, change);
    QFETCH(bool, stillCarried);
    Board b;
    QVERIFY(b.drag.lift(QStringLiteral("c"), QPointF()));
    b.drag.enterColumn(2);
    VessaService& service = *b.reg.service;
    if (change == QLatin1String("delete")) {
      await(service.deleteKanbanTask(QStringLiteral("c")));
    } else if (change == QLatin1String("move")) {
      await(service.updateKanbanTaskStatus(QStringLiteral("c"), KanbanStatus::done));
    } else {
      auto renamed = tasksFrom({"c:todo"}).front();
      renamed->title = QStringLiteral("Renommée");
      await(service.addOrUpdateKanbanTask(renamed));
    }
    drainEvents();
    QCOMPARE(b.drag.dragging(), stillCarried);
    QCOMPARE(b.drag.dropTarget(), stillCarried ? 2 : -1);
  }

  // The context menu moves its card to the column chosen, never to its own.
  void contextMenu_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QList<QStringList>>("columns");
    QTest::newRow("to another column") << "d" << 0 << true
                                       << QList<QStringList>{{"a", "c", "d"}, {}, {"b"}};
    QTest::newRow("its own column") << "d" << 1 << false << kUnmoved;
    QTest::newRow("a task no column shows") << "zz" << 0 << false << kUnmoved;
  }
  void contextMenu() {
    QFETCH(QString, card);
    QFETCH(int, chosen);
    QFETCH(bool, moves);
    QFETCH(QList<QStringList>, columns);
    Board b;
    const bool known = b.drag.openMenu(card);
    QCOMPARE(known, card != QLatin1String("zz"));
    QCOMPARE(b.drag.menuTaskId(), known ? card : QString());
    QCOMPARE(b.drag.menuStatus(), known ? 1 : -1);
    QCOMPARE(b.drag.chooseMenu(chosen), moves);
    b.drag.closeMenu();
    QCOMPARE(b.drag.state(), KanbanDrag::Idle);
    QCOMPARE(b.drag.menuTaskId(), QString());
    drainEvents();
    QCOMPARE(columnsOf(b.board), columns);
    // Closed, the menu moves nothing.
    QVERIFY(!b.drag.chooseMenu(2));
  }

  // A press held while the menu closes: the new gesture wins, and the
  // menu's closing leaves it alone.
  void liftWhileTheMenuCloses() {
    Board b;
    QVERIFY(b.drag.openMenu(QStringLiteral("d")));
    QVERIFY(b.drag.lift(QStringLiteral("a"), QPointF()));
    b.drag.closeMenu();
    QVERIFY(b.drag.dragging());
    QCOMPARE(b.drag.taskId(), QStringLiteral("a"));
    QCOMPARE(b.drag.menuStatus(), -1);
  }
};

QTEST_MAIN(TestKanbanDrag)
#include "tst_kanban_drag.moc"
