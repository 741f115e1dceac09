/*
 * Keeps two views of the same shared codec entries: a 256-slot table indexed by stored id, and a
 * list in registration order that is searched to find the codec for a value. addAdapter changes
 * both together, and the constructor uses it to put the three built-in codecs in first. The second
 * half holds those built-in codecs, which store date-times as whole milliseconds and big integers
 * as length-prefixed decimal text. They check range or syntax both when reading and when writing.
 */
#include "type_registry.h"

#include <cmath>
#include <iostream>

#include "errors.h"
#include "format.h"

namespace vessa {

// For built-in kinds the kind alone decides. For objects the dynamic class must be identical, so a
// derived record does not match its base's codec here.
bool ResolvedAdapter::matchesExactly(const Value& v) const {
  if (v.kind() != valueKind) return false;
  if (valueKind != Value::Kind::Object) return true;
  const Object* o = v.asObject().get();
  // The null test must come first: typeid on a dereferenced null pointer throws std::bad_typeid.
  return o && objectType && std::type_index(typeid(*o)) == *objectType;
}

// Differs from matchesExactly only for objects, where isInstance also accepts derived classes. A
// null object matches neither way.
bool ResolvedAdapter::matchesAsBase(const Value& v) const {
  if (v.kind() != valueKind) return false;
  if (valueKind != Value::Kind::Object) return true;
  const auto& o = v.asObject();
  return o && isInstance && isInstance(*o);
}

const char* const TypeRegistryImpl::kDynamicTypeWarning =
    "Registering type adapters for dynamic type is must be avoided, otherwise all the write "
    "requests to Vessa will be handled by given adapter. Please explicitly provide adapter type "
    "on registerAdapter method to avoid this kind of issues. For example if you want to register "
    "MyTypeAdapter for MyType class you can call like this: "
    "registerAdapter<MyType>(MyTypeAdapter())";

TypeRegistryImpl::TypeRegistryImpl() {
  // addAdapter is virtual, but during construction the call resolves to this class's own version.
  registerBuiltInAdapter(std::make_shared<DateTimeWithTimezoneAdapter>(), Value::Kind::DateTime,
                         "DateTime");
  registerBuiltInAdapter(std::make_shared<DateTimeAdapter>(), Value::Kind::LocalDateTime,
                         "DateTimeWithoutTZ");
  registerBuiltInAdapter(std::make_shared<BigIntAdapter>(), Value::Kind::BigInt, "BigInt");
}

// objectType and isInstance stay unset, so such an entry is matched by its kind alone.
void TypeRegistryImpl::registerBuiltInAdapter(std::shared_ptr<TypeAdapterBase> adapter,
                                              Value::Kind kind, std::string typeName) {
  ResolvedAdapter entry;
  entry.adapter = std::move(adapter);
  entry.valueKind = kind;
  entry.valueTypeName = std::move(typeName);
  addAdapter(std::move(entry), /*internal=*/true, /*dynamicType=*/false);
}

// The id checks throw before either container is touched, so a rejected codec leaves the registry
// as it was, although a dynamic-type warning may already have gone out.
void TypeRegistryImpl::addAdapter(ResolvedAdapter entry, bool internal, bool dynamicType) {
  if (dynamicType) {
    if (warn_) {
      warn_(kDynamicTypeWarning);
    } else {
      std::cerr << kDynamicTypeWarning << std::endl;
    }
  }
  const int t = entry.adapter->typeId();
  int stored;
  if (internal) {
    // An internal id is used unshifted and may name any slot, including one an application codec
    // already holds, which is then replaced.
    if (t < 0 || t > 255) throw VessaError("TypeId " + std::to_string(t) + " not allowed.");
    stored = t;
  } else {
    if (t < 0 || t > format::kMaxAppTypeId) {
      throw VessaError("TypeId " + std::to_string(t) + " not allowed.");
    }
    // Own id 5 lands in slot 37, and 223 in slot 255, the last one.
    stored = t + format::kFirstRecordTypeId;
    if (byStoredId_[stored]) {
      throw VessaError("There is already a TypeAdapter for typeId " + std::to_string(t) + ".");
    }
  }
  entry.storedTypeId = stored;
  auto shared = std::make_shared<const ResolvedAdapter>(std::move(entry));
  auto& slot = byStoredId_[stored];
  if (slot) {
    // The old entry is found by pointer identity, so the slot must keep its old pointer until this
    // loop is done. Once replaced, the old entry can be destroyed, which invalidates raw pointers
    // handed out earlier.
    for (auto& e : ordered_) {
      if (e == slot) e = shared;  // replaced in place: keeps its rank
    }
  } else {
    ordered_.push_back(shared);
  }
  slot = std::move(shared);
}

// Takes the codec's own id, unlike findAdapterForTypeId. Built-in codecs are not visible here:
// asking for 16 looks in slot 48.
bool TypeRegistryImpl::isAdapterRegistered(int typeId) const {
  if (typeId < 0 || typeId > format::kMaxAppTypeId) {
    throw VessaError("TypeId " + std::to_string(typeId) + " not allowed.");
  }
  return byStoredId_[typeId + format::kFirstRecordTypeId] != nullptr;
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int storedTypeId) const {
  if (storedTypeId < 0 || storedTypeId > 255) return nullptr;
  return byStoredId_[storedTypeId].get();
}

// The exact pass runs over the whole list before any base match is tried, so a derived class's
// codec wins even when its base's codec was registered first. Among several base matches the
// earliest registered wins, however distant the base.
const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const Value& value) const {
  for (const auto& e : ordered_) {
    if (e->matchesExactly(value)) return e.get();
  }
  for (const auto& e : ordered_) {
    if (e->matchesAsBase(value)) return e.get();
  }
  return nullptr;
}

