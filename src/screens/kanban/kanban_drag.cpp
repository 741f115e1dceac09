/*
 * Runs the drag and the card menu as one three-state machine over a copied card. lift() and
 * openMenu() fill card_ through readCard(), and setState() clears it on the return to Idle, so the
 * two gestures cannot overlap. drop() and chooseMenu() hand the move to the board's moveTask();
 * the columns' removal and reset signals end a drag whose card has gone.
 */
#include "kanban_drag.h"

#include "kanban_board.h"

KanbanDrag::KanbanDrag(QObject* parent) : QObject(parent) {}

KanbanDrag::~KanbanDrag() = default;

void KanbanDrag::setBoard(KanbanBoard* board) {
  if (board == board_) return;
  if (board_) {
    for (QObject* column : board_->columns()) disconnect(column, nullptr, this, nullptr);
  }
  setState(Idle);
  board_ = board;
  if (board_) {
    for (QObject* c : board_->columns()) {
      auto* column = qobject_cast<KanbanColumnModel*>(c);
      connect(column, &QAbstractItemModel::rowsRemoved, this, &KanbanDrag::checkCarriedStillShown);
      // A reset replaces rows without rowsRemoved, so it needs its own connection.
      connect(column, &QAbstractItemModel::modelReset, this, &KanbanDrag::checkCarriedStillShown);
    }
  }
  emit boardChanged();
}

QColor KanbanDrag::floatingColor() const {
  if (state_ != Dragging) return QColor(Qt::transparent);
  QColor fill = card_.color;
  fill.setAlpha(kFloatingAlpha);
  return fill;
}

int KanbanDrag::dropTarget() const {
  // A card from column 0 gives -1 over column 0 and 2 over column 2. The value is derived, so
  // setState() and setHovered() compare it before and after to know when to signal.
  return state_ == Dragging && hovered_ != card_.status ? hovered_ : -1;
}

bool KanbanDrag::readCard(const QString& taskId, Card* card) const {
  if (!board_ || taskId.isEmpty()) return false;
  for (QObject* c : board_->columns()) {
    const auto* column = qobject_cast<KanbanColumnModel*>(c);
    const int row = column->rowOf(taskId);
    if (row < 0) continue;
    const QModelIndex index = column->index(row);
    card->taskId = taskId;
    card->status = column->status();
    card->title = index.data(KanbanColumnModel::TitleRole).toString();
    card->description = index.data(KanbanColumnModel::DescriptionRole).toString();
    card->dueText = index.data(KanbanColumnModel::DueTextRole).toString();
    card->color = index.data(KanbanColumnModel::ColorRole).value<QColor>();
    return true;
  }
  return false;
}

void KanbanDrag::setState(State state) {
  // Read before hovered_ and state_ change, as dropTarget() depends on both.
  const int targetBefore = dropTarget();
  if (state != Dragging) hovered_ = -1;
  if (state == Idle) card_ = Card{};
  state_ = state;
  // Told even when the state stays: another card may have taken the place
  // of the last one.
  emit stateChanged();
  if (dropTarget() != targetBefore) emit dropTargetChanged();
}

void KanbanDrag::setHovered(int status) {
  const int before = dropTarget();
  hovered_ = status;
  if (dropTarget() != before) emit dropTargetChanged();
}

bool KanbanDrag::lift(const QString& taskId, QPointF point) {
  Card card;
  // Read into a local, so a task no column shows leaves the gesture in progress untouched.
  if (!readCard(taskId, &card)) return false;
  card_ = card;
  hovered_ = -1;
  // The copy is placed before it shows, so that it never flashes elsewhere.
  point_ = point;
  emit pointChanged();
  setState(Dragging);
  return true;
}

void KanbanDrag::moveTo(QPointF point) {
  if (state_ != Dragging || point == point_) return;
  point_ = point;
  emit pointChanged();
}

void KanbanDrag::enterColumn(int status) {
  if (state_ == Dragging) setHovered(status);
}

void KanbanDrag::leaveColumn(int status) {
  // Columns are apart, but a leave told after the next column's enter
  // must not clear that one.
  if (state_ == Dragging && hovered_ == status) setHovered(-1);
}

int KanbanDrag::drop() {
  if (state_ != Dragging) return -1;
  // Target and id are copied first, because setState(Idle) clears hovered_ and card_.
  const int target = dropTarget();
  const QString taskId = card_.taskId;
  setState(Idle);
  if (target < 0) return -1;
  QMetaObject::invokeMethod(
      this,
      [board = board_, taskId, target] {
        if (board) board->moveTask(taskId, target);
      },
      Qt::QueuedConnection);
  // The column asked for; the queued moveTask() can still refuse it.
  return target;
}

void KanbanDrag::cancel() {
  if (state_ == Dragging) setState(Idle);
}

bool KanbanDrag::openMenu(const QString& taskId) {
  Card card;
  if (!readCard(taskId, &card)) return false;
  card_ = card;
  setState(MenuOpen);
  return true;
}

bool KanbanDrag::chooseMenu(int status) {
  if (state_ != MenuOpen || !board_ || status == card_.status) return false;
  // Leaves the state at MenuOpen, which closeMenu() ends.
  return board_->moveTask(card_.taskId, status);
}

void KanbanDrag::closeMenu() {
  // A close told after lift() has taken over from the menu must not end the new drag.
  if (state_ == MenuOpen) setState(Idle);
}

void KanbanDrag::checkCarriedStillShown() {
  if (state_ != Dragging || !board_) return;
  const KanbanColumnModel* column = board_->column(KanbanStatus(card_.status));
  // Looks only in the column the card was lifted from, so a card moved elsewhere or hidden by the
  // search ends the drag.
  if (column->rowOf(card_.taskId) < 0) setState(Idle);
}
