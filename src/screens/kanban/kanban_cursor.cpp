/*
 * Turns keys into focus requests and task moves for one remembered card. The card is kept by task
 * id, and locate() finds its column and row afresh for each key, so rebuilds of the board need no
 * tracking. Focus is requested through a queued call. After a keyboard move, following_ waits for
 * the card to be inserted in a column, and the focus is then requested there.
 */
#include "kanban_cursor.h"

#include <algorithm>

#include "kanban_board.h"

KanbanCursor::KanbanCursor(QObject* parent) : QObject(parent) {}

KanbanCursor::~KanbanCursor() = default;

// The current task id survives a change of board; a pending follow is dropped, as its insertion
// would come from the old board.
void KanbanCursor::setBoard(KanbanBoard* board) {
  if (board == board_) return;
  if (board_) {
    disconnect(board_, nullptr, this, nullptr);
    for (QObject* column : board_->columns()) disconnect(column, nullptr, this, nullptr);
  }
  board_ = board;
  following_ = false;
  if (board_) {
    for (QObject* c : board_->columns()) {
      auto* column = qobject_cast<KanbanColumnModel*>(c);
      const int status = column->status();
      connect(column, &QAbstractItemModel::rowsInserted, this,
              [this, status](const QModelIndex&, int first, int last) {
                onRowsInserted(status, first, last);
              });
    }
    connect(board_, &KanbanBoard::moveFailed, this, &KanbanCursor::onMoveFailed);
  }
  emit boardChanged();
}

void KanbanCursor::setCurrent(const QString& taskId) {
  if (taskId == taskId_) return;
  taskId_ = taskId;
  // Stops the follow, so a moved card landing later does not take the focus from the one just
  // chosen.
  following_ = false;
  emit currentChanged();
}

bool KanbanCursor::locate(int* status, int* row) const {
  if (!board_ || taskId_.isEmpty()) return false;
  for (QObject* c : board_->columns()) {
    const auto* column = qobject_cast<KanbanColumnModel*>(c);
    const int at = column->rowOf(taskId_);
    if (at < 0) continue;
    *status = column->status();
    *row = at;
    return true;
  }
  return false;
}

void KanbanCursor::focusCard(int status, int row) {
  const KanbanColumnModel* column = board_->column(KanbanStatus(status));
  const int count = column->count();
  // std::clamp needs an upper bound not below the lower one, which an empty column would break.
  // With 4 cards, Page Down by 5 from row 2 asks for 7 and gets 3.
  if (count == 0) return;
  row = std::clamp(row, 0, count - 1);
  setCurrent(column->index(row).data(KanbanColumnModel::TaskIdRole).toString());
  requestFocus(status, row);
}

void KanbanCursor::requestFocus(int status, int row) {
  QMetaObject::invokeMethod(
      this, [this, status, row] { emit focusRequested(status, row); }, Qt::QueuedConnection);
}

bool KanbanCursor::handleKey(int key, int modifiers, int pageRows) {
  int status = -1;
  int row = -1;
  if (!locate(&status, &row)) return false;
  // The keypad's arrows carry their own modifier.
  const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
  const int count = board_->column(KanbanStatus(status))->count();
  pageRows = std::max(1, pageRows);

  if (mods == Qt::ControlModifier) {
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    // The context menu's move, to the neighbouring column (columns are in
    // status order); none past the first and the last.
    // Set first: a write refused at once has put the card back already
    // when moveTask() returns.
    following_ = true;
    // At an edge moveTask() refuses the target -1 or 3, and the flag must be cleared, or a later
    // insertion of this card would take the focus.
    if (!board_->moveTask(taskId_, status + (key == Qt::Key_Left ? -1 : 1))) following_ = false;
    return true;
  }
  if (mods != Qt::NoModifier) return false;

  switch (key) {
    case Qt::Key_Up: focusCard(status, row - 1); return true;
    case Qt::Key_Down: focusCard(status, row + 1); return true;
    case Qt::Key_PageUp: focusCard(status, row - pageRows); return true;
    case Qt::Key_PageDown: focusCard(status, row + pageRows); return true;
    case Qt::Key_Home: focusCard(status, 0); return true;
    case Qt::Key_End: focusCard(status, count - 1); return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // The next column that has cards; the card nearest the same row.
      const int step = key == Qt::Key_Left ? -1 : 1;
      for (int next = status + step; next >= 0 && next < int(kAllKanbanStatuses.size());
           next += step) {
        // From row 4 of column 0, with column 1 empty and 2 cards in column 2, the focus goes to
        // column 2, row 1.
        if (board_->column(KanbanStatus(next))->count() == 0) continue;
        focusCard(next, row);
        break;
      }
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit openRequested(taskId_); return true;
    case Qt::Key_Menu: emit menuRequested(status, row); return true;
  }
  return false;
}

void KanbanCursor::onRowsInserted(int status, int first, int last) {
  if (!following_) return;
  const KanbanColumnModel* column = board_->column(KanbanStatus(status));
  const int row = column->rowOf(taskId_);
  // Also covers a card that is not in this column, whose row is -1.
  if (row < first || row > last) return;
  following_ = false;
  requestFocus(status, row);
}

void KanbanCursor::onMoveFailed(const QString& taskId) {
  // The card is back in the column the file keeps it in.
  if (taskId != taskId_) return;
  following_ = false;
  int status = -1;
  int row = -1;
  // Looked up directly, because the follow may have ended when the card first landed in the target
  // column, leaving onRowsInserted() nothing to do on the way back.
  if (locate(&status, &row)) requestFocus(status, row);
}
