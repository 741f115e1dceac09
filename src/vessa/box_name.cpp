/*
 * Decides whether a box name can serve as a file name. boxNameProblem scans the characters first
 * and then asks reservedDevice about the whole name, so the first problem found is the one
 * reported; checkBoxName turns that text into an exception.
 */
#include "box_name.h"

#include <array>
#include <string_view>

#include "errors.h"

namespace vessa {
namespace {

constexpr std::string_view kForbidden = "<>:\"|?*";

// Changes ASCII letters only, so the result does not depend on the locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows maps a file name whose stem (up to the first dot, trailing blanks
// and dots dropped) is a device name to that device, whatever its extension.
std::optional<std::string> reservedDevice(const std::string& name) {
  // Without a dot, find gives npos and the whole name is the stem. "con .txt" gives "con ", then
  // "con", and is reported as "CON".
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  for (char& c : stem) c = upper(c);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const auto device : kPlain) {
    if (stem == device) return stem;
  }
  // COM1 to COM9 and LPT1 to LPT9 match; "COM0" and "COM10" do not. The size test comes first so
  // that stem[3] exists.
  if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
      stem[3] <= '9') {
    return stem;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> boxNameProblem(const std::string& name) {
  for (const char c : name) {
    // Where char is signed, the UTF-8 byte 0xC3 would be negative and pass for a control
    // character; the cast keeps non-ASCII names usable.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "it contains a path separator";
    if (byte < 0x20 || byte == 0x7f) return "it contains a control character";
    if (kForbidden.find(c) != std::string_view::npos) {
      return std::string("it contains the character \"") + c + "\"";
    }
  }
  if (const auto device = reservedDevice(name)) return "\"" + *device + "\" is a reserved device name";
  return std::nullopt;
}

void checkBoxName(const std::string& name) {
  if (const auto problem = boxNameProblem(name)) {
    throw VessaError("The box name \"" + name + "\" cannot be used as a file name: " + *problem + ".");
  }
}

}  // namespace vessa
