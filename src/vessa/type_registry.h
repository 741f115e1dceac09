#pragma once
// Codecs by stored type id. Stored ids are bytes of the value encoding: 16..18
// for the built-in codecs, 32..255 for the application's codecs (their own id
// 0..223 plus 32). The registry remembers the order of registration, which
// decides the codec of a value when several could write it: the first whose
// type is exactly the value's type, else the first whose type is a base of it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "type_adapter.h"
#include "value.h"
#include "vessa_list.h"

namespace vessa {

// A codec with its stored type id and the type of the values it writes.
struct ResolvedAdapter {
  std::shared_ptr<TypeAdapterBase> adapter;
  int storedTypeId = 0;
  std::string valueTypeName;
  Value::Kind valueKind = Value::Kind::Object;
  // For Object values: the exact class, and a test for "is that class or
  // derives from it". Unset for codecs of built-in kinds.
  std::optional<std::type_index> objectType;
  std::function<bool(const Object&)> isInstance;

  bool matchesExactly(const Value& v) const;
  bool matchesAsBase(const Value& v) const;
};

class TypeRegistry {
 public:
  virtual ~TypeRegistry() = default;

  // Registers the codec for values of T (a record or an EnumValue<E>).
  // Unless internal, the codec's typeId must be 0..223 and free; it is stored
  // as typeId + 32. Internal codecs keep their id and replace an earlier codec
  // under it in place.
  template <class T>
  void registerAdapter(std::shared_ptr<TypeAdapter<T>> adapter, bool internal = false) {
    static_assert(std::is_base_of_v<Object, T>, "codecs write Object-derived values");
    ResolvedAdapter entry;
    entry.adapter = std::move(adapter);
    entry.valueKind = Value::Kind::Object;
    entry.valueTypeName = demangledTypeName(typeid(T));
    entry.objectType = std::type_index(typeid(T));
    entry.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    addAdapter(std::move(entry), internal, std::is_same_v<T, Object>);
  }

  // True when a codec is registered under application id typeId (0..223);
  // VessaError "TypeId t not allowed." outside that range.
  virtual bool isAdapterRegistered(int typeId) const = 0;

  // The entry under a stored type id, or null. The pointer stays valid until
  // the entry is replaced.
  virtual const ResolvedAdapter* findAdapterForTypeId(int storedTypeId) const = 0;

  // The entry that writes this value, or null.
  virtual const ResolvedAdapter* findAdapterForValue(const Value& value) const = 0;

  // A link list read from a file (type id 12). The engine makes lists that can
  // resolve their members against its open boxes.
  virtual std::shared_ptr<VessaList> makeStoredLinkList(std::string boxName,
                                                        std::vector<Key> keys) const {
    return std::make_shared<VessaList>(std::move(boxName), std::move(keys));
  }

  // Adds a codec; the work behind registerAdapter. dynamicType is true when
  // the codec claims every object (T = Object), which earns a warning.
  virtual void addAdapter(ResolvedAdapter entry, bool internal, bool dynamicType) = 0;
};

class TypeRegistryImpl : public TypeRegistry {
 public:
  // Registers the built-in codecs, in this order: DateTimeWithTimezoneAdapter
  // (18), DateTimeAdapter (16), BigIntAdapter (17).
  TypeRegistryImpl();

  bool isAdapterRegistered(int typeId) const override;
  const ResolvedAdapter* findAdapterForTypeId(int storedTypeId) const override;
  const ResolvedAdapter* findAdapterForValue(const Value& value) const override;
  std::shared_ptr<VessaList> makeStoredLinkList(std::string boxName,
                                                std::vector<Key> keys) const override;
  void addAdapter(ResolvedAdapter entry, bool internal, bool dynamicType) override;

  // Registers a codec for a built-in kind (date-times, big integers) under
  // its own id, replacing an earlier one in place.
  void registerBuiltInAdapter(std::shared_ptr<TypeAdapterBase> adapter, Value::Kind kind,
                              std::string typeName);

  using LinkListFactory =
      std::function<std::shared_ptr<VessaList>(std::string boxName, std::vector<Key> keys)>;
  void setLinkListFactory(LinkListFactory factory) { linkListFactory_ = std::move(factory); }

  // Where warnings go; standard error by default.
  void setWarningSink(std::function<void(const std::string&)> sink) { warn_ = std::move(sink); }

  // Entries in registration order.
  std::vector<const ResolvedAdapter*> entries() const;

  static const char* const kDynamicTypeWarning;

 private:
  std::vector<std::shared_ptr<const ResolvedAdapter>> ordered_;
  std::array<std::shared_ptr<const ResolvedAdapter>, 256> byStoredId_{};
  LinkListFactory linkListFactory_;
  std::function<void(const std::string&)> warn_;
};

// ---- Built-in codecs ----

// Date-times with their zone flag (stored id 18): milliseconds since the epoch
// as a double, then 1 for UTC or 0 for local time.
class DateTimeWithTimezoneAdapter : public TypeAdapterBase {
 public:
  int typeId() const override { return 18; }
  Value readValue(BinaryReader& reader) const override;
  void writeValue(BinaryWriter& writer, const Value& value) const override;
};

// Local date-times without a zone (stored id 16): milliseconds as a double.
class DateTimeAdapter : public TypeAdapterBase {
 public:
  int typeId() const override { return 16; }
  Value readValue(BinaryReader& reader) const override;
  void writeValue(BinaryWriter& writer, const Value& value) const override;
};

// Arbitrary-precision integers (stored id 17): one length byte, then the
// decimal text, "-" first when negative.
class BigIntAdapter : public TypeAdapterBase {
 public:
  int typeId() const override { return 17; }
  Value readValue(BinaryReader& reader) const override;
  void writeValue(BinaryWriter& writer, const Value& value) const override;
};

// Whole milliseconds of a time in microseconds, the sub-millisecond part cut
// off (toward the earlier millisecond).
int64_t millisOf(int64_t micros);
// Microseconds of a stored millisecond count; FormatError when the number is
// not finite or outside the readable range.
int64_t microsFromStoredMillis(double millis);

}  // namespace vessa
