// The file side of a box over the platform's file system: the interface's
// own contract, a box file written and reopened, a damaged tail cut off into
// its side file, compaction, leftovers of an interrupted compaction, and the
// lock that keeps a second process out.
#include <doctest/doctest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binary_writer_impl.h"
#include "box_files.h"
#include "core_test_support.h"
#include "file_system.h"
#include "frame.h"
#include "frame_helper.h"
#include "keystore.h"
#include "type_registry.h"

using namespace vessa;
using coretest::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Lays the frames end to end in one buffer, in the order given. The tests append the result to a
// box or compare it with the file's raw bytes.
Bytes encode(const TypeRegistry& registry, const std::vector<Frame>& frames) {
  BinaryWriterImpl writer(registry);
  for (const auto& frame : frames) writer.writeFrame(frame);
  return writer.toBytes();
}

// Opens the box "stock" in dir; the console lines land in `lines`.
struct OpenBox {
  // Opening happens in the constructor, so a refused open leaves no object behind and the
  // exception reaches the test. The lambda keeps the bare pointer, so the vector must outlive the
  // box.
  OpenBox(const std::string& dir, std::vector<std::string>* lines = nullptr)
      : fs(defaultFileSystem()),
        files(fs, BoxPaths::of(dir, "stock", fs->separator()), [lines](const std::string& line) {
          if (lines) lines->push_back(line);
        }) {
    files.open();
  }
  // Must stay declared before files, whose initializer already uses it for the file system and the
  // separator.
  std::shared_ptr<FileSystem> fs;
  BoxFiles files;
};

// What reading a whole box file gave: the index built from its frames, and where reading stopped.
// A recovery of -1 means that every byte belonged to a sound frame; otherwise it is the offset at
// which the first unusable frame begins.
struct Scan {
  std::unique_ptr<Keystore> keystore = std::make_unique<Keystore>(nullptr, nullptr);
  int64_t recovery = 0;
};

// Reads the file through the open box, not beside it, so the result reflects what the engine
// itself sees. The keystore is filled as the frames are decoded.
Scan scan(BoxFiles& files, const TypeRegistry& registry) {
  Scan s;
  s.recovery = FrameHelper::framesFromBytes(files.readAll(), *s.keystore, registry);
  return s;
}

// Returns the empty string when the action throws nothing, so a caller that searches the text for
// a file name fails in that case too.
std::string thrownText(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_CASE("file system contract") {
  TempDir dir;
  auto fs = defaultFileSystem();
  const std::string path = dir.file("f\xc3\xa9.bin");

  {
    // Each block ends the life of its handle before the next step looks at the file by another
    // route.
    auto out = fs->openForWriting(path);
    out->append(bytesOf("hello").data(), 5);
    CHECK(out->position() == 5);
    // The position decides where append writes. Going back to 2 in "hello" and writing "XY" gives
    // "heXYo": the position moves to 4 and the size stays 5.
    out->setPosition(2);
    out->append(bytesOf("XY").data(), 2);
    CHECK(out->position() == 4);
    out->sync();
    CHECK(out->size() == 5);
    out->truncate(3);
    CHECK(out->size() == 3);
    // Cutting the file to 3 bytes does not pull the position back, so it now lies one byte past
    // the end.
    CHECK(out->position() == 4);
  }
  CHECK(coretest::readFile(path) == bytesOf("heX"));
  CHECK(fs->fileSize(path) == 3);
  CHECK(fs->readWhole(path) == bytesOf("heX"));

  {
    auto out = fs->openForAppend(path);
    // Opening for append starts at the end of what is there, the 3 bytes of "heX".
    CHECK(out->position() == 3);
    out->append(bytesOf("!").data(), 1);
  }
  {
    auto in = fs->openForReading(path);
    uint8_t buffer[8] = {};
    in->seek(1);
    // Asking for 8 bytes when 3 are left returns 3 and is no error; the return value, not the
    // buffer size, tells how much is valid.
    CHECK(in->read(buffer, sizeof buffer) == 3);
    CHECK(Bytes(buffer, buffer + 3) == bytesOf("eX!"));
  }

  // A rename replaces the target; an open reader of the source does not
  // stand in its way.
  const std::string other = dir.file("other.bin");
  coretest::writeFile(other, bytesOf("old"));
  {
    auto reader = fs->openForReading(path);
    fs->rename(path, other);
  }
  CHECK_FALSE(fs->exists(path));
  CHECK(coretest::readFile(other) == bytesOf("heX!"));

  {
    auto out = fs->openForWriting(other);
    // Opening for writing empties a file that already exists.
    CHECK(out->size() == 0);
  }
  fs->remove(other);
  CHECK_FALSE(fs->exists(other));

  const std::string nested = dir.file("a") + fs->separator() + "b\xc3\xa9" + fs->separator() + "c";
  fs->createDirectories(nested);
  // The repeated call checks that a folder already in place is not an error.
  fs->createDirectories(nested);
  CHECK(fs->exists(nested));
  CHECK_NOTHROW(fs->syncDirectory(nested));
}

// Runs five operations on a path that does not exist. Each has to throw the same error type, with
// ENOENT as its code on every platform and the path as the test spelled it in its text.
TEST_CASE("file system errors name the file and the cause") {
  TempDir dir;
  auto fs = defaultFileSystem();
  const std::string missing = dir.file("missing.bin");
  struct Case {
    std::string name;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"read a missing file", [&] { fs->readWhole(missing); }},
      {"open a missing file for reading", [&] { fs->openForReading(missing); }},
      {"size of a missing file", [&] { fs->fileSize(missing); }},
      {"rename a missing file", [&] { fs->rename(missing, dir.file("x")); }},
      {"delete a missing file", [&] { fs->remove(missing); }},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    try {
      c.action();
      // doctest leaves the test case with an exception of its own type here, which the catch below
      // does not match, so a missing error cannot pass unnoticed.
      FAIL("no error");
    } catch (const FileSystemError& e) {
      CHECK(e.errorCode() == ENOENT);
      CHECK(std::string(e.what()).find(missing) != std::string::npos);
      MESSAGE(std::string(e.what()));
    }
  }
}

