#pragma once
// The kanban board: three columns, one per status, each listing its tasks in
// the register's key order. The columns follow the kanban register's changes:
// a burst of changes gives one pass that moves every column to what the
// register holds with row-level signals, so a moved task is one removal in its old
// column and one insertion in its new one (a view animates one card).

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <vector>

#include "kanban_task.h"
#include "message_queue.h"
#include "record_list_model.h"
#include "service_list_model.h"
#include "vessa_service.h"
#include "write_operation.h"

class KanbanColumnModel : public RecordListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A column belongs to its KanbanBoard.")
  // The KanbanStatus position: 0 todo, 1 inProgress, 2 done.
  Q_PROPERTY(int status READ status CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)

 public:
  enum Role {
    TaskIdRole = Qt::UserRole + 1,
    TitleRole,
    DescriptionRole,
    DueTextRole,  // "Échéance: dd/MM/yyyy"
    ColorRole,    // the task's colour, opaque
    StatusRole,
  };
  Q_ENUM(Role)

  explicit KanbanColumnModel(KanbanStatus status, QObject* parent = nullptr);

  int status() const { return int(status_); }
  KanbanStatus kanbanStatus() const { return status_; }
  QString title() const;
  QString emptyText() const;
  int count() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The row of a task, or -1.
  Q_INVOKABLE int rowOf(const QString& taskId) const;
  // The task ids in row order.
  QStringList taskIds() const;

  // Moves the rows to these tasks (already of this column, in key order).
  void setTasks(const std::vector<std::shared_ptr<KanbanTask>>& tasks);

 signals:
  void countChanged();

 private:
  // What a card shows, copied: a record changed in place must still show as
  // a change.
  struct Row {
    QString id;
    QString title;
    QString description;
    QDateTime dueDate;
    uint32_t colorValue = 0;
  };

  KanbanStatus status_;
  std::vector<Row> rows_;
};

// The board is a list of its three columns (role "column"), fed like every
// list of the screens: it rebuilds after the service's notifications and the
// kanban register's announced changes, one pass per burst.
class KanbanBoard : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(KanbanColumnModel* todo READ todo CONSTANT)
  Q_PROPERTY(KanbanColumnModel* inProgress READ inProgress CONSTANT)
  Q_PROPERTY(KanbanColumnModel* done READ done CONSTANT)
  // The three columns, left to right.
  Q_PROPERTY(QList<QObject*> columns READ columns CONSTANT)

 public:
  static QString moveFailedText() { return ornavel::notDoneText(ornavel::WriteOperation::move); }
  // "Tâche \"<title>\" déplacée vers <todo|inProgress|done>".
  static QString movedText(const QString& title, KanbanStatus status);

  enum Role { ColumnRole = Qt::UserRole + 1 };

  explicit KanbanBoard(QObject* parent = nullptr);
  ~KanbanBoard() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  KanbanColumnModel* todo() const { return columns_[0]; }
  KanbanColumnModel* inProgress() const { return columns_[1]; }
  KanbanColumnModel* done() const { return columns_[2]; }
  QList<QObject*> columns() const { return {columns_[0], columns_[1], columns_[2]}; }
  KanbanColumnModel* column(KanbanStatus status) const { return columns_[size_t(status)]; }

  // Moves the task to the column of `targetStatus` (a KanbanStatus
  // position): the write starts without waiting and the move is told. A task
  // already there, an unknown task or status writes nothing and returns
  // false. If the write fails, the register holds the stored task again, its
  // card goes back and the user reads moveFailedText() and why; while the
  // register is closed or held by a restore, the move is refused and told.
  Q_INVOKABLE bool moveTask(const QString& taskId, int targetStatus);

  // The cards on the board (the search, in the title and description, hides
  // the others).
  int shownCount() const override;

 signals:
  // A move's write has failed (after the card went back).
  void moveFailed(const QString& taskId);

 private:
  // Reads the register into the three columns.
  void refresh() override;

  std::array<KanbanColumnModel*, 3> columns_{};
};
