// The kanban board's columns and moves: which tasks each column lists and in
// what order, what a card shows, the move rules and their message, row-level
// changes that still end right after a burst, and a move the disk refuses.

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "kanban_board.h"
#include "kanban_test_support.h"
#include "message_queue.h"

using namespace equipements_test;
using namespace kanban_test;

namespace {

// "id" for every row of a column, in order.
QStringList idsOf(const KanbanColumnModel* column) { return column->taskIds(); }

// The position in the outer list equals the integer value of the status, 0 to do, 1 in progress
// and 2 done, so an expected list can be read against the target that moveTask takes.
QList<QStringList> columnsOf(const KanbanBoard& board) {
  return {idsOf(board.todo()), idsOf(board.inProgress()), idsOf(board.done())};
}

// The structural signals of a model, as text.
struct SignalLog : QObject {
  // Passing this as the context object ends the connections with the log. Create the log after
  // setService, or the rows of the first fill are recorded along with the change under test.
  explicit SignalLog(QAbstractItemModel* model) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] { texts << "reset"; });
    // Both numbers are inclusive, as in Qt's own signal: one new row at the top reads "inserted
    // 0-0", and two rows from 1 on read "inserted 1-2".
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int a, int b) {
      texts << QStringLiteral("inserted %1-%2").arg(a).arg(b);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int a, int b) {
      texts << QStringLiteral("removed %1-%2").arg(a).arg(b);
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
              // The row range is kept and the roles are dropped, so a test that cares which value
              // changed has to read it from the model.
              texts << QStringLiteral("changed %1-%2").arg(a.row()).arg(b.row());
            });
  }
  QStringList texts;
};

// Every column under the model tester, for the length of a test.
struct Testers {
  // Tests attach the testers before setService, so the first fill is checked as well as later
  // changes. QtTest mode turns an inconsistent signal or index into a failure of the running test.
  explicit Testers(KanbanBoard& board) {
    for (QObject* column : board.columns())
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          qobject_cast<QAbstractItemModel*>(column),
          QAbstractItemModelTester::FailureReportingMode::QtTest));
  }
  // Held by pointer because a QObject can be neither copied nor moved. Tests declare the testers
  // after the board, so they are destroyed before the models they watch.
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

}  // namespace

// Each test builds its own register and board, so no state passes from one to the next. The usual
// order is to store the tasks, attach the board with setService, act, drain the events and then
// compare the columns; comparing before draining can show the columns as they were before the
// change.
class TestKanbanBoard : public QObject {
  Q_OBJECT

