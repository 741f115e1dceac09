// The blocking file work of one box: file choice at opening, the lock, the
// side file of a cut tail, appends, compaction and the buffered streams.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "box_files.h"
#include "buffered_file_reader.h"
#include "buffered_file_writer.h"
#include "errors.h"
#include "file_system.h"

using namespace vessa;

namespace {

// A file that can't be opened reads as a null array, and QByteArray treats null and empty as
// equal. Tests that care whether a file is there therefore ask QFile::exists() as well.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// QVERIFY and QCOMPARE return only from this helper. After a failed write the test is marked
// failed, but its remaining lines still run.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Iterators don't convert to uint8_t, so the braces pick the vector's range constructor and copy
// the bytes instead of building a two-element list.
std::vector<uint8_t> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }
QByteArray toQt(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// Collects what a box prints. The sink captures this object's address, so a Console has to stay in
// place and outlive every BoxFiles that was given its sink.
struct Console {
  std::vector<std::string> lines;
  ConsoleSink sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// A ReadableFile over memory, to drive BufferedFileReader exactly.
class MemoryFile final : public ReadableFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Hands out at most what is left, so a read at the end returns 0. The position must not lie past
  // the end, because the unsigned subtraction would wrap.
  size_t read(uint8_t* buffer, size_t n) override {
    const size_t take = std::min(n, bytes_.size() - static_cast<size_t>(pos_));
    std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(pos_), take, buffer);
    pos_ += take;
    ++reads;
    return take;
  }
  void seek(uint64_t p) override { pos_ = p; }
  int reads = 0;

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pos_ = 0;
};

// Records appended bytes in memory and counts the append calls, so a test can tell bytes still
// held by the writer from bytes passed on. The position is the end of the data throughout, and
// setPosition() has no effect.
class MemorySink final : public WritableFile {
 public:
  void append(const uint8_t* d, size_t n) override {
    bytes.insert(bytes.end(), d, d + n);
    ++writes;
  }
  uint64_t position() const override { return bytes.size(); }
  void setPosition(uint64_t) override {}
  void truncate(uint64_t s) override { bytes.resize(s); }
  void sync() override {}
  uint64_t size() override { return bytes.size(); }
  std::vector<uint8_t> bytes;
  int writes = 0;
};

}  // namespace

// Qt Test runs only the private slots; the helpers above them are plain members. Each function
// ending in _data supplies the rows for the test of the same name, which runs once per row.
class TestBackendFiles : public QObject {
  Q_OBJECT

 private:
  // One folder serves the whole class, so files outlive the test that made them. Each test uses
  // box names of its own, and those that reuse a name for several rows delete the box file at the
  // end.
  QTemporaryDir dir_;
  Console console_;

  BoxPaths pathsFor(const QString& name) const {
    return BoxPaths::of(dir_.path().toStdString(), name.toStdString(), '/');
  }
  // The returned box holds its lock. Close it before opening the same name again, or the second
  // open throws LockHeldError.
  std::unique_ptr<BoxFiles> openBox(const QString& name) {
    auto files = std::make_unique<BoxFiles>(defaultFileSystem(), pathsFor(name), console_.sink());
    files->open();
    return files;
  }
  QString path(const QString& file) const { return dir_.filePath(file); }

 private slots:
  // Runs before every test function and every data row. Clearing the lines matters because
  // openChoosesBoxFile() compares the whole list.
  void init() {
    QVERIFY(dir_.isValid());
    console_.lines.clear();
  }

