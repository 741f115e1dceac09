/*
 * Turns a role into its name and label, and a stored position back into a role, with technicien as
 * the fallback.
 */
#include "role.h"

QString roleName(Role role) {
  switch (role) {
    case Role::technicien: return QStringLiteral("technicien");
    case Role::preparateur: return QStringLiteral("preparateur");
    case Role::administrateur: return QStringLiteral("administrateur");
  }
  return QStringLiteral("technicien");
}

QString roleToString(Role role) { return QStringLiteral("Role.") + roleName(role); }

QString roleLabel(Role role) {
  QString name = roleName(role);
  // Needs a non-empty name, which roleName gives on every path.
  name[0] = name[0].toUpper();
  return name;
}

Role roleFromPosition(int position) {
  // Both ends are checked before indexing: -1 and 3 both give technicien.
  if (position >= 0 && position < static_cast<int>(kAllRoles.size())) return kAllRoles[position];
  return Role::technicien;
}
