#pragma once
// One member of the staff. It has no id field: its identity is the integer key
// its box gave it when it was first added. Created empty, then filled in.

#include <QString>

#include "role.h"
#include "vessa/vessa_object.h"

class Collaborateur : public vessa::VessaObject {
 public:
  QString nom;
  QString prenom;
  Role fonction = Role::technicien;

  // prenom, one space, nom; nothing trimmed.
  QString nomComplet() const { return prenom + QLatin1Char(' ') + nom; }
};
