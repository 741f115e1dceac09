#pragma once
// The current row of the paged article table, which the keyboard moves as
// in a desktop table: Up and Down by one row, Page Up and Page Down by a
// screenful (a page of the table at most), Home and End to the first and
// last row. A move past the page's edge turns the table to the page that
// holds the new row. The row is a position among the rows shown over all
// pages (after the filter, search and order).
//
// The cursor follows its source: while there are rows one of them is
// current (the page's first, at first); a page turned by its buttons or a
// new page size keeps the cursor at the same place within the page; rows
// that go keep it within the rows left.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ArticleDataSource;

class TableCursor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The table's ArticleDataSource.
  Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
  // The current row among the rows shown over all pages; -1 when there are
  // none.
  Q_PROPERTY(int position READ position NOTIFY moved)
  // The current row within the page on screen; -1 when there are no rows.
  Q_PROPERTY(int pageRow READ pageRow NOTIFY moved)
  // The register key of the current row's article; invalid without rows.
  Q_PROPERTY(QVariant currentKey READ currentKey NOTIFY moved)
  // The rows one screenful shows: Page Up and Page Down move by this many
  // (by the table's page when it is shorter), at least one.
  Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep NOTIFY pageStepChanged)

 public:
  explicit TableCursor(QObject* parent = nullptr);

  QObject* source() const;
  void setSource(QObject* source);
  int position() const { return position_; }
  int pageRow() const;
  QVariant currentKey() const;
  int pageStep() const { return pageStep_; }
  void setPageStep(int rows);

  // Moves the current row by `rows` (negative: up), stopping at the first
  // and last rows, and turns the table to its page.
  Q_INVOKABLE void moveBy(int rows);
  Q_INVOKABLE void moveToFirst();
  Q_INVOKABLE void moveToLast();
  // Makes a row of the page on screen current (a click on it).
  Q_INVOKABLE void setPageRow(int row);
  // Makes a shown position current (the article a search found) and turns
  // the table to its page; a position out of range changes nothing.
  Q_INVOKABLE void moveTo(int position);
  // Moves for a key of the table (Up, Down, Page Up, Page Down, Home, End,
  // without Ctrl, Alt or Shift); false for any other key, which is not the
  // table's.
  Q_INVOKABLE bool handleKey(int key, int modifiers);

 signals:
  void sourceChanged();
  void pageStepChanged();
  // The current row changed, or moved to another page: the view brings it
  // into sight.
  void moved();

 private:
  // Brings the cursor back among the rows after a change of the source.
  void follow();
  void place(int position);

  QPointer<ArticleDataSource> source_;
  QMetaObject::Connection pageConnection_;
  int position_ = -1;
  // Where the cursor stood on the page last shown: a page turned without
  // the cursor keeps it at the same place.
  int lastPageRow_ = 0;
  // The page size changed: the next page shown is turned to the cursor's.
  bool sizeChanged_ = false;
  int pageStep_ = 1;
};
