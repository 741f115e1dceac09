#pragma once
// A small JSON text builder that keeps members in the order they are added
// (record fields come out in field order), for the inspector's output lines.

#include <QDateTime>
#include <QString>

#include <string>
#include <string_view>

#include "vessa/key.h"
#include "vessa/value.h"

namespace inspector {

// A JSON string literal, quotes included; control characters escaped.
std::string jsonString(std::string_view utf8);
std::string jsonText(const QString& text);
// A JSON number; non-finite doubles become the strings "NaN", "Infinity", "-Infinity".
std::string jsonNumber(double x);
std::string jsonNumber(int64_t n);
// ISO 8601 with milliseconds and the zone: "2024-06-01T00:00:00.000+02:00" or "...Z".
std::string jsonDateTime(const QDateTime& dateTime);

// The key as a number or a string.
std::string keyJson(const vessa::Key& key);

// Any stored value. Records and enumerations of the application's codecs
// come out as objects with their field names; other objects by type name.
std::string valueJson(const vessa::Value& value);

// Builds {"a":1,"b":2} in insertion order.
class JsonObject {
 public:
  JsonObject& add(std::string_view name, const std::string& json);
  std::string str() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
  bool first_ = true;
};

}  // namespace inspector
