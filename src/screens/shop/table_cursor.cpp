/*
 * Keeps one position among the rows of all pages and ties it to the page on screen. Moves asked
 * for by a key, a click or a search end in place(), which clamps the position and turns the table
 * to it. Changes in the table arrive through pageChanged in follow(), which brings the cursor back
 * onto the page shown. Both record the offset within the page, which follow() reuses when the page
 * was turned without the cursor.
 */
#include "table_cursor.h"

#include <algorithm>

#include "article_data_source.h"

TableCursor::TableCursor(QObject* parent) : QObject(parent) {}

QObject* TableCursor::source() const { return source_; }

void TableCursor::setSource(QObject* source) {
  auto* table = qobject_cast<ArticleDataSource*>(source);
  if (table == source_) return;
  if (source_) {
    disconnect(pageConnection_);
    disconnect(source_, &ArticleDataSource::rowsPerPageChanged, this, nullptr);
  }
  source_ = table;
  // Forgetting the old place makes the follow() below start on the first row of the page the new
  // source shows.
  position_ = -1;
  lastPageRow_ = 0;
  if (source_) {
    pageConnection_ = connect(source_, &ArticleDataSource::pageChanged, this, &TableCursor::follow);
    // A new page size turns to the page of the first row on screen; the
    // cursor stays on its row, whose page is then shown.
    connect(source_, &ArticleDataSource::rowsPerPageChanged, this, [this] { sizeChanged_ = true; });
  }
  emit sourceChanged();
  follow();
}

int TableCursor::pageRow() const {
  return source_ && position_ >= 0 ? position_ - source_->firstRowIndex() : -1;
}

QVariant TableCursor::currentKey() const {
  return source_ && position_ >= 0 ? source_->keyAt(position_) : QVariant();
}

void TableCursor::setPageStep(int rows) {
  rows = std::max(1, rows);
  if (rows == pageStep_) return;
  pageStep_ = rows;
  emit pageStepChanged();
}

void TableCursor::moveBy(int rows) {
  if (position_ < 0) return;
  place(position_ + rows);
}

void TableCursor::moveToFirst() { place(0); }

void TableCursor::moveToLast() {
  if (source_) place(source_->totalRows() - 1);
}

void TableCursor::setPageRow(int row) {
  if (!source_ || row < 0 || row >= source_->rowCount()) return;
  place(source_->firstRowIndex() + row);
}

void TableCursor::moveTo(int position) {
  if (!source_ || position < 0 || position >= source_->totalRows()) return;
  place(position);
}

bool TableCursor::handleKey(int key, int modifiers) {
  // The keypad flag is not in this mask, so the arrows of the numeric keypad still move the
  // cursor.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
    return false;
  if (!source_ || position_ < 0) return false;
  // With a pageStep_ of 15 and 10 rows per page, the step is 10.
  const int step = std::max(1, std::min(pageStep_, source_->rowsPerPage()));
  switch (key) {
    case Qt::Key_Up: moveBy(-1); return true;
    case Qt::Key_Down: moveBy(1); return true;
    case Qt::Key_PageUp: moveBy(-step); return true;
    case Qt::Key_PageDown: moveBy(step); return true;
    case Qt::Key_Home: moveToFirst(); return true;
    case Qt::Key_End: moveToLast(); return true;
    default: return false;
  }
}

// position_ is set before showRow() because turning the page can run follow() at once; with the
// old position, follow() would choose a row of its own.
void TableCursor::place(int position) {
  if (!source_) return;
  const int total = source_->totalRows();
  if (total == 0) return;
  position_ = std::clamp(position, 0, total - 1);
  source_->showRow(position_);  // follow() keeps it: it is on the page now
  lastPageRow_ = position_ - source_->firstRowIndex();
  emit moved();
}

void TableCursor::follow() {
  if (!source_) return;
  const int total = source_->totalRows();
  if (total == 0) {
    lastPageRow_ = 0;
    sizeChanged_ = false;
    if (position_ != -1) {
      position_ = -1;
      emit moved();
    }
    return;
  }
  if (sizeChanged_ && position_ >= 0 && position_ < total) {
    // Cleared before place(), whose page turn can come back into follow() and would otherwise take
    // this branch again.
    sizeChanged_ = false;
    place(position_);
    return;
  }
  sizeChanged_ = false;
  const int first = source_->firstRowIndex();
  const int onPage = source_->rowCount();
  // From offset 7, a page starting at 20 with 10 rows gives position 27; if it has only 4 rows,
  // the offset is cut to 3 and the position is 23.
  if (position_ < first || position_ >= first + onPage)
    position_ = first + std::clamp(lastPageRow_, 0, std::max(0, onPage - 1));
  lastPageRow_ = position_ - first;
  // Also when the row stayed: the rows may have changed under it.
  emit moved();
}
