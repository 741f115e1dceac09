/*
 * Stores a maintenance plan as a count byte and two numbered fields, and rebuilds it from the same
 * numbers, 0 for the equipment's id and 1 for the months.
 */
#include "plan_maintenance_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

std::shared_ptr<PlanMaintenance> PlanMaintenanceAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "PlanMaintenance");
  return std::make_shared<PlanMaintenance>(f.text(0, "equipementId"),
                                           f.integer(1, "periodiciteMois"));
}

void PlanMaintenanceAdapter::write(vessa::BinaryWriter& writer, const PlanMaintenance& p) const {
  // Changes together with the writes below, which must number exactly this many.
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, p.equipementId);
  codec::writeField(writer, 1, codec::intValue(p.periodiciteMois));
}
