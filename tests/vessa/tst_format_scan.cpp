// Scanning box files into a key index: the recovery offset for files cut
// anywhere in their last frame, single flipped bits, errors from frames whose
// checksum is right, and damaged input that must never crash the decoder.

#include <QtTest>

#include <fstream>
#include <functional>
#include <random>
#include <system_error>

#include "binary_writer_impl.h"
#include "errors.h"
#include "frame.h"
#include "frame_helper.h"
#include "keystore.h"
#include "tst_format_records.h"
#include "type_registry.h"

using namespace vessa;

Q_DECLARE_METATYPE(std::vector<vessa::Frame>)

namespace {

struct Scan {
  int64_t recovery = 0;
  std::unique_ptr<Keystore> keystore;
  int events = 0;
};

// The current content of a keystore as "key=value" texts, in key order.
QStringList contentOf(const Keystore& ks) {
  QStringList out;
  for (const auto& node : ks.frames()) {
    out << QString::fromStdString(node.key.toString() + "=" + node.value->value.toString());
  }
  return out;
}

std::vector<Frame> sampleFrames() {
  return {
      Frame(Key(1), Value("un")),
      Frame(Key("b"), Value(ValueList{Value(1), Value(), Value("x")})),
      Frame(Key(2), Value(std::vector<int64_t>{4, 5, 6})),
      Frame::deletion(Key(1)),
      Frame(Key("a"), Value()),
      Frame(Key(2), Value(ValueMap{{Value("k"), Value(2.5)}})),
  };
}

}  // namespace

