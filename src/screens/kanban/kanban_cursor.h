#pragma once
// The kanban board's current card for the keyboard: the card that has the
// focus. Up and Down, Page Up and Page Down, Home and End take it along its
// column; Left and Right to the nearest row of the next column that has
// cards; Ctrl+Left and Ctrl+Right move the task to the neighbouring column,
// and the focus follows the card there (and back, if the write is
// refused); Enter or Space open it, the menu key its context menu. QML
// forwards the keys and gives the focus to the card named by
// focusRequested().

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KanbanBoard;

class KanbanCursor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(KanbanBoard* board READ board WRITE setBoard NOTIFY boardChanged)
  // The current card's task; empty before a card had the focus.
  Q_PROPERTY(QString taskId READ taskId NOTIFY currentChanged)

 public:
  explicit KanbanCursor(QObject* parent = nullptr);
  ~KanbanCursor() override;

  KanbanBoard* board() const { return board_; }
  void setBoard(KanbanBoard* board);
  QString taskId() const { return taskId_; }

  // A card took the focus (Tab, a click): it is the current one.
  Q_INVOKABLE void setCurrent(const QString& taskId);
  // A key pressed on the current card (Qt::Key, Qt::KeyboardModifiers);
  // `pageRows` is how many cards a screenful of the column holds. True when
  // the key is one of the board's.
  Q_INVOKABLE bool handleKey(int key, int modifiers, int pageRows);

 signals:
  void boardChanged();
  void currentChanged();
  // Give the focus to the card at this row of this column. Told after the
  // change that put it there has been handled, so its view has the card.
  void focusRequested(int status, int row);
  void openRequested(const QString& taskId);
  // Open the context menu of the card at this row of this column.
  void menuRequested(int status, int row);

 private:
  // The column and row of the current card; false when no column shows it.
  bool locate(int* status, int* row) const;
  // Makes the card at `row` of `status` the current one and asks its focus.
  void focusCard(int status, int row);
  void requestFocus(int status, int row);
  // Rows a column inserted: the card moved from the keyboard may be there.
  void onRowsInserted(int status, int first, int last);
  void onMoveFailed(const QString& taskId);

  QPointer<KanbanBoard> board_;
  QString taskId_;
  // The current card was moved from the keyboard and has not landed yet.
  bool following_ = false;
};
