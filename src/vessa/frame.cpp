/*
 * Builds a frame's text form, choosing the layout by its deleted flag.
 */
#include "frame.h"

namespace vessa {

std::string Frame::toString() const {
  const std::string len = length ? std::to_string(*length) : "null";
  if (deleted) return "Frame.deleted(key: " + key.toString() + ", length: " + len + ")";
  // Equal frames can print differently here, since equality ignores the offset.
  return "Frame(key: " + key.toString() + ", value: " + value.toString() + ", length: " + len +
         ", offset: " + std::to_string(offset) + ")";
}

}  // namespace vessa
