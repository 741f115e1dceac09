#pragma once
// The engine's value model: every kind of the box value encoding, held without
// losing which kind it is. An integer list stays an integer list, a map keeps
// its entry order, a local date-time stays distinct from a zoned one.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace vessa {

class Object;
class VessaList;
class VessaObject;

// A point in time, to the microsecond in memory (whole milliseconds on disk),
// in UTC or in local time as the flag says. Stored with type id 18.
struct DateTime {
  int64_t microsSinceEpoch = 0;
  bool isUtc = false;
  bool operator==(const DateTime&) const = default;
};

// A local date-time read back from type id 16; written back under 16.
struct LocalDateTime {
  int64_t microsSinceEpoch = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// An arbitrary-precision integer as its decimal text ("-" first when negative).
struct BigInt {
  std::string decimal;
  bool operator==(const BigInt&) const = default;
};

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<Value, Value>>;  // entries in stored order

class Value {
 public:
  enum class Kind : uint8_t {
    Null,
    Int,
    Double,
    Bool,
    String,
    Bytes,
    IntList,
    DoubleList,
    BoolList,
    StringList,
    List,
    Map,
    LinkList,
    DateTime,
    LocalDateTime,
    BigInt,
    Object,  // a value handled by a registered codec (records, enumerations)
  };

  Value() = default;  // null
  Value(std::nullptr_t) {}                                   // NOLINT
  Value(int64_t i) : v_(i) {}                                // NOLINT
  Value(int i) : v_(int64_t{i}) {}                           // NOLINT
  Value(double d) : v_(d) {}                                 // NOLINT
  Value(bool b) : v_(b) {}                                   // NOLINT
  Value(std::string s) : v_(std::move(s)) {}                 // NOLINT
  Value(const char* s) : v_(std::string(s)) {}               // NOLINT
  Value(std::vector<uint8_t> b) : v_(std::move(b)) {}        // NOLINT
  Value(std::vector<int64_t> l) : v_(std::move(l)) {}        // NOLINT
  Value(std::vector<double> l) : v_(std::move(l)) {}         // NOLINT
  Value(std::vector<bool> l) : v_(std::move(l)) {}           // NOLINT
  Value(std::vector<std::string> l) : v_(std::move(l)) {}    // NOLINT
  Value(ValueList l) : v_(std::move(l)) {}                   // NOLINT
  Value(ValueMap m) : v_(std::move(m)) {}                    // NOLINT
  Value(std::shared_ptr<VessaList> l) : v_(std::move(l)) {}  // NOLINT
  Value(DateTime d) : v_(d) {}                               // NOLINT
  Value(LocalDateTime d) : v_(d) {}                          // NOLINT
  Value(BigInt b) : v_(std::move(b)) {}                      // NOLINT
  Value(std::shared_ptr<Object> o) : v_(std::move(o)) {}     // NOLINT
  template <class T>
    requires std::is_base_of_v<Object, T>
  Value(std::shared_ptr<T> o) : v_(std::shared_ptr<Object>(std::move(o))) {}  // NOLINT

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }

  int64_t asInt() const { return std::get<int64_t>(v_); }
  double asDouble() const { return std::get<double>(v_); }
  bool asBool() const { return std::get<bool>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const std::vector<uint8_t>& asBytes() const { return std::get<std::vector<uint8_t>>(v_); }
  const std::vector<int64_t>& asIntList() const { return std::get<std::vector<int64_t>>(v_); }
  const std::vector<double>& asDoubleList() const { return std::get<std::vector<double>>(v_); }
  const std::vector<bool>& asBoolList() const { return std::get<std::vector<bool>>(v_); }
  const std::vector<std::string>& asStringList() const {
    return std::get<std::vector<std::string>>(v_);
  }
  const ValueList& asList() const { return std::get<ValueList>(v_); }
  const ValueMap& asMap() const { return std::get<ValueMap>(v_); }
  const std::shared_ptr<VessaList>& asLinkList() const {
    return std::get<std::shared_ptr<VessaList>>(v_);
  }
  const DateTime& asDateTime() const { return std::get<DateTime>(v_); }
  const LocalDateTime& asLocalDateTime() const { return std::get<LocalDateTime>(v_); }
  const BigInt& asBigInt() const { return std::get<BigInt>(v_); }
  const std::shared_ptr<Object>& asObject() const { return std::get<std::shared_ptr<Object>>(v_); }

  // The held object as T, or null when the value is not an object of type T.
  template <class T>
  std::shared_ptr<T> as() const {
    if (kind() != Kind::Object) return nullptr;
    return std::dynamic_pointer_cast<T>(asObject());
  }

  // Deep equality for plain kinds; objects and link lists compare by identity.
  bool operator==(const Value& o) const;

  // Diagnostic text (used by Frame's text form).
  std::string toString() const;

  // Name of the held kind for messages ("int", "DateTime", a record's class).
  std::string typeName() const;

 private:
  std::variant<std::monostate, int64_t, double, bool, std::string, std::vector<uint8_t>,
               std::vector<int64_t>, std::vector<double>, std::vector<bool>,
               std::vector<std::string>, ValueList, ValueMap, std::shared_ptr<VessaList>,
               DateTime, LocalDateTime, BigInt, std::shared_ptr<Object>>
      v_;
};

// Readable name of a C++ type (demangled where the toolchain allows).
std::string demangledTypeName(const std::type_info& type);

// Base of every value that a registered codec writes: records and
// enumerations. Polymorphic so that the registry can match exact and base types.
class Object {
 public:
  virtual ~Object() = default;
  // The stored record this object is, or null: the key index asks this of
  // every value it takes, and a virtual call costs less than a dynamic cast.
  virtual VessaObject* asVessaObject() { return nullptr; }
};

// An enumeration value carried as an Object, so that its codec can be found.
template <class E>
class EnumValue : public Object {
 public:
  explicit EnumValue(E v) : value(v) {}
  E value;
};

}  // namespace vessa
