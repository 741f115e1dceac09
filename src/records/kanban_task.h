#pragma once
// One task of the kanban board, stored under its id.

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

#include "kanban_status.h"
#include "vessa/vessa_object.h"

class KanbanTask : public vessa::VessaObject {
 public:
  static constexpr uint32_t kDefaultColorValue = 0xFF2196F3;  // Material blue

  KanbanTask(QString id, QString title, QString description, QDateTime dueDate,
             KanbanStatus status, std::optional<uint32_t> colorValue = std::nullopt);

  QString id;
  QString title;
  QString description;  // may be empty
  QDateTime dueDate;
  KanbanStatus status;
  uint32_t colorValue;  // ARGB

  QColor color() const { return QColor::fromRgba(colorValue); }
};
