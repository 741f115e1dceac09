#include "equipement_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

std::shared_ptr<Equipement> EquipementAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Equipement");
  return std::make_shared<Equipement>(f.text(0, "id"), f.text(1, "nom"), f.sharedText(2, "type"),
                                      f.dateTime(3, "dateMiseEnService"),
                                      f.optionalLinkList(4, "interventions"),
                                      f.optionalLinkList(5, "pannes"));
}

void EquipementAdapter::write(vessa::BinaryWriter& writer, const Equipement& e) const {
  auto linkList = [](const std::shared_ptr<vessa::VessaList>& list) {
    return list ? vessa::Value(list) : vessa::Value();
  };
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, e.id);
  codec::writeTextField(writer, 1, e.nom);
  codec::writeTextField(writer, 2, e.type);
  codec::writeField(writer, 3,
                    codec::dateTimeValue(e.dateMiseEnService, "Equipement", "dateMiseEnService"));
  codec::writeField(writer, 4, linkList(e.interventions));
  codec::writeField(writer, 5, linkList(e.pannes));
}
