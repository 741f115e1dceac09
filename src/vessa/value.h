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

// A value kept on the heap with value semantics (a copy copies it): texts,
// lists, maps and big integers live there, so that a Value is 24 bytes
// where the widest of them made it 48, and the key index holds one per
// entry. Records (shared objects) and the small kinds stay inline.
template <class T>
class Boxed {
 public:
  explicit Boxed(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& o) : p_(std::make_unique<T>(o.get())) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& o) {
    p_ = std::make_unique<T>(o.get());
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  ~Boxed() = default;

  // A moved-from box reads as an empty value, as a moved-from string did.
  const T& get() const {
    if (p_) return *p_;
    static const T empty{};
    return empty;
  }
  bool operator==(const Boxed& o) const { return get() == o.get(); }

 private:
  std::unique_ptr<T> p_;
};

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
  Value(std::string s) : v_(Boxed<std::string>(std::move(s))) {}  // NOLINT
  Value(const char* s) : Value(std::string(s)) {}            // NOLINT
  Value(std::vector<uint8_t> b) : v_(Boxed<std::vector<uint8_t>>(std::move(b))) {}  // NOLINT
  Value(std::vector<int64_t> l) : v_(Boxed<std::vector<int64_t>>(std::move(l))) {}  // NOLINT
  Value(std::vector<double> l) : v_(Boxed<std::vector<double>>(std::move(l))) {}  // NOLINT
  Value(std::vector<bool> l) : v_(Boxed<std::vector<bool>>(std::move(l))) {}  // NOLINT
  Value(std::vector<std::string> l)  // NOLINT
      : v_(Boxed<std::vector<std::string>>(std::move(l))) {}
  Value(ValueList l) : v_(Boxed<ValueList>(std::move(l))) {}  // NOLINT
  Value(ValueMap m) : v_(Boxed<ValueMap>(std::move(m))) {}  // NOLINT
  Value(std::shared_ptr<VessaList> l) : v_(std::move(l)) {}  // NOLINT
  Value(DateTime d) : v_(d) {}                               // NOLINT
  Value(LocalDateTime d) : v_(d) {}                          // NOLINT
  Value(BigInt b) : v_(Boxed<BigInt>(std::move(b))) {}      // NOLINT
  Value(std::shared_ptr<Object> o) : v_(std::move(o)) {}     // NOLINT
  template <class T>
    requires std::is_base_of_v<Object, T>
  Value(std::shared_ptr<T> o) : v_(std::shared_ptr<Object>(std::move(o))) {}  // NOLINT

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }

  int64_t asInt() const { return std::get<int64_t>(v_); }
  double asDouble() const { return std::get<double>(v_); }
  bool asBool() const { return std::get<bool>(v_); }
  const std::string& asString() const { return std::get<Boxed<std::string>>(v_).get(); }
  const std::vector<uint8_t>& asBytes() const {
    return std::get<Boxed<std::vector<uint8_t>>>(v_).get();
  }
  const std::vector<int64_t>& asIntList() const {
    return std::get<Boxed<std::vector<int64_t>>>(v_).get();
  }
  const std::vector<double>& asDoubleList() const {
    return std::get<Boxed<std::vector<double>>>(v_).get();
  }
  const std::vector<bool>& asBoolList() const {
    return std::get<Boxed<std::vector<bool>>>(v_).get();
  }
  const std::vector<std::string>& asStringList() const {
    return std::get<Boxed<std::vector<std::string>>>(v_).get();
  }
  const ValueList& asList() const { return std::get<Boxed<ValueList>>(v_).get(); }
  const ValueMap& asMap() const { return std::get<Boxed<ValueMap>>(v_).get(); }
  const std::shared_ptr<VessaList>& asLinkList() const {
    return std::get<std::shared_ptr<VessaList>>(v_);
  }
  const DateTime& asDateTime() const { return std::get<DateTime>(v_); }
  const LocalDateTime& asLocalDateTime() const { return std::get<LocalDateTime>(v_); }
  const BigInt& asBigInt() const { return std::get<Boxed<BigInt>>(v_).get(); }
  const std::shared_ptr<Object>& asObject() const { return std::get<std::shared_ptr<Object>>(v_); }

  // The held object as T, or null when the value is not an object of type T.
  template <class T>
  std::shared_ptr<T> as() const;

  // Deep equality for plain kinds; objects and link lists compare by identity.
  bool operator==(const Value& o) const;

  // Diagnostic text (used by Frame's text form).
  std::string toString() const;

  // Name of the held kind for messages ("int", "DateTime", a record's class).
  std::string typeName() const;

 private:
  // In the order of Kind.
  std::variant<std::monostate, int64_t, double, bool, Boxed<std::string>,
               Boxed<std::vector<uint8_t>>, Boxed<std::vector<int64_t>>,
               Boxed<std::vector<double>>, Boxed<std::vector<bool>>,
               Boxed<std::vector<std::string>>, Boxed<ValueList>, Boxed<ValueMap>,
               std::shared_ptr<VessaList>, DateTime, LocalDateTime, Boxed<BigInt>,
               std::shared_ptr<Object>>
      v_;
};

static_assert(sizeof(Value) == 24, "the wide kinds of a Value are boxed");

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

template <class T>
std::shared_ptr<T> Value::as() const {
  if (kind() != Kind::Object) return nullptr;
  const std::shared_ptr<Object>& object = asObject();
  // The exact type, the usual case, needs no dynamic cast.
  if (!object) return nullptr;
  const Object& stored = *object;
  if (typeid(stored) == typeid(T)) return std::static_pointer_cast<T>(object);
  return std::dynamic_pointer_cast<T>(object);
}

// An enumeration value carried as an Object, so that its codec can be found.
template <class E>
class EnumValue : public Object {
 public:
  explicit EnumValue(E v) : value(v) {}
  E value;
};

}  // namespace vessa