std::shared_ptr<VessaList> TypeRegistryImpl::makeStoredLinkList(std::string boxName,
                                                                std::vector<Key> keys) const {
  if (linkListFactory_) return linkListFactory_(std::move(boxName), std::move(keys));
  return TypeRegistry::makeStoredLinkList(std::move(boxName), std::move(keys));
}

// The pointers do not own their entries; replacing a codec can leave one dangling.
std::vector<const ResolvedAdapter*> TypeRegistryImpl::entries() const {
  std::vector<const ResolvedAdapter*> out;
  out.reserve(ordered_.size());
  for (const auto& e : ordered_) out.push_back(e.get());
  return out;
}

// ---- Built-in codecs ----

int64_t millisOf(int64_t micros) {
  // Floor division: the sub-millisecond part of the clock reading is dropped,
  // before 1970 as after.
  int64_t ms = micros / 1000;
  // C++ division truncates toward zero, so negative times need this step: -1500 gives -1 with
  // remainder -500, and becomes -2.
  if (micros % 1000 < 0) --ms;
  return ms;
}

int64_t microsFromStoredMillis(double millis) {
  // NaN needs its own test because it compares false with the limit. The limit also protects the
  // multiplication below: 100,000,000 days are 8.64e15 ms, and 1000 times that still fits in
  // int64_t.
  if (!std::isfinite(millis) || std::fabs(millis) > format::kMaxDateTimeMillis) {
    throw FormatError("Stored date-time is out of range.");
  }
  // A fraction in the stored number is cut toward zero, so -1.5 becomes -1000 microseconds;
  // millisOf rounds down instead.
  return static_cast<int64_t>(std::trunc(millis)) * 1000;
}

namespace {

// Applies the same limit as microsFromStoredMillis, and checks it before anything is written.
void writeMillis(BinaryWriter& writer, int64_t micros) {
  const int64_t ms = millisOf(micros);
  if (static_cast<double>(ms) > format::kMaxDateTimeMillis ||
      static_cast<double>(ms) < -format::kMaxDateTimeMillis) {
    throw VessaError("Cannot write a date-time more than 100,000,000 days from 1970-01-01.");
  }
  writer.writeInt(ms);
}

// Accepts an optional "-" and at least one digit. "", "-" and "+5" fail; "007" and "-0" pass.
bool isDecimalText(const std::string& s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

Value DateTimeWithTimezoneAdapter::readValue(BinaryReader& reader) const {
  const int64_t micros = microsFromStoredMillis(reader.readDouble());
  const bool utc = reader.readBool();
  return Value(DateTime{micros, utc});
}

// The order, milliseconds then flag, must mirror readValue. Microseconds below a millisecond are
// lost: 1234567 is stored as 1234.
void DateTimeWithTimezoneAdapter::writeValue(BinaryWriter& writer, const Value& value) const {
  const DateTime& d = value.asDateTime();
  writeMillis(writer, d.microsSinceEpoch);
  writer.writeBool(d.isUtc);
}

Value DateTimeAdapter::readValue(BinaryReader& reader) const {
  return Value(LocalDateTime{microsFromStoredMillis(reader.readDouble())});
}

void DateTimeAdapter::writeValue(BinaryWriter& writer, const Value& value) const {
  writeMillis(writer, value.asLocalDateTime().microsSinceEpoch);
}

Value BigIntAdapter::readValue(BinaryReader& reader) const {
  const uint8_t length = reader.readByte();
  std::string text = reader.readString(length);
  if (!isDecimalText(text)) throw FormatError("Stored big integer is not a decimal number.");
  return Value(BigInt{std::move(text)});
}

void BigIntAdapter::writeValue(BinaryWriter& writer, const Value& value) const {
  const std::string& text = value.asBigInt().decimal;
  // Checked before the cast to one byte, where a length of 256 would wrap to 0. A leading "-"
  // counts toward the limit.
  if (text.size() > format::kMaxBigIntChars) {
    throw VessaError("Big integers must have at most 255 characters, got " +
                     std::to_string(text.size()) + ".");
  }
  if (!isDecimalText(text)) {
    throw VessaError("Cannot write big integer \"" + text + "\": it is not a decimal number.");
  }
  writer.writeByte(static_cast<uint8_t>(text.size()));
  // The length byte is already written, so the string goes out without a count of its own.
  writer.writeString(text, /*writeByteCount=*/false);
}

}  // namespace vessa
