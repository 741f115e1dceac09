/*
 * Stores an appointment as a count byte and five numbered fields, and fills a new Reservation from
 * them when reading. The resource keys take the longest way: write wraps each one as a value of
 * its own, and resourceKeys unwraps them again.
 */
#include "reservation_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

namespace {

// Accepts both list forms, a packed integer list and a list of any values, and keeps order and
// duplicates. An empty list gives no keys.
QList<int64_t> resourceKeys(const vessa::Value& list) {
  QList<int64_t> keys;
  if (list.kind() == vessa::Value::Kind::IntList) {
    for (int64_t k : list.asIntList()) keys.append(k);
    return keys;
  }
  for (const vessa::Value& element : list.asList()) {
    // One element of another kind rejects the whole record, rather than dropping a key unnoticed.
    if (element.kind() != vessa::Value::Kind::Int)
      throw vessa::TypeError(
          "Reservation: field 4 (resourceIds) holds an element that is not an integer.");
    keys.append(element.asInt());
  }
  return keys;
}

}  // namespace

std::shared_ptr<Reservation> ReservationAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Reservation");
  auto r = std::make_shared<Reservation>();
  r->startTime = f.dateTime(0, "startTime");
  r->endTime = f.dateTime(1, "endTime");
  r->subject = f.text(2, "subject");
  // Colours are 32-bit ARGB; keep the low 32 bits of whatever was stored.
  r->colorValue = static_cast<uint32_t>(f.integer(3, "colorValue"));
  r->resourceIds = resourceKeys(f.list(4, "resourceIds"));
  return r;
}

void ReservationAdapter::write(vessa::BinaryWriter& writer, const Reservation& r) const {
  // A list of any values, each element a typed integer.
  vessa::ValueList ids;
  ids.reserve(r.resourceIds.size());
  for (int64_t k : r.resourceIds) ids.emplace_back(k);
  writer.writeByte(kFieldCount);
  codec::writeField(writer, 0, codec::dateTimeValue(r.startTime, "Reservation", "startTime"));
  codec::writeField(writer, 1, codec::dateTimeValue(r.endTime, "Reservation", "endTime"));
  codec::writeTextField(writer, 2, r.subject);
  // The unsigned colour is passed on as an integer, and the cast in read brings it back to 32
  // bits.
  codec::writeField(writer, 3, codec::intValue(r.colorValue));
  codec::writeField(writer, 4, vessa::Value(std::move(ids)));
}
