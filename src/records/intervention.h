#pragma once
// One maintenance intervention on one piece of equipment, stored under its id.

#include <QDateTime>
#include <QString>

#include <cstdint>

#include "vessa/vessa_object.h"

class Intervention : public vessa::VessaObject {
 public:
  Intervention() = default;
  Intervention(QString id, QString equipementId, QDateTime dateDebut, QDateTime dateFin,
               QString type, double cout, int64_t duree, bool urgente);

  QString id;
  QString equipementId;  // nothing checks that this equipment exists
  QDateTime dateDebut;
  QDateTime dateFin;
  QString type;  // "Préventive" or "Corrective"
  double cout = 0.0;   // euros
  int64_t duree = 0;   // whole hours
  bool urgente = false;
};
