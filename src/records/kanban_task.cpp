/*
 * Builds a task by moving its texts and date into place; an absent colour becomes
 * kDefaultColorValue, whereas a given 0 is kept.
 */
#include "kanban_task.h"

KanbanTask::KanbanTask(QString id, QString title, QString description, QDateTime dueDate,
                       KanbanStatus status, std::optional<uint32_t> colorValue)
    : id(std::move(id)),
      title(std::move(title)),
      description(std::move(description)),
      dueDate(std::move(dueDate)),
      status(status),
      colorValue(colorValue.value_or(kDefaultColorValue)) {}
