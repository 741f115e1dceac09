#pragma once
// Small records and codecs for the format tests: a staff member with a name,
// a first name and a role, written as field count, then per field its number
// and one typed value.

#include <memory>
#include <string>
#include <vector>

#include "binary_writer_impl.h"
#include "crc32.h"
#include "errors.h"
#include "format.h"
#include "frame.h"
#include "type_adapter.h"
#include "type_registry.h"
#include "vessa_object.h"

namespace testrecords {

enum class Role : uint8_t { technicien = 0, preparateur = 1, administrateur = 2 };
using RoleValue = vessa::EnumValue<Role>;

class RoleAdapter : public vessa::TypeAdapter<RoleValue> {
 public:
  int typeId() const override { return 4; }
  std::shared_ptr<RoleValue> read(vessa::BinaryReader& reader) const override {
    const uint8_t b = reader.readByte();
    return std::make_shared<RoleValue>(b <= 2 ? static_cast<Role>(b) : Role::technicien);
  }
  void write(vessa::BinaryWriter& writer, const RoleValue& value) const override {
    writer.writeByte(static_cast<uint8_t>(value.value));
  }
};

class Staff : public vessa::VessaObject {
 public:
  std::string nom;
  std::string prenom;
  Role fonction = Role::technicien;
};

class StaffAdapter : public vessa::TypeAdapter<Staff> {
 public:
  int typeId() const override { return 3; }
  std::shared_ptr<Staff> read(vessa::BinaryReader& reader) const override {
    auto s = std::make_shared<Staff>();
    const uint8_t n = reader.readByte();
    for (uint8_t i = 0; i < n; ++i) {
      const uint8_t field = reader.readByte();
      vessa::Value v = reader.read();
      const bool text = v.kind() == vessa::Value::Kind::String;
      switch (field) {
        case 0:
          if (!text) throw vessa::TypeError("nom is not a text");
          s->nom = v.asString();
          break;
        case 1:
          if (!text) throw vessa::TypeError("prenom is not a text");
          s->prenom = v.asString();
          break;
        case 2:
          if (!v.as<RoleValue>()) throw vessa::TypeError("fonction is not a role");
          s->fonction = v.as<RoleValue>()->value;
          break;
        default:
          break;
      }
    }
    return s;
  }
  void write(vessa::BinaryWriter& writer, const Staff& s) const override {
    writer.writeByte(3);
    writer.writeByte(0);
    writer.write(vessa::Value(s.nom));
    writer.writeByte(1);
    writer.write(vessa::Value(s.prenom));
    writer.writeByte(2);
    writer.write(vessa::Value(std::make_shared<RoleValue>(s.fonction)));
  }
};

// A record kind that no codec knows.
class Stranger : public vessa::VessaObject {};

inline std::unique_ptr<vessa::TypeRegistryImpl> makeRegistry() {
  auto r = std::make_unique<vessa::TypeRegistryImpl>();
  r->registerAdapter<Staff>(std::make_shared<StaffAdapter>());
  r->registerAdapter<RoleValue>(std::make_shared<RoleAdapter>());
  return r;
}

inline std::vector<uint8_t> encodeFrames(const vessa::TypeRegistry& registry,
                                         const std::vector<vessa::Frame>& frames) {
  vessa::BinaryWriterImpl w(registry);
  for (const auto& f : frames) w.writeFrame(f);
  return w.toBytes();
}

// A frame around a hand-made body (key and value bytes), with a correct
// length and checksum: lets tests reach the decoder with any content.
inline std::vector<uint8_t> frameAround(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(4);
  vessa::format::putUint32(out.data(), static_cast<uint32_t>(body.size() + 8));
  out.insert(out.end(), body.begin(), body.end());
  const uint32_t crc = vessa::Crc32::compute(out.data(), out.size());
  out.resize(out.size() + 4);
  vessa::format::putUint32(out.data() + out.size() - 4, crc);
  return out;
}

}  // namespace testrecords
