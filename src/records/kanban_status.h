#pragma once
// The column of a kanban task. The position is the byte stored on disk and the
// index the board uses for its columns, so the order of the values is fixed.

#include <QString>

#include <array>
#include <cstdint>

enum class KanbanStatus : uint8_t { todo = 0, inProgress = 1, done = 2 };

inline constexpr std::array<KanbanStatus, 3> kAllKanbanStatuses = {
    KanbanStatus::todo, KanbanStatus::inProgress, KanbanStatus::done};

// "todo", "inProgress", "done".
QString kanbanStatusName(KanbanStatus status);
// "KanbanStatus.todo" and so on.
QString kanbanStatusToString(KanbanStatus status);
// The value at a stored position; any unknown position is todo.
KanbanStatus kanbanStatusFromPosition(int position);
