#include "collaborateur_adapter.h"

#include "codec_fields.h"
#include "role_adapter.h"

using codec::FieldReader;

std::shared_ptr<Collaborateur> CollaborateurAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Collaborateur");
  auto c = std::make_shared<Collaborateur>();
  c->nom = f.text(0, "nom");
  c->prenom = f.text(1, "prenom");
  c->fonction = f.object<RoleValue>(2, "fonction")->value;
  return c;
}

void CollaborateurAdapter::write(vessa::BinaryWriter& writer, const Collaborateur& c) const {
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, c.nom);
  codec::writeTextField(writer, 1, c.prenom);
  codec::writeField(writer, 2, vessa::Value(std::make_shared<RoleValue>(c.fonction)));
}
