#pragma once
// The equipment a breakdown or an intervention form offers: every stored
// equipment as {id, nom, type}, in the register's key order. A record whose
// equipment was deleted since gets an entry "Équipement supprimé" standing
// for its id, so that saving without choosing another keeps it.

#include <QString>
#include <QVariantList>

#include "equipement.h"
#include "record_register.h"

class EquipementChoices {
 public:
  // The choices become the equipment stored now.
  void read(const RecordRegister<Equipement>& equipements);
  // Adds the entry of an id that no choice stands for; true when it did.
  bool addMissing(const QString& equipementId);
  // The position of the id among the choices; -1 for none or an empty id.
  int indexOf(const QString& equipementId) const;
  const QVariantList& list() const { return choices_; }

 private:
  QVariantList choices_;
};
