// Feeds arbitrary bytes to the box file scan, as if they were a box file.
// The scan must stop at a bad frame or raise a documented error; the key index
// must stay consistent either way.

#include <cstdint>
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
    auto frame = keystore.getAt(i);
    if (!frame || keystore.get(frame->key) != frame) std::abort();
  }
  return 0;
}
