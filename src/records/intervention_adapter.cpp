#include "intervention_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

std::shared_ptr<Intervention> InterventionAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Intervention");
  return std::make_shared<Intervention>(
      f.text(0, "id"), f.sharedText(1, "equipementId"), f.dateTime(2, "dateDebut"),
      f.dateTime(3, "dateFin"), f.sharedText(4, "type"), f.real(5, "cout"), f.integer(6, "duree"),
      f.flag(7, "urgente"));
}

void InterventionAdapter::write(vessa::BinaryWriter& writer, const Intervention& i) const {
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, i.id);
  codec::writeTextField(writer, 1, i.equipementId);
  codec::writeField(writer, 2, codec::dateTimeValue(i.dateDebut, "Intervention", "dateDebut"));
  codec::writeField(writer, 3, codec::dateTimeValue(i.dateFin, "Intervention", "dateFin"));
  codec::writeTextField(writer, 4, i.type);
  codec::writeField(writer, 5, vessa::Value(i.cout));
  codec::writeField(writer, 6, codec::intValue(i.duree));
  codec::writeField(writer, 7, vessa::Value(i.urgente));
}
