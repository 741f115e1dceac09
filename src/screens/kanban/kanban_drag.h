#pragma once
// The pointer gestures on the kanban board and its cards' context menu. A
// card held is lifted: its place stays empty and a copy follows the pointer;
// dropped on another column, the task moves there (to its place in key
// order), dropped anywhere else or on its own column, or when the gesture is
// cancelled, it goes back and nothing is written. The context menu moves its
// card to the column chosen. QML forwards the events (held, moved, entered
// and left a column, released, cancelled; menu opened, chosen, closed) and
// lays out; this class keeps the state and decides what a drop means.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KanbanBoard;

class KanbanDrag : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(KanbanBoard* board READ board WRITE setBoard NOTIFY boardChanged)
  Q_PROPERTY(State state READ state NOTIFY stateChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
  // The card carried, as its column showed it when it was lifted (empty
  // while nothing is carried).
  Q_PROPERTY(QString taskId READ taskId NOTIFY stateChanged)
  Q_PROPERTY(int status READ status NOTIFY stateChanged)
  Q_PROPERTY(QString title READ title NOTIFY stateChanged)
  Q_PROPERTY(QString description READ description NOTIFY stateChanged)
  Q_PROPERTY(QString dueText READ dueText NOTIFY stateChanged)
  // The copy's fill: the task's colour at an alpha of 204 out of 255.
  Q_PROPERTY(QColor floatingColor READ floatingColor NOTIFY stateChanged)
  // The pointer, in the coordinates of the layer the copy is drawn in.
  Q_PROPERTY(QPointF point READ point NOTIFY pointChanged)
  // The column under the copy that would take it (another one than its
  // own), or -1.
  Q_PROPERTY(int dropTarget READ dropTarget NOTIFY dropTargetChanged)
  // The card whose context menu is open, and its column (-1: none).
  Q_PROPERTY(QString menuTaskId READ menuTaskId NOTIFY stateChanged)
  Q_PROPERTY(int menuStatus READ menuStatus NOTIFY stateChanged)

 public:
  enum State { Idle, Dragging, MenuOpen };
  Q_ENUM(State)

  static constexpr int kFloatingAlpha = 204;

  explicit KanbanDrag(QObject* parent = nullptr);
  ~KanbanDrag() override;

  KanbanBoard* board() const { return board_; }
  void setBoard(KanbanBoard* board);

  State state() const { return state_; }
  bool dragging() const { return state_ == Dragging; }
  QString taskId() const { return state_ == Dragging ? card_.taskId : QString(); }
  int status() const { return state_ == Dragging ? card_.status : -1; }
  QString title() const { return state_ == Dragging ? card_.title : QString(); }
  QString description() const { return state_ == Dragging ? card_.description : QString(); }
  QString dueText() const { return state_ == Dragging ? card_.dueText : QString(); }
  QColor floatingColor() const;
  QPointF point() const { return point_; }
  int dropTarget() const;
  QString menuTaskId() const { return state_ == MenuOpen ? card_.taskId : QString(); }
  int menuStatus() const { return state_ == MenuOpen ? card_.status : -1; }

  // The press on a card was held: lifts it at `point`. False (nothing
  // lifted) for a task no column shows. A card already lifted, or a menu
  // open, gives way to this one.
  Q_INVOKABLE bool lift(const QString& taskId, QPointF point);
  // The pointer moved while a card is carried.
  Q_INVOKABLE void moveTo(QPointF point);
  // The copy entered, or left, the column of `status`.
  Q_INVOKABLE void enterColumn(int status);
  Q_INVOKABLE void leaveColumn(int status);
  // The press was released: the column the task moves to, or -1 when the
  // card goes back. The move starts once the release has been handled, as
  // the board then replaces the card that is handling it.
  Q_INVOKABLE int drop();
  // The gesture was taken away (the press cancelled): the card goes back.
  Q_INVOKABLE void cancel();

  // The context menu opens for this card; false for a task no column shows.
  Q_INVOKABLE bool openMenu(const QString& taskId);
  // An entry of the menu: moves its card to the column of `status`; false
  // when no menu is open or the card is already there.
  Q_INVOKABLE bool chooseMenu(int status);
  // The menu has closed, chosen or not.
  Q_INVOKABLE void closeMenu();

 signals:
  void boardChanged();
  void stateChanged();
  void pointChanged();
  void dropTargetChanged();

 private:
  struct Card {
    QString taskId;
    int status = -1;
    QString title;
    QString description;
    QString dueText;
    QColor color;
  };

  // The card as its column shows it, or nothing.
  bool readCard(const QString& taskId, Card* card) const;
  void setState(State state);
  void setHovered(int status);
  // A card carried that its column no longer shows (moved or deleted
  // elsewhere): its gesture cannot end on it, so it ends here.
  void checkCarriedStillShown();

  QPointer<KanbanBoard> board_;
  State state_ = Idle;
  Card card_;
  QPointF point_;
  int hovered_ = -1;
};
