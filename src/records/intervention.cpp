#include "intervention.h"

Intervention::Intervention(QString id, QString equipementId, QDateTime dateDebut,
                           QDateTime dateFin, QString type, double cout, int64_t duree,
                           bool urgente)
    : id(std::move(id)),
      equipementId(std::move(equipementId)),
      dateDebut(std::move(dateDebut)),
      dateFin(std::move(dateFin)),
      type(std::move(type)),
      cout(cout),
      duree(duree),
      urgente(urgente) {}