TEST_CASE("a box file written, closed and reopened") {
  TempDir dir;
  TypeRegistryImpl registry;
  // The literal is split because e is a hex digit: written in one piece, the escape would run on
  // into the following letter. The folder does not exist yet, so opening the box has to create it.
  const std::string home = dir.file("Donn\xc3\xa9" "es");
  const Bytes first = encode(registry, {Frame(Key(1), Value("un")), Frame(Key("b"), Value(2.5))});
  const Bytes second = encode(registry, {Frame(Key(1), Value("uno")), Frame::deletion(Key("b"))});
  std::string boxFile, lockFile;
  {
    OpenBox box(home);
    boxFile = box.files.paths().boxFile;
    lockFile = box.files.paths().lockFile;
    CHECK(coretest::fileExists(lockFile));
    // append returns the offset at which the bytes begin, which is 0 in a new file and the length
    // of the first batch for the second one.
    CHECK(box.files.append(first) == 0);
    CHECK(box.files.append(second) == first.size());
    CHECK(box.files.writeOffset() == first.size() + second.size());
    box.files.close();
    // Closing removes the lock file, not just the lock, so the folder holds only the box file
    // afterwards.
    CHECK_FALSE(coretest::fileExists(lockFile));
  }
  Bytes whole = first;
  whole.insert(whole.end(), second.begin(), second.end());
  CHECK(coretest::readFile(boxFile) == whole);
  CHECK(coretest::listFolder(home) == std::vector<std::string>{"stock.vessa"});

  OpenBox again(home);
  // A reopened box goes on writing at the end of the existing file.
  CHECK(again.files.writeOffset() == whole.size());
  const Scan s = scan(again.files, registry);
  CHECK(s.recovery == -1);
  // The second batch deleted "b", so only key 1 is left in the index, though all four frames are
  // still in the file.
  CHECK(s.keystore->keys() == std::vector<Key>{Key(1)});
  CHECK(s.keystore->get(Key(1))->value == Value("uno"));
  // The index points at the newest frame of a key: the one for "uno", the first frame of the
  // second batch.
  CHECK(s.keystore->get(Key(1))->offset == int64_t(first.size()));
}