  void pathsDropOneTrailingSeparator_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("boxFile");
    QTest::newRow("plain") << "/data/home" << "/data/home/b.vessa";
    QTest::newRow("trailing separator") << "/data/home/" << "/data/home/b.vessa";
  }
  // Only computes paths, so the folder need not exist. Both "/data/home" and "/data/home/" must
  // give "/data/home/b.vessa", with "b.vessac" and "b.lock" beside it.
  void pathsDropOneTrailingSeparator() {
    QFETCH(QString, home);
    QFETCH(QString, boxFile);
    const BoxPaths p = BoxPaths::of(home.toStdString(), "b", '/');
    QCOMPARE(QString::fromStdString(p.boxFile), boxFile);
    QCOMPARE(QString::fromStdString(p.compactionFile), boxFile + "c");
    QCOMPARE(QString::fromStdString(p.lockFile), home.endsWith('/') ? home + "b.lock" : home + "/b.lock");
  }

  // The separator is an argument, so Windows paths can be checked on any platform. The trailing
  // backslash must not be doubled in the joined path.
  void windowsSeparatorJoinsPaths() {
    const BoxPaths p = BoxPaths::of("C:\\Users\\x\\Documents\\", "kanbantasks", '\\');
    QCOMPARE(QString::fromStdString(p.boxFile), QString("C:\\Users\\x\\Documents\\kanbantasks.vessa"));
  }

  // Three directory levels are missing at the start. Closing removes the lock file but leaves the
  // box file, even an empty one.
  void openCreatesMissingDirectoryAndEmptyBoxFile() {
    const QString home = path("a/b/c");
    BoxFiles files(defaultFileSystem(), BoxPaths::of(home.toStdString(), "things", '/'), console_.sink());
    files.open();
    QVERIFY(QFile::exists(home + "/things.vessa"));
    QCOMPARE(QFileInfo(home + "/things.vessa").size(), 0);
    QVERIFY(QFile::exists(home + "/things.lock"));
    QCOMPARE(files.writeOffset(), uint64_t{0});
    files.close();
    QVERIFY(!QFile::exists(home + "/things.lock"));
    QVERIFY(QFile::exists(home + "/things.vessa"));
  }

  // Which file becomes the box file when leftovers of a compaction are found.
  void openChoosesBoxFile_data() {
    QTest::addColumn<QByteArray>("boxFile");       // null: absent
    QTest::addColumn<QByteArray>("compaction");    // null: absent
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("restoredLine");
    QTest::newRow("box file only") << QByteArray("old") << QByteArray() << QByteArray("old") << false;
    QTest::newRow("both: unfinished compaction dropped")
        << QByteArray("old") << QByteArray("half") << QByteArray("old") << false;
    QTest::newRow("compaction file only: restored")
        << QByteArray() << QByteArray("new") << QByteArray("new") << true;
    // With neither file present, opening creates an empty box file, so nothing is read and nothing
    // is reported as restored.
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray("") << false;
  }
  void openChoosesBoxFile() {
    QFETCH(QByteArray, boxFile);
    QFETCH(QByteArray, compaction);
    QFETCH(QByteArray, expected);
    QFETCH(bool, restoredLine);
    if (!boxFile.isNull()) writeFile(path("c.vessa"), boxFile);
    if (!compaction.isNull()) writeFile(path("c.vessac"), compaction);
    auto files = openBox("c");
    QCOMPARE(toQt(files->readAll()), expected);
    QCOMPARE(files->writeOffset(), uint64_t(expected.size()));
    QVERIFY(!QFile::exists(path("c.vessac")));
    const std::vector<std::string> restored{"Restoring compacted file."};
    // Compares two booleans. A row with false only requires that the output differ from that
    // single line, not that it be empty.
    QCOMPARE(console_.lines == restored, restoredLine);
    files->close();
    QFile::remove(path("c.vessa"));
  }

  // The second holder is refused before it touches anything, and the first
  // holder's lock file and compaction file stay.
  void secondHolderIsRefusedAndTouchesNothing() {
    auto first = openBox("held");
    // Written after the first open on purpose: opening a box drops a compaction file that lies
    // beside an existing box file.
    writeFile(path("held.vessac"), "in progress");
    BoxFiles second(defaultFileSystem(), pathsFor("held"), console_.sink());
    QVERIFY_THROWS_EXCEPTION(LockHeldError, second.open());
    // Closing a box whose open was refused must not delete the lock file, which belongs to the
    // first holder.
    second.close();
    QVERIFY(QFile::exists(path("held.lock")));
    QCOMPARE(readFile(path("held.vessac")), QByteArray("in progress"));
    first->close();
    QVERIFY(!QFile::exists(path("held.lock")));
    BoxFiles third(defaultFileSystem(), pathsFor("held"), console_.sink());
    third.open();
    third.close();
  }

  // append() returns the offset where its batch starts: 0 for "abc", then 3 for "defg", leaving
  // the write offset at 7. The bytes are readable before close(), and a reopened box takes its
  // offset from the file's length.
  void appendPlacesBatchesOneAfterAnother() {
    auto files = openBox("log");
    QCOMPARE(files->append(bytesOf("abc")), uint64_t{0});
    QCOMPARE(files->append(bytesOf("defg")), uint64_t{3});
    QCOMPARE(files->writeOffset(), uint64_t{7});
    QCOMPARE(readFile(path("log.vessa")), QByteArray("abcdefg"));
    files->close();
    auto again = openBox("log");
    QCOMPARE(again->writeOffset(), uint64_t{7});
  }

  // The bytes cut off at a bad frame are kept in a side file, and the next
  // write lands right where the good part ends.
  void cutTailKeepsSideFile() {
    // Eight good bytes followed by eight bad ones, so a cut at 8 moves exactly "bad-tail" to the
    // side file.
    writeFile(path("t.vessa"), "GOODGOODbad-tail");
    auto files = openBox("t");
    const std::string side = files->cutTailAt(8, "20240102-030405");
    QCOMPARE(QString::fromStdString(side), path("t.vessa.corrupt-20240102-030405"));
    QCOMPARE(readFile(QString::fromStdString(side)), QByteArray("bad-tail"));
    QCOMPARE(readFile(path("t.vessa")), QByteArray("GOODGOOD"));
    QCOMPARE(files->append(bytesOf("NEXT")), uint64_t{8});
    QCOMPARE(readFile(path("t.vessa")), QByteArray("GOODGOODNEXT"));

    // A second cut in the same second gets a numbered name.
    const std::string side2 = files->cutTailAt(10, "20240102-030405");
    // The file now holds twelve bytes, and a cut at 10 takes "XT". The first side file still has
    // the plain name and must not be overwritten, hence the "-1".
    QCOMPARE(QString::fromStdString(side2), path("t.vessa.corrupt-20240102-030405-1"));
    QCOMPARE(readFile(QString::fromStdString(side2)), QByteArray("XT"));
  }

  void compactionKeepsOnlyTheGivenRanges() {
    writeFile(path("k.vessa"), "aaBBBccDDDD");
    auto files = openBox("k");
    // Ranges are offset and length: {2, 3} is "BBB" and {7, 4} is "DDDD", which makes 7 bytes out
    // of 11.
    const auto result = files->compact({{2, 3}, {7, 4}});
    QVERIFY(!result.lateError);
    QCOMPARE(result.newLength, uint64_t{7});
    QCOMPARE(readFile(path("k.vessa")), QByteArray("BBBDDDD"));
    QVERIFY(!QFile::exists(path("k.vessac")));
    QCOMPARE(files->writeOffset(), uint64_t{7});
    // The still open box must go on with the compacted file: the append lands at 7, not at the old
    // end of 11, and readAll() sees it.
    QCOMPARE(files->append(bytesOf("e")), uint64_t{7});
    QCOMPARE(toQt(files->readAll()), QByteArray("BBBDDDDe"));
  }

  // Ranges that run past the end: the box file stays as it was.
  void compactionPastEndFailsAndLeavesFile_data() {
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint32>("length");
    QTest::newRow("range runs past end") << quint64(8) << quint32(10);
    QTest::newRow("range starts past end") << quint64(100) << quint32(1);
    QTest::newRow("gap larger than a buffer") << quint64(200000) << quint32(1);
  }
  void compactionPastEndFailsAndLeavesFile() {
    QFETCH(quint64, offset);
    QFETCH(quint32, length);
    writeFile(path("e.vessa"), "0123456789");
    auto files = openBox("e");
    try {
      // The first range is valid, so only the second one can cause the failure. In the first row
      // it would end at 18 in a file of 10 bytes.
      files->compact({{0, 2}, {offset, length}});
      QFAIL("compaction past the end succeeded");
    } catch (const VessaError& e) {
      QCOMPARE(QString::fromStdString(e.message()), QString("Could not compact box: Unexpected EOF."));
    }
    QCOMPARE(readFile(path("e.vessa")), QByteArray("0123456789"));
    QVERIFY(!QFile::exists(path("e.vessac")));
    // A failed compaction leaves the box open and usable, with the next write at the old end.
    QCOMPARE(files->append(bytesOf("X")), uint64_t{10});
    files->close();
    QFile::remove(path("e.vessa"));
  }

  // Frames bigger than the read and write pieces, many small ones across
  // piece edges, and dropped stretches longer than a piece.
  void compactionStreamsLargeFiles_data() {
    QTest::addColumn<int>("bigLength");  // every 500th frame
    QTest::addColumn<int>("dropEvery");  // frames i with i % dropEvery == 0 are dropped
    QTest::newRow("big frames under a piece") << 70000 << 3;
    // Big frames sit at 0, 500, 1000, 1500, 2000 and 2500. Dropping every third frame drops 0 and
    // 1500 and keeps the other four, so both copying and skipping meet a long stretch.
    QTest::newRow("big frames over a piece, kept or dropped") << 600000 << 3;
    QTest::newRow("every big frame dropped: gaps over a piece") << 600000 << 500;
    QTest::newRow("all but the first frame kept") << 300000 << 100000;
  }
  void compactionStreamsLargeFiles() {
    QFETCH(int, bigLength);
    QFETCH(int, dropEvery);
    QByteArray content;
    std::vector<FrameRange> keep;
    QByteArray expected;
    for (int i = 0; i < 3000; ++i) {
      // Small frames are 37 to 49 bytes long, so their edges drift across the piece edges. The
      // changing letter makes a misplaced or missing frame show in the comparison.
      const int len = (i % 500 == 0) ? bigLength : 37 + i % 13;
      const QByteArray frame(len, char('a' + i % 26));
      if (i % dropEvery != 0) {
        keep.push_back({uint64_t(content.size()), uint32_t(len)});
        expected += frame;
      }
      content += frame;
    }
    writeFile(path("big.vessa"), content);
    auto files = openBox("big");
    const auto result = files->compact(keep);
    QCOMPARE(result.newLength, uint64_t(expected.size()));
    QVERIFY(readFile(path("big.vessa")) == expected);
    files->close();
    QFile::remove(path("big.vessa"));
  }

  void readerLoadsAndEnlarges_data() {
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expectedHeld");
    QTest::newRow("fills whole buffer") << 100 << 16 << 4 << 16;
    QTest::newRow("short file") << 10 << 16 << 4 << 10;
    QTest::newRow("request above buffer enlarges") << 100 << 16 << 40 << 40;
    QTest::newRow("request past end") << 10 << 16 << 40 << 10;
    QTest::newRow("empty file") << 0 << 16 << 1 << 0;
  }
  // loadBytes() returns the bytes held, which may be more or less than requested. A buffer of 16
  // asked for 4 holds 16; asked for 40 it grows and holds 40, or 10 if the file ends there.
  // Loading consumes nothing, so the offset stays 0.
  void readerLoadsAndEnlarges() {
    QFETCH(int, fileSize);
    QFETCH(int, bufferSize);
    QFETCH(int, request);
    QFETCH(int, expectedHeld);
    std::vector<uint8_t> bytes(fileSize);
    for (int i = 0; i < fileSize; ++i) bytes[i] = uint8_t(i);
    MemoryFile file(bytes);
    BufferedFileReader reader(file, bufferSize);
    QCOMPARE(int(reader.loadBytes(request)), expectedHeld);
    QCOMPARE(reader.offset(), uint64_t{0});
    if (expectedHeld > 0) QCOMPARE(int(*reader.view(1)), 0);
  }

  void readerKeepsUnreadBytesAcrossRefills() {
    std::vector<uint8_t> bytes(1000);
    // Multiplying by 7 gives a pattern that repeats only every 256 bytes, so a view shifted by
    // less than that doesn't match.
    for (int i = 0; i < 1000; ++i) bytes[i] = uint8_t(i * 7);
    MemoryFile file(bytes);
    BufferedFileReader reader(file, 64);
    uint64_t pos = 0;
    // After the first step 54 of the 64 bytes are unread, and the step of 60 must keep them while
    // fetching more. Steps of 100 and 200 exceed the buffer. The steps add up to 438, well inside
    // the file.
    for (size_t step : {10, 60, 3, 100, 64, 1, 200}) {
      QVERIFY(reader.loadBytes(step) >= step);
      QCOMPARE(reader.offset(), pos);
      QVERIFY(std::equal(reader.view(step), reader.view(step) + step, bytes.begin() + pos));
      reader.skip(step);
      pos += step;
    }
    QCOMPARE(reader.offset(), pos);
  }

  void writerFlushesAtThreshold() {
    MemorySink sink;
    BufferedFileWriter writer(sink, 100);
    const std::vector<uint8_t> chunk(30, 7);
    // Three chunks make 90 bytes, below the threshold of 100, so nothing reaches the sink yet.
    for (int i = 0; i < 3; ++i) writer.write(chunk.data(), chunk.size());
    QCOMPARE(sink.writes, 0);
    writer.write(chunk.data(), chunk.size());  // 120 >= 100
    QCOMPARE(sink.writes, 1);
    QCOMPARE(sink.bytes.size(), size_t{120});
    // These 5 bytes stay under the threshold and need the explicit flush() to reach the sink.
    writer.write(chunk.data(), 5);
    writer.flush();
    QCOMPARE(sink.bytes.size(), size_t{125});
    QCOMPARE(writer.bytesWritten(), uint64_t{125});
  }
};

// Starts a QCoreApplication without any GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestBackendFiles)
#include "tst_backend_files.moc"
