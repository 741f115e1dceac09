/*
 * Stores a breakdown as a count byte and five numbered fields, and reads it back by the same
 * numbers. A field's number and kind have to agree between read and write.
 */
#include "panne_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

std::shared_ptr<Panne> PanneAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Panne");
  return std::make_shared<Panne>(f.text(0, "id"), f.sharedText(1, "equipementId"),
                                 f.dateTime(2, "datePanne"),
                                 f.optionalDateTime(3, "dateReparation"), f.text(4, "cause"));
}

void PanneAdapter::write(vessa::BinaryWriter& writer, const Panne& p) const {
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, p.id);
  codec::writeTextField(writer, 1, p.equipementId);
  codec::writeField(writer, 2, codec::dateTimeValue(p.datePanne, "Panne", "datePanne"));
  // Written even when there is no repair date, as an empty Value, so the five fields announced by
  // the count byte are all present.
  codec::writeField(writer, 3,
                    p.dateReparation
                        ? codec::dateTimeValue(*p.dateReparation, "Panne", "dateReparation")
                        : vessa::Value());
  codec::writeTextField(writer, 4, p.cause);
}
