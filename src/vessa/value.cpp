/*
 * Gives values their diagnostic text, type names and equality. Value's methods switch on the held
 * kind and pass the work to small formatting helpers; lists and maps call toString again for their
 * elements, so nesting is followed to any depth. demangledTypeName names the dynamic class of
 * objects and also serves the codec registry.
 */
#include "value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define VESSA_HAS_CXXABI 1
#endif

#include "vessa_list.h"

namespace vessa {
namespace {

// NaN and infinities are handled first, since ".0" would otherwise be added to their text.
// to_chars gives the shortest text that reads back as the same double and writes no terminator,
// hence the explicit end pointer. 1.0 comes out as "1" and becomes "1.0"; 1e+30 stays as it is.
std::string doubleText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // Whole numbers keep a decimal part so that they read as doubles.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

// "yyyy-MM-dd HH:mm:ss.mmmuuu", with "Z" for UTC.
std::string dateTimeText(int64_t micros, bool utc) {
  int64_t secs = micros / 1000000;
  int64_t frac = micros % 1000000;
  // Brings the fraction into 0..999999 for times before 1970: -1 microsecond becomes second -1
  // with fraction 999999, printed in UTC as 1969-12-31 23:59:59.999999Z.
  if (frac < 0) {
    frac += 1000000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm parts{};
  // Both functions may return a pointer to shared static storage, so the result is copied at once.
  // Null means the time cannot be broken down, and the raw count is printed instead.
  const std::tm* p = utc ? std::gmtime(&t) : std::localtime(&t);
  if (!p) return std::to_string(micros) + "us";
  parts = *p;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%06lld%s", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<long long>(frac), utc ? "Z" : "");
  return buf;
}

template <class T, class F>
std::string listText(const std::vector<T>& items, F&& itemText) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ", ";
    s += itemText(items[i]);
  }
  return s + "]";
}

}  // namespace

// __cxa_demangle allocates its result with malloc, so it must be released with free. When
// demangling fails, the raw name is returned.
std::string demangledTypeName(const std::type_info& type) {
#ifdef VESSA_HAS_CXXABI
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && name) {
    std::string s(name);
    std::free(name);
    return s;
  }
  std::free(name);
#endif
  return type.name();
}

std::string Value::typeName() const {
  switch (kind()) {
    case Kind::Null: return "Null";
    case Kind::Int: return "int";
    case Kind::Double: return "double";
    case Kind::Bool: return "bool";
    case Kind::String: return "String";
    case Kind::Bytes: return "List<byte>";
    case Kind::IntList: return "List<int>";
    case Kind::DoubleList: return "List<double>";
    case Kind::BoolList: return "List<bool>";
    case Kind::StringList: return "List<String>";
    case Kind::List: return "List";
    case Kind::Map: return "Map";
    case Kind::LinkList: return "VessaList";
    case Kind::DateTime: return "DateTime";
    case Kind::LocalDateTime: return "DateTimeWithoutTZ";
    case Kind::BigInt: return "BigInt";
    case Kind::Object: {
      // typeid on the dereferenced pointer gives the record's actual class, not Object; a null
      // pointer is named like a null value.
      const Object* o = asObject().get();
      return o ? demangledTypeName(typeid(*o)) : "Null";
    }
  }
  // Reached when the variant is valueless after an exception, as its index then matches no case.
  return "?";
}

// The kinds must agree too: int 1 differs from double 1.0. Maps compare entry by entry, so the
// same entries in another order are unequal.
bool Value::operator==(const Value& o) const {
  // Plain kinds compare deeply; shared pointers (objects, link lists) by
  // identity; a double NaN equals nothing, itself included.
  return v_ == o.v_;
}

// Strings appear without quotes or escapes, so the text cannot be parsed back: the string "null"
// looks just like a null value.
std::string Value::toString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Int:
      return std::to_string(asInt());
    case Kind::Double:
      return doubleText(asDouble());
    case Kind::Bool:
      return asBool() ? "true" : "false";
    case Kind::String:
      return asString();
    case Kind::Bytes:
      return listText(asBytes(), [](uint8_t b) { return std::to_string(b); });
    case Kind::IntList:
      return listText(asIntList(), [](int64_t i) { return std::to_string(i); });
    case Kind::DoubleList:
      return listText(asDoubleList(), [](double d) { return doubleText(d); });
    case Kind::BoolList: {
      std::string s = "[";
      const auto& l = asBoolList();
      // The std::string makes this a string concatenation; two character pointers cannot be added.
      for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + std::string(l[i] ? "true" : "false");
      return s + "]";
    }
    case Kind::StringList:
      return listText(asStringList(), [](const std::string& x) { return x; });
    case Kind::List:
      return listText(asList(), [](const Value& v) { return v.toString(); });
    case Kind::Map: {
      std::string s = "{";
      const auto& m = asMap();
      for (size_t i = 0; i < m.size(); ++i) {
        if (i) s += ", ";
        s += m[i].first.toString() + ": " + m[i].second.toString();
      }
      return s + "}";
    }
    case Kind::LinkList: {
      // Only the box name is shown, not the member keys.
      const auto& l = asLinkList();
      if (!l) return "VessaList(null)";
      return "VessaList(box: " + l->boxName() + ")";
    }
    case Kind::DateTime:
      return dateTimeText(asDateTime().microsSinceEpoch, asDateTime().isUtc);
    case Kind::LocalDateTime:
      // Formatted in the machine's time zone, so the same value can print differently elsewhere.
      return dateTimeText(asLocalDateTime().microsSinceEpoch, false);
    case Kind::BigInt:
      return asBigInt().decimal;
    case Kind::Object: {
      const Object* o = asObject().get();
      if (!o) return "null";
      return "Instance of '" + demangledTypeName(typeid(*o)) + "'";
    }
  }
  return "?";
}

}  // namespace vessa
