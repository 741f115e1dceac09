#pragma once
// The application's records and enumerations as JSON, with their field names
// in field order and a "$type" member naming the record.

#include <string>

#include "vessa/value.h"

namespace inspector {

std::string objectJson(const vessa::Object& object);

}  // namespace inspector