 private slots:
  void columnsListTheirTasksInKeyOrder_data() {
    // Each entry reads "id:status", the short form that tasksFrom turns into tasks; the other
    // three columns hold bare ids.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("todo");
    QTest::addColumn<QStringList>("inProgress");
    QTest::addColumn<QStringList>("done");
    QTest::newRow("empty box") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("one per column")
        << QStringList{"b:done", "a:todo", "c:inProgress"} << QStringList{"a"} << QStringList{"c"}
        << QStringList{"b"};
    // Stored in reverse: the key order wins, not the order of writing.
    QTest::newRow("key order, not write order")
        << QStringList{"t9:todo", "t5:done", "t3:todo", "t1:todo", "t0:done"}
        << QStringList{"t1", "t3", "t9"} << QStringList{} << QStringList{"t0", "t5"};
    // Two columns stay empty while the third is sorted: z is written before y, yet y is listed
    // first.
    QTest::newRow("all in progress") << QStringList{"z:inProgress", "y:inProgress"} << QStringList{}
                                     << QStringList{"y", "z"} << QStringList{};
  }
  void columnsListTheirTasksInKeyOrder() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, todo);
    QFETCH(QStringList, inProgress);
    QFETCH(QStringList, done);
    Register reg;
    reg.start();
    // The tasks are in the box before the board exists, so the columns must get them from
    // setService and not from change events.
    setTasks(*reg.service, tasksFrom(stored));
    KanbanBoard board;
    Testers testers(board);
    board.setService(reg.service.get());
    // No events are drained first, so this also requires setService to fill the columns before it
    // returns.
    QCOMPARE(columnsOf(board), (QList<QStringList>{todo, inProgress, done}));
    QCOMPARE(board.todo()->empty(), todo.isEmpty());
    QCOMPARE(board.done()->count(), done.size());
  }

  void columnsHaveTheirTitlesAndEmptyTexts() {
    // No service is attached here: titles and empty texts must be available, and the columns
    // empty, before setService is called.
    KanbanBoard board;
    QStringList titles;
    QStringList empties;
    for (QObject* c : board.columns()) {
      auto* column = qobject_cast<KanbanColumnModel*>(c);
      titles << column->title();
      empties << column->emptyText();
      QVERIFY(column->empty());
    }
    QCOMPARE(titles, (QStringList{"À faire", "En cours", "Terminé"}));
    QCOMPARE(empties, (QStringList{"Aucune tâche à faire", "Aucune tâche en cours",
                                   "Aucune tâche terminée"}));
  }

  // What a card shows: the due date as dd/MM/yyyy, the colour opaque, an
  // empty description kept empty.
  void cardRoles() {
    Register reg;
    reg.start();
    // The values are picked to show conversions: 23:30 must not push the due text to another day,
    // and the alpha of 0x80 must come out as 0xFF with the red, green and blue parts unchanged.
    auto task = std::make_shared<KanbanTask>(QStringLiteral("k1"), QStringLiteral("Graisser"),
                                             QString(), QDateTime(QDate(2026, 1, 9), QTime(23, 30)),
                                             KanbanStatus::todo, 0x80FF5252u);
    setTasks(*reg.service, {task});
    KanbanBoard board;
    board.setService(reg.service.get());
    const QModelIndex row = board.todo()->index(0);
    QCOMPARE(row.data(KanbanColumnModel::TaskIdRole).toString(), QStringLiteral("k1"));
    QCOMPARE(row.data(KanbanColumnModel::TitleRole).toString(), QStringLiteral("Graisser"));
    QCOMPARE(row.data(KanbanColumnModel::DescriptionRole).toString(), QString());
    QCOMPARE(row.data(KanbanColumnModel::DueTextRole).toString(), QStringLiteral("Échéance: 09/01/2026"));
    QCOMPARE(row.data(KanbanColumnModel::ColorRole).value<QColor>().rgba(), 0xFFFF5252u);
  }

  void moveTask_data() {
    QTest::addColumn<QString>("id");
    // The target is a plain int so that rows can pass values outside the enum, such as 3 and -1.
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<QStringList>>("columns");
    // The start is a and c to do, d in progress, b done. Moving c leaves a alone in the first
    // column and puts c after b in the last.
    QTest::newRow("to do -> done, in key order")
        << "c" << 2 << true << QStringLiteral("Tâche \"Tâche c\" déplacée vers Terminé")
        << QList<QStringList>{{"a"}, {"d"}, {"b", "c"}};
    QTest::newRow("to do -> in progress")
        << "a" << 1 << true << QStringLiteral("Tâche \"Tâche a\" déplacée vers En cours")
        << QList<QStringList>{{"c"}, {"a", "d"}, {"b"}};
    // Here the moved task lands between two others, a and c, which an append or a prepend would
    // get wrong, and its old column ends empty.
    QTest::newRow("done -> to do")
        << "b" << 0 << true << QStringLiteral("Tâche \"Tâche b\" déplacée vers À faire")
        << QList<QStringList>{{"a", "b", "c"}, {"d"}, {}};
    QTest::newRow("same column") << "d" << 1 << false << QString()
                                 << QList<QStringList>{{"a", "c"}, {"d"}, {"b"}};
    QTest::newRow("unknown task") << "zz" << 2 << false << QString()
                                  << QList<QStringList>{{"a", "c"}, {"d"}, {"b"}};
    // Valid targets run from 0 to 2, so 3 is the first value above the range and -1 in the next
    // row the first below it. Both must be refused without a message.
    QTest::newRow("status past the last") << "a" << 3 << false << QString()
                                          << QList<QStringList>{{"a", "c"}, {"d"}, {"b"}};
    QTest::newRow("negative status") << "a" << -1 << false << QString()
                                     << QList<QStringList>{{"a", "c"}, {"d"}, {"b"}};
  }
  void moveTask() {
    QFETCH(QString, id);
    QFETCH(int, target);
    QFETCH(bool, moves);
    QFETCH(QString, message);
    QFETCH(QList<QStringList>, columns);
    // No fault is armed in this test; the file system serves as a counter of writes.
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "c:todo", "b:done", "d:inProgress"}));
    MessageQueue messages;
    KanbanBoard board;
    Testers testers(board);
    board.setService(reg.service.get());
    board.setMessages(&messages);

    // Taken after the tasks are stored and the board is attached, so that a difference later can
    // come from the move alone.
    const int writesBefore = faults->count(vessa::FaultFileSystem::Operation::Write);
    QCOMPARE(board.moveTask(id, target), moves);
    // Read before the events are drained: the message must be queued by the time moveTask returns.
    // A refused move leaves the queue empty, which reads as an empty string.
    QCOMPARE(messages.current(), message);
    drainEvents();
    QCOMPARE(columnsOf(board), columns);
    if (moves) {
      // Reached by accepted moves alone, whose targets are 0 to 2, so the cast names a real
      // status.
      QCOMPARE(stored(*reg.service, id)->status, KanbanStatus(target));
    } else {
      // Compared after draining, so a write that was merely put off would be counted too.
      QCOMPARE(faults->count(vessa::FaultFileSystem::Operation::Write), writesBefore);
    }
  }

  // A move is one removal and one insertion, so a view animates one card.
  void moveChangesOneRowInEachColumn() {
    Register reg;
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:todo", "c:todo", "d:done", "f:done"}));
    KanbanBoard board;
    board.setService(reg.service.get());
    // The logs start after the first fill, so each holds just what the move causes.
    SignalLog todo(board.todo());
    SignalLog inProgress(board.inProgress());
    SignalLog done(board.done());
    QVERIFY(board.moveTask(QStringLiteral("b"), 2));
    drainEvents();
    // In a, b, c the moved task is row 1. In the done column b sorts before d and f, so it enters
    // at row 0. A reset, or an extra signal, would make the lists differ.
    QCOMPARE(todo.texts, QStringList{"removed 1-1"});
    QCOMPARE(done.texts, QStringList{"inserted 0-0"});
    QCOMPARE(inProgress.texts, QStringList{});
  }

  // Edits in place and writes made past the board reach the columns by the
  // box's events alone.
  void followsTheBoxWithoutTheBoard() {
    Register reg;
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:inProgress"}));
    KanbanBoard board;
    board.setService(reg.service.get());
    SignalLog todo(board.todo());

    // A new object under the same key and with the same status: the row must be updated where it
    // is, with one change signal and no removal or insertion.
    auto renamed = tasksFrom({"a:todo"}).front();
    renamed->title = QStringLiteral("Renommée");
    await(reg.service->addOrUpdateKanbanTask(renamed));
    drainEvents();
    QCOMPARE(todo.texts, QStringList{"changed 0-0"});
    QCOMPARE(board.todo()->index(0).data(KanbanColumnModel::TitleRole).toString(),
             QStringLiteral("Renommée"));

    // The deletion and the status change are drained together. The to do column loses a, while in
    // progress loses b and gains a.
    await(reg.service->deleteKanbanTask(QStringLiteral("b")));
    await(reg.service->updateKanbanTaskStatus(QStringLiteral("a"), KanbanStatus::inProgress));
    drainEvents();
    QCOMPARE(columnsOf(board), (QList<QStringList>{{}, {"a"}, {}}));
  }

  // Bursts: a batch that moves, adds and removes many tasks at once, and a
  // restart of the demo data, end with the columns the box holds.
  void burstsEndRight() {
    Register reg;
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:todo", "c:inProgress", "d:done", "e:done"}));
    KanbanBoard board;
    Testers testers(board);
    board.setService(reg.service.get());

    // The batch is written straight to the box, past both the board and the service's task
    // methods, so the columns have nothing but the box's events to go by.
    auto& box = *reg.service->kanbanTasksBox();
    // From a, b to do, c in progress and d, e done, the deletions take b and c. Then e and a
    // change places, 0 and f are new, and d is left alone, which gives e, f / 0 / a, d.
    auto batch = tasksFrom({"e:todo", "a:done", "0:inProgress", "f:todo"});
    std::vector<std::pair<vessa::Key, std::shared_ptr<KanbanTask>>> entries;
    // The key must be the task's own id, since the columns are compared by id but ordered by key.
    for (const auto& t : batch) entries.emplace_back(vessa::Key(t->id.toStdString()), t);
    await(box.deleteAll({vessa::Key("b"), vessa::Key("c")}));
    await(box.putAll(std::move(entries)));
    drainEvents();
    QCOMPARE(columnsOf(board), (QList<QStringList>{{"e", "f"}, {"0"}, {"a", "d"}}));

    // The demo data again, as on a first start: five tasks, 2 / 2 / 1.
    await(box.deleteAll(box.keys()));
    // The box is emptied before the restart because the demo data is put in when the service
    // starts on an empty box. The box reference belongs to the earlier start and is not used after
    // this.
    await(reg.service->close());
    reg.start();
    // Detaching and attaching again makes the columns fill from the restarted service instead of
    // keeping rows from before the close.
    board.setService(nullptr);
    board.setService(reg.service.get());
    drainEvents();
    QCOMPARE(board.todo()->count() + board.inProgress()->count() + board.done()->count(), 5);
    QCOMPARE(board.todo()->count(), 2);
    QCOMPARE(board.inProgress()->count(), 2);
    QCOMPARE(board.done()->count(), 1);
    for (QObject* c : board.columns()) {
      auto* column = qobject_cast<KanbanColumnModel*>(c);
      QStringList expected;
      // The demo ids are not written into the test: the expected list is picked from the service's
      // tasks by status, and relies on kanbanTasks() listing them in key order.
      for (const auto& t : reg.service->kanbanTasks())
        if (int(t->status) == column->status()) expected << t->id;
      QCOMPARE(column->taskIds(), expected);
    }
  }

  // A move whose write fails: the box and the file agree on the old column,
  // the card shows back there and the user reads that the move was lost.
  void refusedMoveGoesBack_data() {
    // The enum travels as an int, which QFETCH handles without a registered metatype, and is cast
    // back when the fault is armed.
    QTest::addColumn<int>("operation");
    QTest::newRow("write refused") << int(vessa::FaultFileSystem::Operation::Write);
    QTest::newRow("sync refused") << int(vessa::FaultFileSystem::Operation::Sync);
  }
  void refusedMoveGoesBack() {
    QFETCH(int, operation);
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:todo", "c:done"}));
    MessageQueue messages;
    KanbanBoard board;
    Testers testers(board);
    board.setService(reg.service.get());
    board.setMessages(&messages);
    QSignalSpy failed(&board, &KanbanBoard::moveFailed);

    // Armed after the setup, so storing the three tasks succeeds and the first matching operation
    // of the move is the one that fails. Being persistent, the fault lasts until clearFaults.
    faults->failNth(vessa::FaultFileSystem::Operation(operation), 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // Must be registered before the move. QtTest also fails the test if the announced warning does
    // not appear, so this checks that the failure is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    // True means that the move was accepted, not that it reached the disk; the refusal comes later
    // through moveFailed.
    QVERIFY(board.moveTask(QStringLiteral("a"), 2));
    // The wait runs the event loop, which the late failure needs in order to arrive.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("a"));
    // The failure replaces the move's message instead of waiting behind it.
    QVERIFY2(messages.current().startsWith(KanbanBoard::moveFailedText().chopped(1)),
             qPrintable(messages.current()));
    QCOMPARE(messages.waiting(), 0);
    drainEvents();
    // Back in the first column, a stands before b again, at its place in key order, and c is alone
    // in done.
    QCOMPARE(columnsOf(board), (QList<QStringList>{{"a", "b"}, {}, {"c"}}));
    QCOMPARE(stored(*reg.service, QStringLiteral("a"))->status, KanbanStatus::todo);

    // The file says the same after a restart.
    faults->clearFaults();
    // Closing and starting again makes the next check read what was stored, not what memory still
    // holds. The faults are cleared first so that the restart can use the disk.
    await(reg.service->close());
    reg.start();
    QCOMPARE(stored(*reg.service, QStringLiteral("a"))->status, KanbanStatus::todo);
  }
};

// Supplies main with an application object, whose event loop the QTRY macros and the late events
// depend on.
QTEST_MAIN(TestKanbanBoard)
#include "tst_kanban_board.moc"
