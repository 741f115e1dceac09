#pragma once
// The working values of the task dialog and its actions. open() resets them
// for a new task (no id) or from the stored task of that id, so nothing leaks
// from one opening to the next; save and delete start their write without
// waiting, and the board shows the result when the box reports it.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <optional>

#include "kanban_task.h"
#include "message_queue.h"
#include "vessa_service.h"

class TaskEditor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // Empty for a new task.
  Q_PROPERTY(QString taskId READ taskId NOTIFY opened)
  Q_PROPERTY(bool editMode READ editMode NOTIFY opened)
  Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY opened)
  Q_PROPERTY(QString saveText READ saveText NOTIFY opened)
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
  // "Date de fin (non définie)" or "Date de fin: dd/MM/yyyy".
  Q_PROPERTY(QString dueText READ dueText NOTIFY dueChanged)
  Q_PROPERTY(bool hasDue READ hasDue NOTIFY dueChanged)
  // The picker's range and first day shown, as "yyyy-MM-dd": today up to
  // 1 January 2101, opening on the chosen day (or today).
  Q_PROPERTY(QString firstDay READ firstDay NOTIFY opened)
  Q_PROPERTY(QString lastDay READ lastDay CONSTANT)
  Q_PROPERTY(QString pickerDay READ pickerDay NOTIFY dueChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
  // The six accent colours, in the order the chooser shows them.
  Q_PROPERTY(QList<QColor> colorChoices READ colorChoices CONSTANT)
  // Which choice carries the ring, -1 for a colour that is none of them.
  Q_PROPERTY(int colorIndex READ colorIndex NOTIFY colorChanged)
  // "Êtes-vous sûr de vouloir supprimer la tâche \"<title>\" ?"
  Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY opened)

 public:
  static constexpr uint32_t kBlueAccent = 0xFF448AFF;
  static constexpr std::array<uint32_t, 6> kColorChoices = {
      0xFF448AFF,  // blue accent
      0xFFE040FB,  // purple accent
      0xFFFF5252,  // red accent
      0xFF69F0AE,  // green accent
      0xFFFFAB40,  // orange accent
      0xFFFF4081,  // pink accent
  };
  static QString missingFieldsText() {
    return QStringLiteral("Veuillez remplir le titre et la date de fin.");
  }

  explicit TaskEditor(QObject* parent = nullptr);
  ~TaskEditor() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  QString taskId() const { return taskId_; }
  bool editMode() const { return !taskId_.isEmpty(); }
  QString dialogTitle() const;
  QString saveText() const;
  QString title() const { return title_; }
  void setTitle(const QString& title);
  QString description() const { return description_; }
  void setDescription(const QString& description);
  std::optional<QDateTime> due() const { return due_; }
  bool hasDue() const { return due_.has_value(); }
  QString dueText() const;
  QString firstDay() const { return firstDay_.toString(Qt::ISODate); }
  QString lastDay() const { return QStringLiteral("2101-01-01"); }
  QString pickerDay() const;
  QColor color() const { return QColor::fromRgba(colorValue_); }
  uint32_t colorValue() const { return colorValue_; }
  QList<QColor> colorChoices() const;
  int colorIndex() const;
  QString deleteQuestion() const;

  // Resets the working values: empty `taskId` for a new task, else from the
  // stored task (false, and a new task, when there is none).
  Q_INVOKABLE bool open(const QString& taskId = {});
  // The day the picker gave ("yyyy-MM-dd"): at 00:00 it becomes the due
  // date; the day already chosen changes nothing. Returns whether it changed.
  Q_INVOKABLE bool pickDate(const QString& isoDay);
  Q_INVOKABLE void pickColor(const QColor& color);
  // Refuses (with the message) a title of blanks or a missing due date, and
  // an edit of a task deleted meanwhile (gone()); else starts the write,
  // emits saved() and returns true.
  Q_INVOKABLE bool submit();
  // Starts deleting the task being edited; nothing for a new one.
  Q_INVOKABLE void deleteTask();

 signals:
  void serviceChanged();
  void messagesChanged();
  void opened();
  void titleChanged();
  void descriptionChanged();
  void dueChanged();
  void colorChanged();
  void saved();
  // The write was refused after the dialog closed: the working values are
  // what was typed again; the board reopens the dialog on them.
  void saveRefused();
  // The task being edited was deleted meanwhile: nothing was saved.
  void gone();

 private:
  // The working values of a refused save, back in the dialog.
  void reopen(const KanbanTask& typed, bool edit);

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QString taskId_;
  KanbanStatus status_ = KanbanStatus::todo;  // of the task as opened
  QString title_;
  QString description_;
  std::optional<QDateTime> due_;
  uint32_t colorValue_ = kBlueAccent;
  QDate firstDay_;
};
