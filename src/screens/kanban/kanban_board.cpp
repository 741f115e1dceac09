/*
 * Fills the three columns from the kanban register and starts the writes that move a card between
 * them. Cards reach the columns through refresh(), which filters the register's tasks by the
 * search, splits them by status and hands each column its new list. moveTask() changes no column
 * itself: it shows a message and starts the write, and the card moves when a rebuild reads the
 * changed register. A failed write rebuilds the board, then announces moveFailed().
 */
#include "kanban_board.h"

#include "search_text.h"

#include <QDebug>

#include "french_format.h"
#include "write_job.h"

// ---- KanbanColumnModel ----

KanbanColumnModel::KanbanColumnModel(KanbanStatus status, QObject* parent)
    : RecordListModel(parent), status_(status) {}

namespace {

QString columnTitle(KanbanStatus status) {
  switch (status) {
    case KanbanStatus::todo: return QStringLiteral("À faire");
    case KanbanStatus::inProgress: return QStringLiteral("En cours");
    case KanbanStatus::done: return QStringLiteral("Terminé");
  }
  return {};
}

}  // namespace

QString KanbanColumnModel::title() const { return columnTitle(status_); }

QString KanbanColumnModel::emptyText() const {
  switch (status_) {
    case KanbanStatus::todo: return QStringLiteral("Aucune tâche à faire");
    case KanbanStatus::inProgress: return QStringLiteral("Aucune tâche en cours");
    case KanbanStatus::done: return QStringLiteral("Aucune tâche terminée");
  }
  return {};
}

int KanbanColumnModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KanbanColumnModel::data(const QModelIndex& index, int role) const {
  // Must precede the cast below: a row of -1 turned into size_t would index far past the end of
  // rows_.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  switch (role) {
    case TaskIdRole: return row.id;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case DescriptionRole: return row.description;
    case DueTextRole: return QStringLiteral("Échéance: ") + french_format::shortDate(row.dueDate);
    // Cards are drawn opaque whatever alpha was stored.
    case ColorRole: return QColor::fromRgb(QRgb(row.colorValue | 0xFF000000u));
    case StatusRole: return int(status_);
  }
  return {};
}

QHash<int, QByteArray> KanbanColumnModel::roleNames() const {
  return {{TaskIdRole, "taskId"},   {TitleRole, "title"}, {DescriptionRole, "description"},
          {DueTextRole, "dueText"}, {ColorRole, "color"}, {StatusRole, "status"}};
}

int KanbanColumnModel::rowOf(const QString& taskId) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == taskId) return int(i);
  return -1;
}

QStringList KanbanColumnModel::taskIds() const {
  QStringList ids;
  ids.reserve(qsizetype(rows_.size()));
  for (const Row& row : rows_) ids.append(row.id);
  return ids;
}

// Rows are matched by task id and compared by content. Entries are dereferenced unchecked, so they
// must not be null; refresh() skips null tasks beforehand.
void KanbanColumnModel::setTasks(const std::vector<std::shared_ptr<KanbanTask>>& tasks) {
  std::vector<Row> next;
  next.reserve(tasks.size());
  for (const auto& t : tasks)
    next.push_back(Row{t->id, t->title, t->description, t->dueDate, t->colorValue});
  const bool countMoved = replaceRows(
      rows_, std::move(next), [](const Row& r) { return r.id; },
      [](const Row& a, const Row& b) {
        // Each field a card shows from its row has to be compared here; one left out could change
        // in the register without the view being told.
        return a.title == b.title && a.description == b.description && a.dueDate == b.dueDate &&
               a.colorValue == b.colorValue;
      });
  if (countMoved) emit countChanged();
}

// ---- KanbanBoard ----

QString KanbanBoard::movedText(const QString& title, KanbanStatus status) {
  // The column as the user reads it, never the stored status's name.
  return QStringLiteral("Tâche \"") + title + QStringLiteral("\" déplacée vers ") +
         columnTitle(status);
}

