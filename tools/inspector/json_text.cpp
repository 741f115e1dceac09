/*
 * Turns stored keys and values into JSON text for the inspector's output lines. valueJson switches
 * on the kind of the value and either writes a scalar through jsonString, jsonNumber or
 * jsonDateTime, or calls itself for the elements of lists and maps. Records go to objectJson,
 * which comes back to valueJson for their link lists. Maps, link lists and big integers are
 * wrapped in an object whose one member name starts with "$".
 */
#include "json_text.h"

#include <cmath>
#include <charconv>
#include <cstdio>

#include "record_json.h"
#include "vessa/vessa_list.h"

namespace inspector {

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  // The byte is unsigned so that UTF-8 bytes from 0x80 up do not compare below 0x20; they pass
  // through unescaped.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonText(const QString& text) { return jsonString(text.toStdString()); }

std::string jsonNumber(double x) {
  if (std::isnan(x)) return "\"NaN\"";
  if (std::isinf(x)) return x > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // The shortest text that reads back as the same double; a whole number
  // keeps a ".0" so that a real still reads as a real.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
  std::string text(buf, end);
  // 300 becomes 300.0, while 49.99 and 1e+22 already hold a point or an exponent and stay as they
  // are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string jsonNumber(int64_t n) { return std::to_string(n); }

std::string jsonDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return "null";
  // Local times carry their offset so that the text names one instant.
  const QDateTime shown = dateTime.timeSpec() == Qt::UTC
                              ? dateTime
                              : dateTime.toOffsetFromUtc(dateTime.offsetFromUtc());
  return jsonText(shown.toString(Qt::ISODateWithMs));
}

std::string keyJson(const vessa::Key& key) {
  return key.isInt() ? jsonNumber(key.asInt()) : jsonString(key.asString());
}

namespace {

QDateTime fromMicros(int64_t micros, Qt::TimeSpec spec) {
  int64_t ms = micros / 1000;
  // Division truncates toward zero, so a time before 1970 is moved down to the earlier
  // millisecond: -1500 gives -1, then -2.
  if (micros % 1000 < 0) --ms;
  return QDateTime::fromMSecsSinceEpoch(ms, spec);
}

template <class List, class Each>
std::string array(const List& list, Each each) {
  std::string out = "[";
  bool first = true;
  for (const auto& element : list) {
    if (!first) out += ",";
    first = false;
    out += each(element);
  }
  return out + "]";
}

}  // namespace

std::string valueJson(const vessa::Value& v) {
  using Kind = vessa::Value::Kind;
  switch (v.kind()) {
    case Kind::Null: return "null";
    case Kind::Int: return jsonNumber(v.asInt());
    case Kind::Double: return jsonNumber(v.asDouble());
    case Kind::Bool: return v.asBool() ? "true" : "false";
    case Kind::String: return jsonString(v.asString());
    case Kind::Bytes:
      // std::to_string takes the byte as an int, so it prints as a number and not as a character.
      return array(v.asBytes(), [](uint8_t b) { return std::to_string(b); });
    case Kind::IntList:
      return array(v.asIntList(), [](int64_t n) { return jsonNumber(n); });
    case Kind::DoubleList:
      return array(v.asDoubleList(), [](double x) { return jsonNumber(x); });
    case Kind::BoolList:
      return array(v.asBoolList(), [](bool b) { return std::string(b ? "true" : "false"); });
    case Kind::StringList:
      return array(v.asStringList(), [](const std::string& s) { return jsonString(s); });
    case Kind::List:
      return array(v.asList(), [](const vessa::Value& e) { return valueJson(e); });
    case Kind::Map:
      // A JSON object takes only strings as names, while a key here is itself a value, so the
      // entries come out as [key,value] pairs.
      return JsonObject()
          .add("$map", array(v.asMap(),
                             [](const auto& entry) {
                               return "[" + valueJson(entry.first) + "," +
                                      valueJson(entry.second) + "]";
                             }))
          .str();
    case Kind::LinkList: {
      const auto& list = v.asLinkList();
      return JsonObject()
          .add("$linkList",
               JsonObject()
                   .add("box", jsonString(list->boxName()))
                   .add("keys", array(list->keysForWrite(), keyJson))
                   .str())
          .str();
    }
    case Kind::DateTime:
      return jsonDateTime(fromMicros(v.asDateTime().microsSinceEpoch,
                                     v.asDateTime().isUtc ? Qt::UTC : Qt::LocalTime));
    case Kind::LocalDateTime:
      return jsonDateTime(fromMicros(v.asLocalDateTime().microsSinceEpoch, Qt::LocalTime));
    // The digits stay a string because many JSON readers hold numbers as doubles and would round
    // them beyond 2^53.
    case Kind::BigInt: return JsonObject().add("$bigInt", jsonString(v.asBigInt().decimal)).str();
    case Kind::Object: return objectJson(*v.asObject());
  }
  return "null";
}

// json goes in as it is, so the caller must pass finished JSON; only the name is quoted and
// escaped here. str() adds the closing brace to a copy, so members can still be added after it.
JsonObject& JsonObject::add(std::string_view name, const std::string& json) {
  if (!first_) text_ += ",";
  first_ = false;
  text_ += jsonString(name);
  text_ += ":";
  text_ += json;
  return *this;
}

}  // namespace inspector