// Damages the end of a three-frame file in four ways, then cuts at the offset the scan reports.
// Everything before the cut has to stay usable, and everything after it has to land unchanged in
// the side file.
TEST_CASE("a damaged tail is cut off into a side file") {
  TypeRegistryImpl registry;
  const Bytes good = encode(registry, {Frame(Key(1), Value(1)), Frame(Key(2), Value(2))});
  const Bytes last = encode(registry, {Frame(Key(3), Value(3))});
  struct Case {
    std::string name;
    std::function<void(Bytes&)> damage;
    bool lastFrameLost;
  };
  // A frame starts with its length, low byte first. Setting the byte at good.size() + 3 to 0x7f
  // therefore makes the last frame claim about two billion bytes. In the final case the stray
  // bytes ff ff 00 01 read as a length of 16842751, far past the end, while the three frames
  // before them stay whole.
  const Case cases[] = {
      {"last frame cut short", [](Bytes& b) { b.resize(b.size() - 3); }, true},
      {"checksum of the last frame broken", [](Bytes& b) { b.back() ^= 0x01; }, true},
      {"length of the last frame past the end", [&](Bytes& b) { b[good.size() + 3] = 0x7f; }, true},
      {"bytes after the last frame", [](Bytes& b) { b.insert(b.end(), {0xff, 0xff, 0x00, 0x01, 0x02}); }, false},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    TempDir dir;
    Bytes damaged = good;
    damaged.insert(damaged.end(), last.begin(), last.end());
    c.damage(damaged);
    // The cut belongs after two frames when the damage hit the third, and after all three when
    // only stray bytes follow.
    const uint64_t goodEnd = c.lastFrameLost ? good.size() : good.size() + last.size();
    std::string boxFile;
    {
      // Opened and released once just to learn the box file's path; the damaged bytes are written
      // while nobody holds the box.
      OpenBox box(dir.path());
      boxFile = box.files.paths().boxFile;
    }
    coretest::writeFile(boxFile, damaged);

    OpenBox box(dir.path());
    const Scan s = scan(box.files, registry);
    // Everything below cuts at goodEnd, so a wrong offset ends the case here.
    REQUIRE(s.recovery == int64_t(goodEnd));
    const std::string side = box.files.cutTailAt(goodEnd, "20260101");
    CHECK(side == boxFile + ".corrupt-20260101");
    CHECK(coretest::readFile(side) == Bytes(damaged.begin() + static_cast<long>(goodEnd), damaged.end()));
    CHECK(coretest::readFile(boxFile) == Bytes(damaged.begin(), damaged.begin() + static_cast<long>(goodEnd)));
    CHECK(box.files.writeOffset() == goodEnd);

    // A second cut with the same stamp does not overwrite the first side file.
    const Bytes more = encode(registry, {Frame(Key(4), Value(4))});
    // Appending right after a cut continues at the cut, with no gap.
    CHECK(box.files.append(more) == goodEnd);
    CHECK(box.files.cutTailAt(goodEnd, "20260101") == boxFile + ".corrupt-20260101-1");
    box.files.close();

    OpenBox reopened(dir.path());
    const Scan after = scan(reopened.files, registry);
    CHECK(after.recovery == -1);
    // The second cut also took the frame of key 4, so only the sound original frames remain.
    CHECK(after.keystore->length() == (c.lastFrameLost ? 2u : 3u));
  }
}

