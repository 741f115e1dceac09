#include "kanban_status.h"

QString kanbanStatusName(KanbanStatus status) {
  switch (status) {
    case KanbanStatus::todo: return QStringLiteral("todo");
    case KanbanStatus::inProgress: return QStringLiteral("inProgress");
    case KanbanStatus::done: return QStringLiteral("done");
  }
  return QStringLiteral("todo");
}

QString kanbanStatusToString(KanbanStatus status) {
  return QStringLiteral("KanbanStatus.") + kanbanStatusName(status);
}

KanbanStatus kanbanStatusFromPosition(int position) {
  if (position >= 0 && position < static_cast<int>(kAllKanbanStatuses.size()))
    return kAllKanbanStatuses[position];
  return KanbanStatus::todo;
}
