// The task dialog's working values and actions: new and existing tasks, the
// reset at each opening, the due date from the picker, the colour ring, the
// save rules and their message, and delete.

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "clock.h"
#include "kanban_board.h"
#include "kanban_test_support.h"
#include "message_queue.h"
#include "task_editor.h"

using namespace equipements_test;
using namespace kanban_test;

namespace {

// Opaque, and equal to the editor's colour choice at index 2, which is the ring that the tests
// expect for a task made by redTask.
constexpr uint32_t kRedAccent = 0xFFFF5252;

// A task of every field, due on 20 March 2026 at 14:45, in red accent.
std::shared_ptr<KanbanTask> redTask(const QString& id, KanbanStatus status) {
  // The time is not midnight on purpose: picking another day sets 00:00, so a surviving 14:45
  // proves that the due date was left alone.
  return std::make_shared<KanbanTask>(id, QStringLiteral("Vidanger"), QStringLiteral("Huile 5 L"),
                                      QDateTime(QDate(2026, 3, 20), QTime(14, 45)), status,
                                      kRedAccent);
}

}  // namespace

// Most tests follow the dialog's life: open the editor with an id, or with none for a new task,
// change its values, then submit or delete. The direct results are read from the editor and the
// message queue at once, and the stored tasks after the events are drained.
class TestTaskEditor : public QObject {
  Q_OBJECT

  // Today is 1 March 2026 for every test.
  std::unique_ptr<ScopedClock> clock_;

 private slots:
  // QtTest runs this before each test function and each data row, so every row starts at the same
  // fixed time.
  void init() { clock_ = std::make_unique<ScopedClock>(at(2026, 3, 1, 10, 0)); }
  // Without this, the assignment in init would construct the next clock while the previous one
  // still existed, and destroy the old one afterwards.
  void cleanup() { clock_.reset(); }

  void opening_data() {
    QTest::addColumn<QString>("id");
    // What open returns. An empty id counts as found, because it asks for a new task; an id that
    // is not stored gives false.
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("saveText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dueText");
    QTest::addColumn<int>("ring");
    QTest::addColumn<QString>("pickerDay");
    QTest::newRow("new task") << QString() << true << "Ajouter une tâche"
                              << "Ajouter" << QString() << "Date de fin (non définie)" << 0
                              << "2026-03-01";
    QTest::newRow("existing task") << "r1" << true << "Modifier la tâche"
                                   << "Modifier" << "Vidanger" << "Date de fin: 20/03/2026" << 2
                                   << "2026-03-20";
    // After a failed lookup the editor must show the same values as for a new task, not those of
    // the task opened before.
    QTest::newRow("task gone") << "nope" << false << "Ajouter une tâche"
                               << "Ajouter" << QString() << "Date de fin (non définie)" << 0
                               << "2026-03-01";
  }
  void opening() {
    QFETCH(QString, id);
    QFETCH(bool, found);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, saveText);
    QFETCH(QString, title);
    QFETCH(QString, dueText);
    QFETCH(int, ring);
    QFETCH(QString, pickerDay);
    Register reg;
    reg.start();
    // Stored for each row, including the new and the missing task, because the first opening below
    // needs r1 to exist.
    setTasks(*reg.service, {redTask(QStringLiteral("r1"), KanbanStatus::inProgress)});
    TaskEditor editor;
    editor.setService(reg.service.get());
    // Leftovers of an earlier opening must not survive the next one.
    editor.open(QStringLiteral("r1"));
    editor.setTitle(QStringLiteral("brouillon"));
    editor.setDescription(QStringLiteral("brouillon"));
    editor.pickColor(QColor::fromRgba(0xFF69F0AE));

