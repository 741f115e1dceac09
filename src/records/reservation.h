#pragma once
// One appointment of the planning. Like Collaborateur, known by the integer key
// its box gave it; created empty, then filled in.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

#include "vessa/vessa_object.h"

class Reservation : public vessa::VessaObject {
 public:
  QDateTime startTime;
  QDateTime endTime;
  QString subject;
  uint32_t colorValue = 0;      // ARGB
  QList<int64_t> resourceIds;   // collaborator keys; deleted ones stay listed

  QColor color() const { return QColor::fromRgba(colorValue); }
};
