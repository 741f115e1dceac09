// The kanban board's keyboard without a window: where each key takes the
// current card, what Enter and the menu key ask for, and the focus that
// follows a card moved with Ctrl+Left/Right (back again when the disk
// refuses the move).

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "kanban_board.h"
#include "kanban_cursor.h"
#include "kanban_test_support.h"
#include "message_queue.h"

using namespace equipements_test;
using namespace kanban_test;

namespace {

// A board over a to e to do, nothing in progress, g and h done.
struct Board {
  // Takes "id:status" lines. The register starts first because setTasks writes through its
  // service, and the box is full before the board is given that service. The recording connections
  // come last, so told holds nothing emitted directly during set-up. With the default list, column
  // 0 has rows 0 to 4 (a to e), column 1 is empty and column 2 has rows 0 and 1 (g, h).
  explicit Board(const QStringList& tasks = {"a:todo", "b:todo", "c:todo", "d:todo", "e:todo",
                                             "g:done", "h:done"})
      : faults(std::make_shared<vessa::FaultFileSystem>()), reg(faults) {
    reg.start();
    setTasks(*reg.service, tasksFrom(tasks));
    board.setService(reg.service.get());
    board.setMessages(&messages);
    cursor.setBoard(&board);
    // The three lambdas write into one list, so told keeps the order of requests across signals.
    // They capture this, so a Board must stay where it was built.
    QObject::connect(&cursor, &KanbanCursor::focusRequested,
            [this](int status, int row) { told << QStringLiteral("focus %1:%2").arg(status).arg(row); });
    QObject::connect(&cursor, &KanbanCursor::openRequested,
            [this](const QString& id) { told << QStringLiteral("open ") + id; });
    QObject::connect(&cursor, &KanbanCursor::menuRequested,
            [this](int status, int row) { told << QStringLiteral("menu %1:%2").arg(status).arg(row); });
  }

  // Declaration order matters: faults must exist before reg is built on it, and destruction runs
  // backwards, so cursor goes before the board it points to, and board before the messages and the
  // service it uses.
  std::shared_ptr<vessa::FaultFileSystem> faults;
  Register reg;
  MessageQueue messages;
  KanbanBoard board;
  KanbanCursor cursor;
  QStringList told;
};

}  // namespace

// Qt Test runs a slot once per row of its _data partner. Every run builds its own Board, so no row
// sees the moves of another.
class TestKanbanCursor : public QObject {
  Q_OBJECT