class TestFormatScan : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TypeRegistryImpl> registry_ = testrecords::makeRegistry();

  Scan scan(const std::vector<uint8_t>& bytes) {
    Scan s;
    auto events = std::make_shared<int>(0);
    s.keystore = std::make_unique<Keystore>(
        nullptr, std::make_shared<FunctionChangeChannel>([events](const Key&, const Value&) { ++*events; }));
    s.recovery = FrameHelper::framesFromBytes(bytes, *s.keystore, *registry_);
    s.events = *events;
    return s;
  }

  // The same scan fed to FrameScan in pieces of `chunk` bytes, from a file
  // whose size is announced as `announced` (its real size when 0).
  Scan scanInPieces(const std::vector<uint8_t>& bytes, size_t chunk, uint64_t announced = 0) {
    Scan s;
    s.keystore = std::make_unique<Keystore>(nullptr, nullptr);
    FrameScan pieces(*s.keystore, *registry_, announced ? announced : bytes.size());
    for (size_t at = 0; at < bytes.size() && !pieces.done(); at += chunk) {
      // Each piece in a buffer of its own, so that reading past it shows
      // under AddressSanitizer.
      const std::vector<uint8_t> piece(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + chunk)));
      pieces.feed(piece.data(), piece.size());
    }
    pieces.finish();
    s.recovery = pieces.recoveryOffset();
    return s;
  }

  // Key, value and file offset of every entry.
  QStringList placesOf(const Keystore& ks) {
    QStringList out = contentOf(ks);
    for (const auto& node : ks.frames()) out << QString::number(node.value->offset);
    return out;
  }

  std::vector<uint8_t> encode(const std::vector<Frame>& frames) {
    return testrecords::encodeFrames(*registry_, frames);
  }

  // Offsets at which each frame starts, plus the end.
  std::vector<size_t> boundaries(const std::vector<Frame>& frames) {
    std::vector<size_t> out{0};
    BinaryWriterImpl w(*registry_);
    for (const auto& f : frames) out.push_back(out.back() + w.writeFrame(f));
    return out;
  }

 private slots:
  void emptyFileIsAnEmptyBox() {
    const Scan s = scan({});
    QCOMPARE(s.recovery, int64_t(-1));
    QCOMPARE(s.keystore->length(), size_t(0));
  }

  // The last frame of a key wins, deletions remove keys, a stored null stays
  // an entry; the scan sends no events and counts replaced entries.
  void lastFrameOfAKeyWins() {
    const Scan s = scan(encode(sampleFrames()));
    QCOMPARE(s.recovery, int64_t(-1));
    QCOMPARE(contentOf(*s.keystore), QStringList({"2={k: 2.5}", "a=null", "b=[1, null, x]"}));
    QCOMPARE(s.events, 0);
    QCOMPARE(s.keystore->deletedEntries(), size_t(2));
    QCOMPARE(s.keystore->highestIntKey(), int64_t(2));
  }

  void framesKnowWhereTheyAre() {
    const auto frames = sampleFrames();
    const auto bounds = boundaries(frames);
    const Scan s = scan(encode(frames));
    const auto* b = s.keystore->get(Key("b"));
    QCOMPARE(b->offset, int64_t(bounds[1]));
    QCOMPARE(size_t(*b->length), bounds[2] - bounds[1]);
    const auto* two = s.keystore->get(Key(2));
    QCOMPARE(two->offset, int64_t(bounds[5]));
  }

  // A file cut anywhere inside its last frame keeps every earlier frame and
  // reports the cut frame's start.
  void cutInsideTheLastFrame_data() {
    QTest::addColumn<std::vector<Frame>>("frames");
    QTest::newRow("last frame a put") << sampleFrames();
    auto withDeletion = sampleFrames();
    withDeletion.push_back(Frame::deletion(Key("b")));
    QTest::newRow("last frame a deletion") << withDeletion;
    std::vector<Frame> single;
    single.emplace_back(Key(1), Value(true));
    QTest::newRow("single frame") << single;
  }

  void cutInsideTheLastFrame() {
    QFETCH(std::vector<Frame>, frames);
    const auto bytes = encode(frames);
    const auto bounds = boundaries(frames);
    const size_t lastStart = bounds[bounds.size() - 2];
    const std::vector<Frame> kept(frames.begin(), frames.end() - 1);
    const QStringList expected = contentOf(*scan(encode(kept)).keystore);
    for (size_t cut = lastStart + 1; cut < bytes.size(); ++cut) {
      const Scan s = scan(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
      QVERIFY2(s.recovery == int64_t(lastStart), qPrintable(QString("cut at %1").arg(cut)));
      QCOMPARE(contentOf(*s.keystore), expected);
    }
    QCOMPARE(scan(bytes).recovery, int64_t(-1));
  }

  // Any single flipped bit makes its frame unreadable: the scan stops at that
  // frame and keeps exactly the frames before it.
  void singleBitFlipIsDetected() {
    const auto frames = sampleFrames();
    const auto bytes = encode(frames);
    const auto bounds = boundaries(frames);
    for (size_t frameIndex = 0; frameIndex < frames.size(); ++frameIndex) {
      const std::vector<Frame> before(frames.begin(), frames.begin() + frameIndex);
      const QStringList expected = contentOf(*scan(encode(before)).keystore);
      for (size_t byte = bounds[frameIndex]; byte < bounds[frameIndex + 1]; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
          auto damaged = bytes;
          damaged[byte] ^= static_cast<uint8_t>(1u << bit);
          const Scan s = scan(damaged);
          QVERIFY2(s.recovery == int64_t(bounds[frameIndex]),
                   qPrintable(QString("byte %1 bit %2: recovery %3").arg(byte).arg(bit).arg(s.recovery)));
          QCOMPARE(contentOf(*s.keystore), expected);
        }
      }
    }
  }

  // Damage inside a frame drops the intact frames behind it too.
  void framesAfterTheDamageAreDropped() {
    const auto frames = sampleFrames();
    auto bytes = encode(frames);
    const auto bounds = boundaries(frames);
    bytes[bounds[2] + 6] ^= 0x10;
    const Scan s = scan(bytes);
    QCOMPARE(s.recovery, int64_t(bounds[2]));
    QCOMPARE(contentOf(*s.keystore), QStringList({"1=un", "b=[1, null, x]"}));
  }

  void trailingGarbage_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("zeros") << QByteArray(16, '\0');
    QTest::newRow("short length field") << QByteArray("\x05\x00", 2);
    QTest::newRow("length beyond end") << QByteArray("\x40\x00\x00\x00\x00\x01", 6);
  }

  void trailingGarbage() {
    QFETCH(QByteArray, tail);
    auto bytes = encode(sampleFrames());
    const size_t good = bytes.size();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    QCOMPARE(scan(bytes).recovery, int64_t(good));
  }

  // A frame whose checksum is right but whose value cannot be decoded makes
  // the scan fail instead of silently dropping it and the frames after it.
  void undecodableFrameFailsTheScan() {
    auto bytes = encode({Frame(Key(1), Value(1))});
    const auto bad = testrecords::frameAround({0x00, 0x02, 0x00, 0x00, 0x00, 0x2A, 0x00});
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    Keystore ks(nullptr, nullptr);
    try {
      FrameHelper::framesFromBytes(bytes, ks, *registry_);
      QFAIL("no error");
    } catch (const VessaError& e) {
      QCOMPARE(QString(e.what()),
               "VessaError: Cannot read, unknown typeId: 42. Did you forget to register an adapter?");
    }
  }

  void recordsComeBackThroughTheirCodec() {
    auto s1 = std::make_shared<testrecords::Staff>();
    s1->nom = "FIRMANE";
    s1->prenom = "Quenel";
    s1->fonction = testrecords::Role::preparateur;
    const Scan s = scan(encode({Frame(Key(0), Value(s1))}));
    auto back = s.keystore->get(Key(0))->value.as<testrecords::Staff>();
    QVERIFY(back);
    QCOMPARE(back->nom, std::string("FIRMANE"));
    QCOMPARE(back->fonction, testrecords::Role::preparateur);
    QVERIFY(back->key() == std::optional<Key>(Key(0)));
  }

  void fromFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("staff.vessa").toStdString();
    auto bytes = encode(sampleFrames());
    bytes.push_back(0x01);  // a torn length field
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Keystore ks(nullptr, nullptr);
    QCOMPARE(FrameIoHelper::framesFromFile(path, ks, *registry_), int64_t(bytes.size() - 1));
    QCOMPARE(ks.length(), size_t(3));

    Keystore missing(nullptr, nullptr);
    QVERIFY_THROWS_EXCEPTION(std::system_error,
                             FrameIoHelper::framesFromFile(dir.filePath("none.vessa").toStdString(),
                                                           missing, *registry_));
  }

  // Reading the file piece by piece through a small buffer finds the same
  // entries at the same offsets and the same recovery offset as one scan of
  // the whole file, wherever the pieces cut the frames.
  void piecesGiveTheSameResult_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("chunk");
    auto bytesOf = [](const std::vector<uint8_t>& v) {
      return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    auto frames = sampleFrames();
    frames.emplace_back(Key("long"), Value(std::string(5000, 'x')));  // longer than most pieces
    frames.emplace_back(Key(3), Value(3));
    const auto intact = encode(frames);
    const auto bounds = boundaries(frames);
    auto cut = intact;
    cut.resize(cut.size() - 3);
    auto flipped = intact;
    flipped[bounds[6] + 100] ^= 0x04;  // inside the long frame
    auto garbage = intact;
    for (uint8_t b : {0x40, 0x00, 0x00, 0x00, 0x00, 0x01}) garbage.push_back(b);
    auto hugeLength = encode(sampleFrames());
    for (uint8_t b : {0xF0, 0xFF, 0xFF, 0x7F, 0x01, 0x02, 0x03, 0x04}) hugeLength.push_back(b);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"intact", intact},
        {"cut in the last frame", cut},
        {"flipped bit in a long frame", flipped},
        {"garbage after the frames", garbage},
        {"length field far past the end", hugeLength},
        {"empty", {}},
    };
    for (const auto& [name, file] : files) {
      for (int chunk : {1, 3, 9, 13, 64, 4096, 1 << 20}) {
        QTest::addRow("%s, pieces of %d", name, chunk) << bytesOf(file) << chunk;
      }
    }
  }

  void piecesGiveTheSameResult() {
    QFETCH(QByteArray, file);
    QFETCH(int, chunk);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    const Scan whole = scan(bytes);
    const Scan pieces = scanInPieces(bytes, size_t(chunk));
    QCOMPARE(pieces.recovery, whole.recovery);
    QCOMPARE(placesOf(*pieces.keystore), placesOf(*whole.keystore));
  }

  // A file that turns out shorter than its size said (cut by another hand
  // while being read) ends the scan at the frame cut short.
  void fileShorterThanAnnounced() {
    const auto frames = sampleFrames();
    const auto bytes = encode(frames);
    const auto bounds = boundaries(frames);
    const std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + bounds[4] + 2);
    const Scan s = scanInPieces(shorter, 16, bytes.size());
    QCOMPARE(s.recovery, int64_t(bounds[4]));
    QCOMPARE(s.keystore->length(), size_t(2));
  }

  // Random and mutated input: the scan ends with a recovery offset or one of
  // the decoder's errors, never a crash, a hang or an out-of-bounds read
  // (run under AddressSanitizer to see the last).
  void damagedInputNeverCrashes() {
    std::mt19937 random(20240611);
    const auto valid = encode(sampleFrames());
    int errors = 0;
    for (int round = 0; round < 3000; ++round) {
      std::vector<uint8_t> body;
      if (round % 3 == 0) {
        body.resize(random() % 64);
        for (auto& b : body) b = static_cast<uint8_t>(random());
      } else {
        // A value region with a few bytes changed, wrapped in a frame with
        // a correct checksum so that the decoder has to deal with it.
        body.assign(valid.begin() + 4, valid.begin() + 4 + (random() % 40) + 2);
        for (int k = 0; k < 3; ++k) body[random() % body.size()] = static_cast<uint8_t>(random());
      }
      auto bytes = round % 3 == 0 ? body : testrecords::frameAround(body);
      Keystore ks(nullptr, nullptr);
      try {
        const int64_t r = FrameHelper::framesFromBytes(bytes, ks, *registry_);
        QVERIFY(r >= -1 && r <= int64_t(bytes.size()));
      } catch (const VessaError&) {
        ++errors;
      } catch (const RangeError&) {
        ++errors;
      } catch (const FormatError&) {
        ++errors;
      } catch (const std::exception& e) {
        // Codec errors of the test records (bad field kinds) are allowed too.
        Q_UNUSED(e);
        ++errors;
      }
    }
    QVERIFY(errors > 0);  // the mutations did reach the decoder
  }
};

QTEST_GUILESS_MAIN(TestFormatScan)
#include "tst_format_scan.moc"