KanbanBoard::KanbanBoard(QObject* parent) : ServiceListModel(parent) {
  // The status value is the array index here and in refresh(), so the statuses must stay 0, 1 and
  // 2. The board is the columns' parent and deletes them with itself.
  for (KanbanStatus status : kAllKanbanStatuses)
    columns_[size_t(status)] = new KanbanColumnModel(status, this);
}

KanbanBoard::~KanbanBoard() = default;

int KanbanBoard::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant KanbanBoard::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
      role != ColumnRole)
    return {};
  return QVariant::fromValue<QObject*>(columns_[size_t(index.row())]);
}

QHash<int, QByteArray> KanbanBoard::roleNames() const { return {{ColumnRole, "column"}}; }

void KanbanBoard::refresh() {
  auto* tasks = openRegister(&VessaService::kanbanTaskRegister);
  watchRegister(tasks);
  std::array<std::vector<std::shared_ptr<KanbanTask>>, 3> split;
  // Before the service has opened its registers, and after it closed them,
  // the board reads as empty.
  int total = 0;
  if (tasks) {
    const QStringList& words = query()->words();
    for (auto& task : tasks->all()) {
      if (!task) continue;
      // Counted before the search, so hidden cards are included: with 5 tasks of which 2 match,
      // the total is 5 and shownCount() gives 2.
      ++total;
      // A board holds tens of cards: folding them on each keystroke costs nothing.
      if (!words.isEmpty() &&
          !search_text::containsAll(
              search_text::fold(task->title + QLatin1Char(' ') + task->description), words))
        continue;
      split[size_t(task->status)].push_back(std::move(task));
    }
  }
  setTotalCount(total);
  // Columns change one after the other, left to right. A task going from 0 to 2 is briefly in
  // neither; one going from 2 to 0 is briefly in both, so handlers of row signals must not assume
  // a single place.
  for (size_t i = 0; i < split.size(); ++i) columns_[i]->setTasks(split[i]);
}

int KanbanBoard::shownCount() const {
  int shown = 0;
  for (const auto* column : columns_) shown += column->count();
  return shown;
}

bool KanbanBoard::moveTask(const QString& taskId, int targetStatus) {
  // Catches Ctrl+Left on the first column, which asks for -1, and Ctrl+Right on the last, which
  // asks for 3, before either becomes a KanbanStatus.
  if (targetStatus < 0 || targetStatus >= int(kAllKanbanStatuses.size()) || !service())
    return false;
  const auto status = KanbanStatus(targetStatus);
  const auto& tasks = service()->kanbanTaskRegister();
  if (!tasks.isOpen()) {
    // Closed for a restore while the board still shows its cards: the
    // register refuses the move and the user reads why.
    ornavel::runWrite(service()->updateKanbanTaskStatus(taskId, status),
                      ornavel::WriteOperation::move, messages());
    return false;
  }
  const auto task = tasks.get(taskId);
  if (!task || task->status == status) return false;

  const QString text = movedText(task->title, status);
  // Shown before the write starts, because a write refused at once runs putBack before this method
  // returns and must find this message to clear it.
  if (messages()) messages()->show(text);
  // The register holds the stored task again: the card goes back now,
  // before the announced change arrives, and the failure replaces the move's
  // message rather than wait 4 s behind it.
  auto putBack = [board = QPointer<KanbanBoard>(this), messages = QPointer<MessageQueue>(messages()),
                  text, taskId] {
    // Rebuilt before moveFailed() goes out, so that its listeners find the card in its old column.
    if (board) board->rebuild();
    if (messages && messages->showing() && messages->current() == text) messages->clear();
    if (board) emit board->moveFailed(taskId);
  };
  ornavel::runWrite(service()->updateKanbanTaskStatus(taskId, status),
                    {.operation = ornavel::WriteOperation::move, .undo = std::move(putBack)},
                    messages());
  // True means the write was started; it may already have failed and been undone.
  return true;
}
