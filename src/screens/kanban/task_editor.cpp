#include "task_editor.h"

#include <QDebug>
#include <QTimer>
#include <QUuid>

#include "clock.h"
#include "write_job.h"
#include "french_format.h"

namespace {

std::shared_ptr<KanbanTask> storedTask(VessaService* service, const QString& id) {
  if (!service || id.isEmpty()) return nullptr;
  return service->kanbanTaskRegister().get(id);
}

}  // namespace

TaskEditor::TaskEditor(QObject* parent) : QObject(parent), firstDay_(Clock::now().date()) {}

TaskEditor::~TaskEditor() = default;

void TaskEditor::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
}

void TaskEditor::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

QString TaskEditor::dialogTitle() const {
  return editMode() ? QStringLiteral("Modifier la tâche") : QStringLiteral("Ajouter une tâche");
}

QString TaskEditor::saveText() const {
  return editMode() ? QStringLiteral("Modifier") : QStringLiteral("Ajouter");
}

void TaskEditor::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  emit titleChanged();
}

void TaskEditor::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  emit descriptionChanged();
}

QString TaskEditor::dueText() const {
  return due_ ? QStringLiteral("Date de fin: ") + french_format::shortDate(*due_)
              : QStringLiteral("Date de fin (non définie)");
}

QString TaskEditor::pickerDay() const {
  // A due date before today opens the picker on today, its first day.
  const QDate day = due_ ? due_->toLocalTime().date() : firstDay_;
  return std::max(day, firstDay_).toString(Qt::ISODate);
}

QList<QColor> TaskEditor::colorChoices() const {
  QList<QColor> colors;
  for (uint32_t value : kColorChoices) colors.append(QColor::fromRgba(value));
  return colors;
}

int TaskEditor::colorIndex() const {
  for (size_t i = 0; i < kColorChoices.size(); ++i)
    if (kColorChoices[i] == colorValue_) return int(i);
  return -1;
}

QString TaskEditor::deleteQuestion() const {
  return QStringLiteral("Êtes-vous sûr de vouloir supprimer la tâche \"") + title_ +
         QStringLiteral("\" ?");
}

bool TaskEditor::open(const QString& taskId) {
  const auto task = storedTask(service_, taskId);
  // The picker's first day is the day the dialog opens.
  firstDay_ = Clock::now().date();
  if (task) {
    taskId_ = task->id;
    status_ = task->status;
    title_ = task->title;
    description_ = task->description;
    due_ = task->dueDate;
    colorValue_ = task->colorValue;
  } else {
    taskId_.clear();
    status_ = KanbanStatus::todo;
    title_.clear();
    description_.clear();
    due_.reset();
    colorValue_ = kBlueAccent;
  }
  emit titleChanged();
  emit descriptionChanged();
  emit dueChanged();
  emit colorChanged();
  emit opened();
  return task != nullptr || taskId.isEmpty();
}

bool TaskEditor::pickDate(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) return false;
  // Compared by day: a stored due date may carry a time of day, and picking
  // its own day again must not move it to midnight.
  if (due_ && due_->toLocalTime().date() == day) return false;
  due_ = day.startOfDay(Qt::LocalTime);
  emit dueChanged();
  return true;
}

void TaskEditor::pickColor(const QColor& color) {
  if (!color.isValid()) return;
  const uint32_t value = color.rgba();
  if (value == colorValue_) return;
  colorValue_ = value;
  emit colorChanged();
}

bool TaskEditor::submit() {
  // Checked after trimming, stored as typed.
  if (title_.trimmed().isEmpty() || !due_) {
    if (messages_) messages_->show(missingFieldsText());
    return false;
  }
  if (!service_) {
    qWarning() << "TaskEditor: no data service to save to";
    return false;
  }
  QString id = taskId_;
  KanbanStatus status = KanbanStatus::todo;
  if (editMode()) {
    // The status is the stored one: a move made while the dialog was open
    // is kept.
    const auto stored = storedTask(service_, taskId_);
    if (!stored) {
      // Deleted meanwhile: saving would bring it back under its old id.
      if (messages_) messages_->show(QStringLiteral("Tâche non trouvée ou supprimée."));
      emit gone();
      return false;
    }
    status = stored->status;
  } else {
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  auto task = std::make_shared<KanbanTask>(id, title_, description_, *due_, status, colorValue_);
  // Refused: the dialog opens again on what was typed. After the current
  // event, as an inline write fails before the dialog has closed.
  auto giveBack = [self = QPointer<TaskEditor>(this), typed = *task, edit = editMode()] {
    if (self) QTimer::singleShot(0, self.data(), [self, typed, edit] { self->reopen(typed, edit); });
  };
  ornavel::runWrite(service_->addOrUpdateKanbanTask(std::move(task)),
                    {.operation = editMode() ? ornavel::WriteOperation::modify
                                             : ornavel::WriteOperation::add,
                     .undo = giveBack},
                    messages_);
  emit saved();
  return true;
}

void TaskEditor::reopen(const KanbanTask& typed, bool edit) {
  taskId_ = edit ? typed.id : QString();
  status_ = typed.status;
  title_ = typed.title;
  description_ = typed.description;
  due_ = typed.dueDate;
  colorValue_ = typed.colorValue;
  emit opened();
  emit titleChanged();
  emit descriptionChanged();
  emit dueChanged();
  emit colorChanged();
  emit saveRefused();
}

void TaskEditor::deleteTask() {
  if (!editMode() || !service_) return;
  ornavel::runWrite(service_->deleteKanbanTask(taskId_), ornavel::WriteOperation::remove,
                    messages_);
}
