#pragma once
// A codec: turns values of one type into a payload of the box format and back.
// typeId is the codec's own id: 0..223 for the application's codecs (stored as
// id + 32), 16..18 for the engine's built-in ones.

#include <memory>
#include <typeinfo>

#include "binary_reader.h"
#include "binary_writer.h"
#include "value.h"

namespace vessa {

class TypeAdapterBase {
 public:
  virtual ~TypeAdapterBase() = default;
  virtual int typeId() const = 0;
  // Builds a value from a reader positioned after the stored type id.
  virtual Value readValue(BinaryReader& reader) const = 0;
  // Writes the value's payload, without the type id.
  virtual void writeValue(BinaryWriter& writer, const Value& value) const = 0;
};

// Typed codec for an Object-derived type T (a record or an EnumValue<E>).
template <class T>
class TypeAdapter : public TypeAdapterBase {
 public:
  virtual std::shared_ptr<T> read(BinaryReader& reader) const = 0;
  virtual void write(BinaryWriter& writer, const T& value) const = 0;

  Value readValue(BinaryReader& reader) const final { return Value(read(reader)); }
  void writeValue(BinaryWriter& writer, const Value& value) const final {
    // The exact type needs no dynamic cast, nor the reference count of a
    // shared_ptr copy.
    const Object& object = *value.asObject();
    if (typeid(object) == typeid(T)) {
      write(writer, static_cast<const T&>(object));
    } else {
      write(writer, dynamic_cast<const T&>(object));
    }
  }
};

}  // namespace vessa
