// Byte vectors of the box file format: checksums, keys and whole frames must
// come out identical on every platform, or a file made on one would not open
// on the other.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "crc32.h"
#include "frame.h"
#include "type_registry.h"

using namespace vessa;

namespace {

// Two lower-case digits per byte with single spaces between, the notation of the expected strings
// below. The byte 0xda is split into 13 and 10 and becomes "da".
std::string hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace

// Three routes to the checksum must agree, since each could be used on the same file. The lengths
// matter to the variant working on eight bytes at a time: 0 and 1 never fill a block, 9 leaves one
// byte over, 32 is four blocks exactly, and 43 is five blocks and three bytes.
TEST_CASE("CRC-32 of known inputs") {
  struct Case {
    std::string name;
    std::string input;
    uint32_t crc;
  };
  const Case cases[] = {
      {"empty", "", 0u},
      {"check string", "123456789", 0xCBF43926u},
      {"one byte", "a", 0xE8B7BE43u},
      {"fox", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"zeros 32", std::string(32, '\0'), 0x190A55ADu},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    const auto* data = reinterpret_cast<const uint8_t*>(c.input.data());
    CHECK(Crc32::compute(data, c.input.size()) == c.crc);
    CHECK(Crc32::updateTableDriven(0, data, c.input.size()) == c.crc);
    CHECK(Crc32::updateSliceBy8(0, data, c.input.size()) == c.crc);
  }
}

TEST_CASE("key bytes") {
  struct Case {
    std::string name;
    Key key;
    const char* bytes;
  };
  // An integer key is the tag 00 and four bytes, low byte first: 258 is 0x0102 and gives 02 01 00
  // 00. A string key is the tag 01, its length and its UTF-8 bytes. The length counts bytes, not
  // letters, so one accented letter has length 2.
  const Case cases[] = {
      {"0", Key(0), "00 00 00 00 00"},
      {"highest integer", Key(int64_t{4294967295}), "00 ff ff ff ff"},
      {"258", Key(258), "00 02 01 00 00"},
      {"empty string", Key(""), "01 00"},
      {"utf-8 string", Key("\xc3\xa9"), "01 02 c3 a9"},
  };
  TypeRegistryImpl registry;
  for (const auto& c : cases) {
    CAPTURE(c.name);
    BinaryWriterImpl writer(registry);
    writer.writeKey(c.key);
    CHECK(hex(writer.toBytes()) == c.bytes);
  }
}

TEST_CASE("frame bytes and their reading back") {
  struct Case {
    std::string name;
    bool deletion;
    Key key;
    Value value;
    const char* bytes;
  };
  // The leading length covers the whole frame, itself and the checksum included: 4 + 5 key bytes +
  // 2 value bytes + 4 = 15, or 0f. A deletion carries no value bytes at all: 4 + 3 + 4 = 11, or
  // 0b.
  const Case cases[] = {
      {"integer key 1, true", false, Key(1), Value(true), "0f 00 00 00 00 01 00 00 00 03 01 da f5 09 6f"},
      {"deletion of \"a\"", true, Key("a"), Value(), "0b 00 00 00 01 01 61 3c 81 07 bd"},
  };
  TypeRegistryImpl registry;
  for (const auto& c : cases) {
    CAPTURE(c.name);
    BinaryWriterImpl writer(registry);
    const Frame frame = c.deletion ? Frame::deletion(c.key) : Frame(c.key, c.value);
    const uint32_t length = writer.writeFrame(frame);
    const auto bytes = writer.toBytes();
    CHECK(hex(bytes) == c.bytes);
    CHECK(length == bytes.size());

    BinaryReaderImpl reader(bytes, registry);
    const auto read = reader.readFrame();
    REQUIRE(read.has_value());
    CHECK(read->deleted == c.deletion);
    CHECK(read->key == c.key);
    // A deletion reads back with a default Value, the same as in its table row.
    CHECK(read->value == c.value);
    CHECK(read->length == std::optional<uint32_t>(length));
    // The reader must stop exactly at the frame's end, or the next frame in a file would be read
    // from the wrong place.
    CHECK(reader.availableBytes() == 0);
  }
}