// Writes five frames of which two are still live, compacts the open box, goes on writing to it,
// and checks the result again after reopening. A compaction that cannot be completed must leave
// the old file as it was.
TEST_CASE("compaction keeps the live frames only, in order") {
  TempDir dir;
  TypeRegistryImpl registry;
  OpenBox box(dir.path());
  const std::vector<Frame> written = {
      Frame(Key(1), Value("a")), Frame(Key(2), Value("b")), Frame(Key("s"), Value(4)),
      Frame(Key(1), Value("c")), Frame::deletion(Key(2)),
  };
  for (const auto& frame : written) box.files.append(encode(registry, {frame}));
  const Bytes before = box.files.readAll();

  const Scan s = scan(box.files, registry);
  REQUIRE(s.recovery == -1);
  std::vector<FrameRange> ranges;
  for (const auto& key : s.keystore->keys()) {
    const auto frame = s.keystore->get(key);
    ranges.push_back({static_cast<uint64_t>(frame->offset), *frame->length});
  }
  // keys() gives key order, but compaction is handed its ranges in file order. Here key 1 sorts
  // before "s", while its live frame, the fourth written, lies behind the third one of "s".
  std::sort(ranges.begin(), ranges.end(), [](auto& a, auto& b) { return a.offset < b.offset; });
  Bytes expected;
  for (const auto& r : ranges) expected.insert(expected.end(), before.begin() + static_cast<long>(r.offset),
                                               before.begin() + static_cast<long>(r.offset + r.length));

  const auto result = box.files.compact(ranges);
  CHECK_FALSE(result.lateError);
  CHECK(result.newLength == expected.size());
  // The same open box already reads the new file; no reopening is needed.
  CHECK(box.files.readAll() == expected);
  CHECK_FALSE(coretest::fileExists(box.files.paths().compactionFile));
  CHECK(box.files.writeOffset() == expected.size());
  const Bytes next = encode(registry, {Frame(Key(9), Value(9))});
  // The next write lands at the end of the compacted file, not at the old, larger offset.
  CHECK(box.files.append(next) == expected.size());
  box.files.close();

  OpenBox reopened(dir.path());
  const Scan after = scan(reopened.files, registry);
  CHECK(after.recovery == -1);
  CHECK(after.keystore->keys() == std::vector<Key>{Key(1), Key(9), Key("s")});
  CHECK(after.keystore->get(Key(1))->value == Value("c"));
  CHECK(after.keystore->get(Key("s"))->value == Value(4));
  // Renumbered without gaps, in the order they had in the old file.
  CHECK(after.keystore->get(Key("s"))->offset == 0);
  // The frame of "s" now starts at 0, so the frame of key 1 starts exactly where that one ends.
  CHECK(after.keystore->get(Key(1))->offset == int64_t(*after.keystore->get(Key("s"))->length));
  CHECK(after.keystore->get(Key(9))->offset == int64_t(expected.size()));

  // Frames the file does not hold end the compaction and leave the file alone.
  const Bytes held = reopened.files.readAll();
  // The second range starts two bytes before the end and asks for ten, so copying runs out of data
  // after the first range was already available.
  CHECK_THROWS_WITH_AS(reopened.files.compact({{0, 10}, {held.size() - 2, 10}}),
                       "VessaError: Could not compact box: Unexpected EOF.", VessaError);
  CHECK(reopened.files.readAll() == held);
  CHECK_FALSE(coretest::fileExists(reopened.files.paths().compactionFile));
}

// Puts the files in place before the box is opened. With both present the box file wins and
// nothing is reported; with only the compaction file present its content is taken over and one
// console line says so. Either way the compaction file's name is gone afterwards.
TEST_CASE("leftovers of an interrupted compaction") {
  struct Case {
    std::string name;
    bool boxFileThere;
    const char* kept;
    std::vector<std::string> console;
  };
  const Case cases[] = {
      {"compaction file beside the box file is dropped", true, "box", {}},
      {"compaction file alone becomes the box file", false, "compacted", {"Restoring compacted file."}},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    TempDir dir;
    const auto paths = BoxPaths::of(dir.path(), "stock", coretest::separator());
    if (c.boxFileThere) coretest::writeFile(paths.boxFile, bytesOf("box"));
    coretest::writeFile(paths.compactionFile, bytesOf("compacted"));
    std::vector<std::string> lines;
    OpenBox box(dir.path(), &lines);
    CHECK(lines == c.console);
    CHECK(box.files.readAll() == bytesOf(c.kept));
    CHECK_FALSE(coretest::fileExists(paths.compactionFile));
  }
}

TEST_CASE("the lock keeps a second opener out, in this process and in another") {
  TempDir dir;
  // Arguments for a second run of this program, which is expected to answer with exit code 3 when
  // the box is held and 0 when it could open it.
  const std::vector<std::string> secondProcess = {"--open-box", dir.path(), "stock"};
  {
    OpenBox holder(dir.path());
    // The exception comes out of the OpenBox constructor, so the refused opener never becomes an
    // object. Its text has to name the lock file.
    const std::string text = thrownText([&] { OpenBox second(dir.path()); });
    CHECK(text.find(holder.files.paths().lockFile) != std::string::npos);
    MESSAGE("second opener in this process: ", text);
    CHECK_THROWS_AS(OpenBox(dir.path()), LockHeldError);
    CHECK(coretest::runSelf(secondProcess) == 3);
    // Refused openers leave the holder's lock file in place.
    CHECK(coretest::fileExists(holder.files.paths().lockFile));
  }
  // The holder was not closed explicitly; leaving its scope has released the lock.
  CHECK(coretest::runSelf(secondProcess) == 0);
  // Neither the holder nor the second process left a lock file behind.
  CHECK(coretest::listFolder(dir.path()) == std::vector<std::string>{"stock.vessa"});
  OpenBox afterwards(dir.path());
  CHECK(afterwards.files.isOpen());
}
