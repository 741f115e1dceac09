// Feeds arbitrary bytes to the box file scan, as if they were a box file.
// The scan must stop at a bad frame or raise a documented error; the key index
// must stay consistent either way. The same bytes read piece by piece (the
// way a box opens) must give the same recovery offset and entries.

#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "frame_helper.h"
#include "fuzz_support.h"
#include "keystore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vessa::Keystore keystore(nullptr, nullptr);
  int64_t recovery = -1;
  const bool scanned = fuzz::expectedFailure(
      [&] { recovery = vessa::FrameHelper::framesFromBytes(data, size, keystore, fuzz::registry()); });
  if (scanned && (recovery < -1 || recovery >= int64_t(size))) std::abort();
  // Every entry the index holds must be reachable by position and by key.
  for (size_t i = 0; i < keystore.length(); ++i) {
    const auto* entry = keystore.getAt(i);
    if (!entry || keystore.get(keystore.keyAt(i)) != entry) std::abort();
  }
  if (!scanned) return 0;

  // Pieces of 1 to 64 bytes, their size chosen by the input's first byte.
  const size_t chunk = 1 + (size > 0 ? data[0] % 64 : 0);
  vessa::Keystore pieces(nullptr, nullptr);
  vessa::FrameScan scan(pieces, fuzz::registry(), size);
  for (size_t at = 0; at < size && !scan.done(); at += chunk) {
    scan.feed(data + at, std::min(chunk, size - at));
  }
  scan.finish();
  if (scan.recoveryOffset() != recovery || pieces.length() != keystore.length()) std::abort();
  for (size_t i = 0; i < pieces.length(); ++i) {
    if (pieces.keyAt(i) != keystore.keyAt(i) ||
        pieces.getAt(i)->offset != keystore.getAt(i)->offset)
      std::abort();
  }
  return 0;
}
