// The key index: key order (integers before strings, strings by their UTF-8
// bytes), replacement and deletion, the count of obsolete entries that drives
// compaction, and the next integer key.
#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame.h"
#include "keystore.h"

using namespace vessa;

namespace {

// One step of a case. For a deletion the value is not used.
struct Op {
  Key key;
  bool deletion;
  int value;
};

Op put(Key key, int value) { return {std::move(key), false, value}; }
Op del(Key key) { return {std::move(key), true, 0}; }

}  // namespace

// Replays each list of writes into a fresh index, then compares order, content, obsolete count and
// next integer key.
TEST_CASE("key index after a sequence of writes") {
  struct Case {
    std::string name;
    std::vector<Op> ops;
    std::vector<Key> keys;
    std::vector<int> values;
    size_t obsolete;
    int64_t nextIntKey;
  };
  // Integers sort by number, so 2 comes before 10. Strings sort by byte: Z is 5a, z is 7a and the
  // accented letter starts with c3. The next key is one above the highest integer ever put, even
  // if deleted since, and 0 when there was none. Writing key 1 three times leaves two obsolete
  // entries. A nextIntKey of -1 marks the case where no higher key exists.
  const Case cases[] = {
      {"empty", {}, {}, {}, 0, 0},
      {"integers before strings, in order",
       {put("b", 1), put(10, 2), put("a", 3), put(2, 4)},
       {Key(2), Key(10), Key("a"), Key("b")},
       {4, 2, 3, 1},
       0,
       11},
      {"strings by UTF-8 bytes, not by letter",
       {put("\xc3\xa9t\xc3\xa9", 1), put("z", 2), put("Z", 3)},
       {Key("Z"), Key("z"), Key("\xc3\xa9t\xc3\xa9")},
       {3, 2, 1},
       0,
       0},
      {"replacing a key makes one obsolete entry", {put(1, 1), put(1, 2), put(1, 3)}, {Key(1)}, {3}, 2, 2},
      {"deleting a key makes its entry obsolete", {put("a", 1), put("b", 2), del("a")}, {Key("b")}, {2}, 1, 0},
      {"deleting a missing key changes nothing", {put(5, 1), del(6), del("x")}, {Key(5)}, {1}, 0, 6},
      {"a deleted integer key is not given again", {put(7, 1), del(7)}, {}, {}, 1, 8},
      {"highest integer key", {put(int64_t{4294967295}, 1)}, {Key(int64_t{4294967295})}, {1}, 0, -1},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    Keystore keystore(nullptr, nullptr);
    for (const auto& op : c.ops) {
      // Deletions go in through insert as well, as frames of their own.
      keystore.insert(std::make_shared<Frame>(op.deletion ? Frame::deletion(op.key) : Frame(op.key, Value(op.value))));
    }
    CHECK(keystore.keys() == c.keys);
    // The loop below indexes both expected lists, so a wrong length must stop the case first.
    REQUIRE(keystore.length() == c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
      CHECK(keystore.getAt(i)->value == Value(c.values[i]));
      CHECK(keystore.get(c.keys[i])->value == Value(c.values[i]));
    }
    CHECK(keystore.deletedEntries() == c.obsolete);
    if (c.nextIntKey < 0) {
      // 4294967295 is the top of the integer key range, so asking for another key has to throw
      // instead of wrapping to 0.
      CHECK_THROWS_AS(keystore.autoIncrement(), VessaError);
    } else {
      CHECK(keystore.autoIncrement() == c.nextIntKey);
    }
  }
}

// With one entry only position 0 exists. A bad position throws, whereas a missing key is an
// ordinary answer and gives null.
TEST_CASE("position outside the key index") {
  Keystore keystore(nullptr, nullptr);
  keystore.insert(std::make_shared<Frame>(Key(1), Value(1)));
  CHECK_THROWS_AS(keystore.getAt(1), RangeError);
  CHECK(keystore.get(Key(2)) == nullptr);
}
