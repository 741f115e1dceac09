/*
 * Keeps the choices as a list of maps and searches it from the start by id. read() empties the
 * list, so addMissing() has to be called again after it.
 */
#include "equipement_choices.h"

#include <QVariantMap>

void EquipementChoices::read(const RecordRegister<Equipement>& equipements) {
  choices_.clear();
  for (const auto& e : equipements.all()) {
    if (!e) continue;
    choices_.append(QVariantMap{{QStringLiteral("id"), e->id},
                                {QStringLiteral("nom"), e->nom},
                                {QStringLiteral("type"), e->type}});
  }
}

bool EquipementChoices::addMissing(const QString& equipementId) {
  if (equipementId.isEmpty() || indexOf(equipementId) >= 0) return false;
  // The entry goes last, so the positions already handed out stay valid: after three choices it
  // gets position 3. It has no type.
  choices_.append(QVariantMap{{QStringLiteral("id"), equipementId},
                              {QStringLiteral("nom"), QStringLiteral("Équipement supprimé")}});
  return true;
}

int EquipementChoices::indexOf(const QString& equipementId) const {
  if (equipementId.isEmpty()) return -1;
  for (qsizetype i = 0; i < choices_.size(); ++i)
    if (choices_[i].toMap().value(QStringLiteral("id")).toString() == equipementId) return int(i);
  return -1;
}
