// Feeds arbitrary payloads to each record codec. The first byte picks the
// codec (the application's ids 0..9); the rest is the payload that follows the
// stored type id. A payload that decodes must encode again to bytes that
// decode to the same encoding (a stable round trip).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> input(data, data + size);
  input[0] = uint8_t(32 + data[0] % 10);  // stored type id of one of the ten codecs
  const auto& registry = fuzz::registry();

  vessa::Value decoded;
  if (!fuzz::expectedFailure([&] {
        vessa::BinaryReaderImpl reader(input.data(), input.size(), registry);
        decoded = reader.read();
      }))
    return 0;

  std::vector<uint8_t> first;
  if (!fuzz::expectedFailure([&] {
        vessa::BinaryWriterImpl writer(registry);
        writer.write(decoded);
        first = writer.toBytes();
      }))
    return 0;  // e.g. a decoded text that the writer refuses

  vessa::BinaryReaderImpl again(first.data(), first.size(), registry);
  const vessa::Value reread = again.read();  // must not fail: we wrote it
  vessa::BinaryWriterImpl writer(registry);
  writer.write(reread);
  if (writer.toBytes() != first) std::abort();
  return 0;
}
