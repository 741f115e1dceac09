// Prints throughput figures of the box format for 100,000 frames of about
// 100 bytes: encoding, scanning a file image into a key index, and CRC-32
// (slice-by-8 and byte-at-a-time table) beside a plain read of the same
// memory. Each figure is the best of several runs.
//
// Usage: bench_format [frames] [runs]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binary_writer_impl.h"
#include "crc32.h"
#include "frame.h"
#include "frame_helper.h"
#include "keystore.h"
#include "type_registry.h"

using namespace vessa;
using Clock = std::chrono::steady_clock;

namespace {

// Defeats dead-code elimination of benchmark results.
volatile uint64_t g_sink;

double bestSeconds(int runs, const std::function<void()>& body) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    body();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    best = std::min(best, s);
  }
  return best;
}

void report(const char* what, double bytes, double frames, double seconds) {
  const double mbps = bytes / seconds / 1e6;
  if (frames > 0) {
    std::printf("%-34s %10.1f MB/s %12.0f frames/s %9.2f ms\n", what, mbps, frames / seconds,
                seconds * 1e3);
  } else {
    std::printf("%-34s %10.1f MB/s %21s %9.2f ms\n", what, mbps, "", seconds * 1e3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frameCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

  TypeRegistryImpl registry;
  // Integer keys and an 82-byte text: 4 + 5 + (1 + 4 + 82) + 4 = 100 bytes.
  std::vector<Frame> frames;
  frames.reserve(frameCount);
  for (int i = 0; i < frameCount; ++i) {
    std::string text = "record " + std::to_string(i) + " ";
    text.resize(82, 'x');
    frames.emplace_back(Key(i), Value(std::move(text)));
  }

  // Encoding: one writer per run, starting at 4096 bytes as a batch does.
  std::vector<uint8_t> image;
  const double encode = bestSeconds(runs, [&] {
    BinaryWriterImpl writer(registry);
    for (const auto& f : frames) writer.writeFrame(f);
    image = writer.toBytes();
  });
  const double bytes = static_cast<double>(image.size());

  std::printf("%d frames, %.0f bytes (%.1f bytes per frame), best of %d runs\n\n", frameCount,
              bytes, bytes / frameCount, runs);
  report("encode (writeFrame)", bytes, frameCount, encode);

  // Scanning the image into a fresh key index, as a box opening does.
  size_t scanned = 0;
  const double scan = bestSeconds(runs, [&] {
    Keystore keystore(nullptr, nullptr);
    const int64_t recovery = FrameHelper::framesFromBytes(image, keystore, registry);
    if (recovery != -1) std::abort();
    scanned = keystore.length();
  });
  if (scanned != static_cast<size_t>(frameCount)) std::abort();
  report("scan into key index", bytes, frameCount, scan);

  // CRC-32 over the same buffer, beside the time to merely read it.
  const double crcSlice = bestSeconds(runs, [&] {
    g_sink = Crc32::updateSliceBy8(0, image.data(), image.size());
  });
  const double crcTable = bestSeconds(runs, [&] {
    g_sink = Crc32::updateTableDriven(0, image.data(), image.size());
  });
  const double crcPerFrame = bestSeconds(runs, [&] {
    // As the scan does it: one checksum per frame of ~96 bytes.
    uint64_t x = 0;
    for (size_t off = 0; off + 100 <= image.size(); off += 100) {
      x += Crc32::compute(image.data() + off, 96);
    }
    g_sink = x;
  });
  const double rawRead = bestSeconds(runs, [&] {
    uint64_t sum = 0;
    const size_t words = image.size() / 8;
    for (size_t i = 0; i < words; ++i) {
      uint64_t w;
      std::memcpy(&w, image.data() + i * 8, 8);
      sum += w;
    }
    g_sink = sum;
  });
  report("CRC-32 slice-by-8", bytes, 0, crcSlice);
  report("CRC-32 slice-by-8, per frame", bytes, 0, crcPerFrame);
  report("CRC-32 byte table", bytes, 0, crcTable);
  report("raw memory read (64-bit sum)", bytes, 0, rawRead);
  std::printf("\nslice-by-8 is %.1fx the byte table\n", crcTable / crcSlice);
  return 0;
}
