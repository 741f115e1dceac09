/*
 * Builds a breakdown by moving its arguments into place; with an empty dateReparation,
 * isRepaired() returns false.
 */
#include "panne.h"

Panne::Panne(QString id, QString equipementId, QDateTime datePanne,
             std::optional<QDateTime> dateReparation, QString cause)
    : id(std::move(id)),
      equipementId(std::move(equipementId)),
      datePanne(std::move(datePanne)),
      dateReparation(std::move(dateReparation)),
      cause(std::move(cause)) {}