    // The second opening is the one under test. It has to replace the title, description and
    // colour changed just above, even when the id is the same r1.
    QCOMPARE(editor.open(id), found);
    QCOMPARE(editor.dialogTitle(), dialogTitle);
    QCOMPARE(editor.saveText(), saveText);
    QCOMPARE(editor.title(), title);
    // The title and the description are either both filled, for r1, or both empty, so one expected
    // column covers the two.
    QCOMPARE(editor.description().isEmpty(), title.isEmpty());
    QCOMPARE(editor.dueText(), dueText);
    // The colour ring: blue accent for a new task, the task's own else.
    QCOMPARE(editor.colorIndex(), ring);
    // Ties the ring to the colour: the index reported must point at the very value the editor
    // holds.
    QCOMPARE(editor.color().rgba(), TaskEditor::kColorChoices[size_t(ring)]);
    // The first day comes from the fixed clock, 1 March 2026. The picker deals in yyyy-MM-dd text,
    // unlike the dd/MM/yyyy shown to the user.
    QCOMPARE(editor.firstDay(), QStringLiteral("2026-03-01"));
    QCOMPARE(editor.lastDay(), QStringLiteral("2101-01-01"));
    // The picker starts on the day of the due date, or on today if there is none: 2026-03-20 for
    // r1 and 2026-03-01 for a new task.
    QCOMPARE(editor.pickerDay(), pickerDay);
  }

  void deleteQuestionQuotesTheTitle() {
    Register reg;
    reg.start();
    setTasks(*reg.service, {redTask(QStringLiteral("r1"), KanbanStatus::todo)});
    TaskEditor editor;
    editor.setService(reg.service.get());
    // The question takes its title from the opened task, so the editor must be open on it first.
    editor.open(QStringLiteral("r1"));
    QCOMPARE(editor.deleteQuestion(),
             QStringLiteral("Êtes-vous sûr de vouloir supprimer la tâche \"Vidanger\" ?"));
  }

  void pickDate_data() {
    QTest::addColumn<QString>("existing");  // empty: a new task
    QTest::addColumn<QString>("picked");
    // Both the value that pickDate returns and whether dueChanged is emitted, once or not at all.
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QDateTime>("due");
    QTest::newRow("first day on a new task")
        << QString() << "2026-03-04" << true << QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    // The stored time of day stays when its own day is picked again.
    QTest::newRow("same day again") << "r1" << "2026-03-20" << false
                                    << QDateTime(QDate(2026, 3, 20), QTime(14, 45));
    // The old time of day is not carried over: 20 March 14:45 becomes 2 April 00:00, not 2 April
    // 14:45.
    QTest::newRow("another day, at midnight")
        << "r1" << "2026-04-02" << true << QDateTime(QDate(2026, 4, 2), QTime(0, 0));
    // The display format is refused as input, and the due date stays as it was.
    QTest::newRow("not a day") << "r1" << "02/04/2026" << false
                               << QDateTime(QDate(2026, 3, 20), QTime(14, 45));
  }
  void pickDate() {
    QFETCH(QString, existing);
    QFETCH(QString, picked);
    QFETCH(bool, changes);
    QFETCH(QDateTime, due);
    Register reg;
    reg.start();
    setTasks(*reg.service, {redTask(QStringLiteral("r1"), KanbanStatus::todo)});
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.open(existing);
    // Created after open, so that a signal from the opening itself is not counted.
    QSignalSpy dueChanged(&editor, &TaskEditor::dueChanged);
    QCOMPARE(editor.pickDate(picked), changes);
    QCOMPARE(dueChanged.size(), changes ? 1 : 0);
    // Each row ends with a due date, picked or kept, so value() has something to return here.
    QCOMPARE(editor.due().value(), due);
    QCOMPARE(editor.dueText(), QStringLiteral("Date de fin: ") + due.toString("dd/MM/yyyy"));
  }

  // The ring follows the chosen colour; a colour of none of the choices has
  // no ring.
  void colorRing() {
    TaskEditor editor;
    // No service is set: a new task can be opened and coloured without one.
    editor.open();
    QCOMPARE(editor.colorChoices().size(), 6);
    QSignalSpy changed(&editor, &TaskEditor::colorChanged);
    // The last of the six choices, so the index is 5.
    editor.pickColor(QColor::fromRgba(0xFFFF4081));
    QCOMPARE(editor.colorIndex(), 5);
    // Picking the colour already held must emit nothing, hence one signal after two picks.
    editor.pickColor(QColor::fromRgba(0xFFFF4081));
    QCOMPARE(changed.size(), 1);
    // A colour outside the choices is accepted, and the index becomes -1 to say that no choice is
    // ringed.
    editor.pickColor(QColor::fromRgba(0xFF123456));
    QCOMPARE(editor.colorIndex(), -1);
  }

  void saveRules_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("saves");
    QTest::newRow("title and date") << "Graisser" << "" << true << true;
    // A title made of blanks counts as missing, while the next row shows that blanks around real
    // text do not matter.
    QTest::newRow("spaces are no title") << " \t " << "" << true << false;
    QTest::newRow("blanks around a title") << " Graisser " << "" << true << true;
    QTest::newRow("description but no title") << "" << "Huile" << true << false;
    QTest::newRow("no date") << "Graisser" << "Huile" << false << false;
    QTest::newRow("nothing") << "" << "" << false << false;
  }
  void saveRules() {
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, withDate);
    QFETCH(bool, saves);
    Register reg;
    reg.start();
    // Starts from an empty box instead of the demo tasks, so the count at the end is 1 for a save
    // and 0 for a refusal.
    setTasks(*reg.service, {});
    MessageQueue messages;
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.setMessages(&messages);
    editor.open();
    editor.setTitle(title);
    editor.setDescription(description);
    if (withDate) editor.pickDate(QStringLiteral("2026-03-10"));
    QSignalSpy saved(&editor, &TaskEditor::saved);
    QCOMPARE(editor.submit(), saves);
    QCOMPARE(saved.size(), saves ? 1 : 0);
    // A successful save says nothing at this point; a refused one gives the same message whichever
    // field is missing.
    QCOMPARE(messages.current(), saves ? QString() : TaskEditor::missingFieldsText());
    drainEvents();
    QCOMPARE(reg.service->kanbanTasks().size(), size_t(saves ? 1 : 0));
    // A refused save keeps the values for the dialog that stays open.
    QCOMPARE(editor.title(), title);
    QCOMPARE(editor.description(), description);
  }

  // A new task with a title and a date but no description: a card in "À
  // faire", in blue accent, under a new UUID, stored as typed.
  void newTaskLandsInToDoInBlueAccent() {
    Register reg;
    reg.start();
    // The one stored task is done, so whatever appears in the to do column is the new task.
    setTasks(*reg.service, tasksFrom({"x:done"}));
    KanbanBoard board;
    board.setService(reg.service.get());
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.open();
    editor.setTitle(QStringLiteral(" Graisser "));
    editor.pickDate(QStringLiteral("2026-03-10"));
    QVERIFY(editor.submit());
    drainEvents();
    QCOMPARE(board.todo()->count(), 1);
    const QModelIndex card = board.todo()->index(0);
    const QString id = card.data(KanbanColumnModel::TaskIdRole).toString();
    // The text form of a UUID without braces: 32 hexadecimal digits and 4 hyphens make 36
    // characters.
    QCOMPARE(id.size(), 36);
    QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
    QCOMPARE(card.data(KanbanColumnModel::ColorRole).value<QColor>().rgba(), TaskEditor::kBlueAccent);
    QCOMPARE(card.data(KanbanColumnModel::DescriptionRole).toString(), QString());
    const auto task = stored(*reg.service, id);
    // The blanks are ignored when the title is checked but kept when it is stored.
    QCOMPARE(task->title, QStringLiteral(" Graisser "));
    QCOMPARE(task->dueDate, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    QCOMPARE(task->status, KanbanStatus::todo);
  }

  // Editing a task in "En cours" keeps it there, under its id.
  void editKeepsTheColumn() {
    Register reg;
    reg.start();
    setTasks(*reg.service, {redTask(QStringLiteral("r1"), KanbanStatus::inProgress)});
    KanbanBoard board;
    board.setService(reg.service.get());
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.open(QStringLiteral("r1"));
    editor.setTitle(QStringLiteral("Vidanger la presse"));
    // The title and the colour change while the due date is not touched, so the stored task must
    // show two new values and the old date with its time.
    editor.pickColor(QColor::fromRgba(0xFF69F0AE));
    QVERIFY(editor.submit());
    drainEvents();
    // Still one task: the edit replaced r1 and did not add a second under a new id.
    QCOMPARE(reg.service->kanbanTasks().size(), size_t(1));
    const auto task = stored(*reg.service, QStringLiteral("r1"));
    QCOMPARE(task->status, KanbanStatus::inProgress);
    QCOMPARE(task->title, QStringLiteral("Vidanger la presse"));
    QCOMPARE(task->colorValue, 0xFF69F0AEu);
    QCOMPARE(task->dueDate, QDateTime(QDate(2026, 3, 20), QTime(14, 45)));
    QCOMPARE(board.inProgress()->taskIds(), QStringList{"r1"});
  }

  void deleteRemovesTheTask() {
    Register reg;
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:done"}));
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.open();
    editor.deleteTask();  // a new task: nothing to delete
    drainEvents();
    // Deleting with no stored task behind the dialog must leave both tasks in place.
    QCOMPARE(reg.service->kanbanTasks().size(), size_t(2));
    editor.open(QStringLiteral("b"));
    editor.deleteTask();
    drainEvents();
    QVERIFY(!stored(*reg.service, QStringLiteral("b")));
    QVERIFY(stored(*reg.service, QStringLiteral("a")));
  }

  // Deleted while the dialog was open: the edit is not saved under its id.
  void editOfADeletedTaskSavesNothing() {
    Register reg;
    reg.start();
    setTasks(*reg.service, tasksFrom({"a:todo", "b:done"}));
    MessageQueue messages;
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.setMessages(&messages);
    QVERIFY(editor.open(QStringLiteral("b")));
    // Deleted through the service, so the editor still holds the id and values of b when it
    // submits.
    await(reg.service->deleteKanbanTask(QStringLiteral("b")));
    QSignalSpy gone(&editor, &TaskEditor::gone);
    editor.setTitle(QStringLiteral("Revenir"));
    // The submit has to look for the task again, since writing blindly under b would bring the
    // deleted task back.
    QVERIFY(!editor.submit());
    QCOMPARE(gone.size(), 1);
    QCOMPARE(messages.current(), QStringLiteral("Tâche non trouvée ou supprimée."));
    drainEvents();
    QVERIFY(!stored(*reg.service, QStringLiteral("b")));
    // Just a is left, so the edit was not saved as a new task under another id either.
    QCOMPARE(reg.service->kanbanTasks().size(), size_t(1));
  }

  // A save the disk refuses is told, no task is left behind, and the dialog
  // gets back what was typed.
  void refusedSaveIsTold() {
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    setTasks(*reg.service, {});
    MessageQueue messages;
    TaskEditor editor;
    editor.setService(reg.service.get());
    editor.setMessages(&messages);
    editor.open();
    editor.setTitle(QStringLiteral("Graisser"));
    editor.pickDate(QStringLiteral("2026-03-10"));
    // Armed after the box has been emptied, so the setup succeeds and the write of the new task is
    // the first to fail.
    faults->failNth(vessa::FaultFileSystem::Operation::Write, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    QSignalSpy refused(&editor, &TaskEditor::saveRefused);
    // Two lines of text, to check that the line break survives the way back into the dialog.
    editor.setDescription(QStringLiteral("Huile\nfiltre"));
    // The submit reports success because the write is finished later; the refusal follows through
    // saveRefused and the message.
    QVERIFY(editor.submit());
    editor.open();  // the dialog was opened on another task meanwhile
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("L'ajout n'a pas été enregistré : ")),
             qPrintable(messages.current()));
    drainEvents();
    // The new task must also be gone from memory, not just from the disk.
    QVERIFY(reg.service->kanbanTasks().empty());
    QCOMPARE(refused.size(), 1);
    // The refused save was an addition, so the editor must return to adding and not take the
    // restored values for an edit.
    QVERIFY(!editor.editMode());
    QCOMPARE(editor.title(), QStringLiteral("Graisser"));
    QCOMPARE(editor.description(), QStringLiteral("Huile\nfiltre"));
    QCOMPARE(editor.dueText(), QStringLiteral("Date de fin: 10/03/2026"));
  }
};

// The application object made here runs the events that bring the late refusal and the stored
// changes to the tests.
QTEST_MAIN(TestTaskEditor)
#include "tst_task_editor.moc"
