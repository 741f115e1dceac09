#pragma once
// Tasks made in one line, and a kanban box set to exactly a list of them.

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include "equipements_test_support.h"
#include "kanban_task.h"

namespace kanban_test {

using equipements_test::await;
using equipements_test::drainEvents;

using Tasks = std::vector<std::shared_ptr<KanbanTask>>;

inline KanbanStatus statusNamed(const QString& name) {
  for (KanbanStatus s : kAllKanbanStatuses)
    if (kanbanStatusName(s) == name) return s;
  qWarning("unknown status %s", qPrintable(name));
  return KanbanStatus::todo;
}

// "id:status" (status as "todo", "inProgress", "done"); the title is
// "Tâche " + id, due on 5 March 2026 at 09:00, blue.
inline Tasks tasksFrom(const QStringList& lines) {
  Tasks out;
  for (const QString& line : lines) {
    const auto parts = line.split(':');
    out.push_back(std::make_shared<KanbanTask>(
        parts[0], QStringLiteral("Tâche ") + parts[0], QString(),
        QDateTime(QDate(2026, 3, 5), QTime(9, 0)), statusNamed(parts[1]), 0xFF2196F3u));
  }
  return out;
}

// The kanban box holds these tasks, stored in this order under their ids,
// and nothing else.
inline void setTasks(VessaService& service, const Tasks& tasks) {
  auto& box = *service.kanbanTasksBox();
  await(box.deleteAll(box.keys()));
  std::vector<std::pair<vessa::Key, std::shared_ptr<KanbanTask>>> entries;
  for (const auto& t : tasks) entries.emplace_back(vessa::Key(t->id.toStdString()), t);
  await(box.putAll(std::move(entries)));
  drainEvents();
}

inline std::shared_ptr<KanbanTask> stored(VessaService& service, const QString& id) {
  return service.kanbanTasksBox()->get(vessa::Key(id.toStdString()));
}

}  // namespace kanban_test
