#pragma once
// A box name becomes a file name ("<name>.vessa" and its companions) on every
// platform, so a name that Windows could not store as a file is refused
// everywhere: a box file made here must open there and back.

#include <optional>
#include <string>

namespace vessa {

// Why the name cannot name a box file, or nothing when it can.
std::optional<std::string> boxNameProblem(const std::string& name);

// Throws VessaError "The box name \"<name>\" cannot be used as a file name:
// <problem>." when boxNameProblem finds one.
void checkBoxName(const std::string& name);

}  // namespace vessa