 private slots:
  void keys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("current");  // after the key
    const int none = Qt::NoModifier;
    QTest::newRow("Down") << "a" << int(Qt::Key_Down) << none << true << QStringList{"focus 0:1"} << "b";
    // At either end of a column the key still counts as handled and the focus is asked for again
    // on the same card.
    QTest::newRow("Up at the top stays") << "a" << int(Qt::Key_Up) << none << true
                                         << QStringList{"focus 0:0"} << "a";
    QTest::newRow("Down at the bottom stays") << "e" << int(Qt::Key_Down) << none << true
                                              << QStringList{"focus 0:4"} << "e";
    // The page size is the 3 that keys() passes to handleKey: row 0 + 3 = row 3, which is d.
    QTest::newRow("Page Down, a screenful of 3") << "a" << int(Qt::Key_PageDown) << none << true
                                                 << QStringList{"focus 0:3"} << "d";
    // Row 2 + 3 = 5 is past the end, so it is held to the last row, 4.
    QTest::newRow("Page Down stops at the last") << "c" << int(Qt::Key_PageDown) << none << true
                                                 << QStringList{"focus 0:4"} << "e";
    QTest::newRow("Page Up") << "e" << int(Qt::Key_PageUp) << none << true << QStringList{"focus 0:1"}
                             << "b";
    QTest::newRow("Home") << "d" << int(Qt::Key_Home) << none << true << QStringList{"focus 0:0"} << "a";
    QTest::newRow("End") << "b" << int(Qt::Key_End) << none << true << QStringList{"focus 0:4"} << "e";
    // The keypad modifier is disregarded, unlike Shift further down, which makes the same key
    // unhandled.
    QTest::newRow("keypad Down") << "a" << int(Qt::Key_Down) << int(Qt::KeypadModifier) << true
                                 << QStringList{"focus 0:1"} << "b";
    // Column 1 has no card to land on and is skipped. Row 3 does not exist in column 2, so the
    // last row there, 1, is taken.
    QTest::newRow("Right over the empty column, nearest row") << "d" << int(Qt::Key_Right) << none
                                                              << true << QStringList{"focus 2:1"} << "h";
    QTest::newRow("Right, same row") << "a" << int(Qt::Key_Right) << none << true
                                     << QStringList{"focus 2:0"} << "g";
    // The row is carried over from h (row 1), so the way back ends on b; the cursor does not
    // remember the row an earlier Right started from.
    QTest::newRow("Left back") << "h" << int(Qt::Key_Left) << none << true << QStringList{"focus 0:1"}
                               << "b";
    // Handled, yet nothing is asked: the sideways keys are consumed at the edge without repeating
    // the focus request, unlike Up and Down.
    QTest::newRow("Left of the first column") << "a" << int(Qt::Key_Left) << none << true
                                              << QStringList{} << "a";
    QTest::newRow("Right of the last column") << "g" << int(Qt::Key_Right) << none << true
                                              << QStringList{} << "g";
    QTest::newRow("Enter opens") << "c" << int(Qt::Key_Return) << none << true << QStringList{"open c"}
                                 << "c";
    QTest::newRow("keypad Enter opens") << "c" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true
                                        << QStringList{"open c"} << "c";
    QTest::newRow("Space opens") << "g" << int(Qt::Key_Space) << none << true << QStringList{"open g"}
                                 << "g";
    QTest::newRow("the menu key") << "h" << int(Qt::Key_Menu) << none << true << QStringList{"menu 2:1"}
                                  << "h";
    QTest::newRow("a letter is not the board's") << "a" << int(Qt::Key_A) << none << false
                                                 << QStringList{} << "a";
    QTest::newRow("Shift+Down is not the board's") << "a" << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                                   << false << QStringList{} << "a";
    // Down belongs to the board, but with an empty id there is no card to start from, so it is
    // reported as unhandled.
    QTest::newRow("no current card") << "" << int(Qt::Key_Down) << none << false << QStringList{} << "";
  }
  void keys() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, handled);
    QFETCH(QStringList, told);
    QFETCH(QString, current);
    Board b;
    b.cursor.setCurrent(from);
    // The last argument is the number of rows a Page key jumps.
    QCOMPARE(b.cursor.handleKey(key, modifiers, 3), handled);
    drainEvents();  // the focus is asked for once the key is handled
    QCOMPARE(b.told, told);
    // No view answers focusRequested here, so this shows that the cursor changes its current card
    // by itself.
    QCOMPARE(b.cursor.taskId(), current);
  }

  // Ctrl+Left/Right move the task as the context menu does; once the board
  // shows it in its new column, the focus is asked for there.
  void movedCardKeepsTheFocus_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("key");
    // One inner list per column, in status order: to do, in progress, done.
    QTest::addColumn<QList<QStringList>>("columns");
    QTest::addColumn<QStringList>("told");
    // b sorts before c, so it lands at row 0 of column 1 rather than at the end.
    QTest::newRow("Ctrl+Right") << "b" << int(Qt::Key_Right)
                                << QList<QStringList>{{"a"}, {"b", "c"}, {}} << QStringList{"focus 1:0"};
    QTest::newRow("Ctrl+Left") << "c" << int(Qt::Key_Left) << QList<QStringList>{{"a", "b", "c"}, {}, {}}
                               << QStringList{"focus 0:2"};
    // There is no column to the left: the key is still consumed, but no task moves and no focus is
    // asked for.
    QTest::newRow("Ctrl+Left in the first column") << "a" << int(Qt::Key_Left)
                                                   << QList<QStringList>{{"a", "b"}, {"c"}, {}}
                                                   << QStringList{};
  }
  void movedCardKeepsTheFocus() {
    QFETCH(QString, card);
    QFETCH(int, key);
    QFETCH(QList<QStringList>, columns);
    QFETCH(QStringList, told);
    Board b({"a:todo", "b:todo", "c:inProgress"});
    b.cursor.setCurrent(card);
    QVERIFY(b.cursor.handleKey(key, Qt::ControlModifier, 3));
    drainEvents();
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<QStringList>{b.board.todo()->taskIds(), b.board.inProgress()->taskIds(),
                                 b.board.done()->taskIds()}),
             columns);
    QCOMPARE(b.told, told);
    QCOMPARE(b.cursor.taskId(), card);

    // Landed: a later change elsewhere that shows the card again asks
    // nothing.
    b.told.clear();
    // This move goes through the service and not the cursor. A focus request left pending by the
    // key would fire now, when the card appears in the done column.
    await(b.reg.service->updateKanbanTaskStatus(card, KanbanStatus::done));
    drainEvents();
    QCOMPARE(b.told, QStringList{});
  }

  // The focus moved to another card before the moved one landed: it stays
  // there.
  void anotherCardFocusedBeforeTheLanding() {
    Board b({"a:todo", "b:todo"});
    b.cursor.setCurrent(QStringLiteral("a"));
    QVERIFY(b.cursor.handleKey(Qt::Key_Right, Qt::ControlModifier, 3));
    // This must come before drainEvents(), while the move of a is still on its way; drained first,
    // a would land and ask for the focus. The task itself still moves, only the focus request is
    // dropped.
    b.cursor.setCurrent(QStringLiteral("b"));
    drainEvents();
    QCOMPARE(b.board.inProgress()->taskIds(), QStringList{"a"});
    QCOMPARE(b.told, QStringList{});
  }

  // Refused by the disk: the card is back where the file keeps it, and so
  // is the focus.
  void refusedMoveTakesTheFocusBack() {
    Board b({"a:todo", "b:todo"});
    // Set only after Board is built, because filling the box needs its own writes to succeed.
    b.faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                      vessa::FaultFileSystem::Mode::Persistent);
    // Must be registered before the write fails; Qt Test also fails the test if this warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    b.cursor.setCurrent(QStringLiteral("b"));
    QVERIFY(b.cursor.handleKey(Qt::Key_Right, Qt::ControlModifier, 3));
    drainEvents();
    // Polled, as the refusal may arrive after drainEvents() has returned.
    QTRY_COMPARE(b.board.todo()->taskIds(), (QStringList{"a", "b"}));
    // Guards the next line, since last() must not be called on an empty list.
    QVERIFY(!b.told.isEmpty());
    // Only the last request counts, because the card may first have been shown, and focused, in
    // column 1. Back in column 0, b is at row 1, after a.
    QCOMPARE(b.told.last(), QStringLiteral("focus 0:1"));
  }
};

QTEST_MAIN(TestKanbanCursor)
#include "tst_kanban_cursor.moc"
