#pragma once
// Codec of Reservation: five fields; resourceIds as a list of typed integers.

#include "vessa/type_adapter.h"
#include "reservation.h"

class ReservationAdapter : public vessa::TypeAdapter<Reservation> {
 public:
  static constexpr int kTypeId = 5;
  static constexpr int kFieldCount = 5;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Reservation> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Reservation& value) const override;
};
