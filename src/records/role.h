#pragma once
// A collaborator's function. The position is the byte stored on disk and the
// index screens use for labels, so the order of the values is fixed.

#include <QString>

#include <array>
#include <cstdint>

enum class Role : uint8_t { technicien = 0, preparateur = 1, administrateur = 2 };

inline constexpr std::array<Role, 3> kAllRoles = {Role::technicien, Role::preparateur,
                                                  Role::administrateur};

// "technicien", "preparateur", "administrateur".
QString roleName(Role role);
// "Role.technicien" and so on.
QString roleToString(Role role);
// The name with its first letter in upper case: "Technicien".
QString roleLabel(Role role);
// The value at a stored position; any unknown position is technicien.
Role roleFromPosition(int position);
