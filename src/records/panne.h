#pragma once
// One breakdown of one piece of equipment, stored under its id.

#include <QDateTime>
#include <QString>

#include <optional>

#include "vessa/vessa_object.h"

class Panne : public vessa::VessaObject {
 public:
  Panne() = default;
  Panne(QString id, QString equipementId, QDateTime datePanne,
        std::optional<QDateTime> dateReparation, QString cause);

  QString id;
  QString equipementId;
  QDateTime datePanne;
  std::optional<QDateTime> dateReparation;  // empty while not repaired
  QString cause;

  bool isRepaired() const { return dateReparation.has_value(); }
};
