// Byte layout of frames, keys and typed values; round trips of every value
// kind; the writer's refusals and the reader's errors.

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "crc32.h"
#include "errors.h"
#include "format.h"
#include "frame.h"
#include "tst_format_records.h"
#include "type_registry.h"
#include "vessa_list.h"

using namespace vessa;
using testrecords::Role;
using testrecords::Staff;

// Qt needs these types registered before they can be columns of a data table and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(vessa::Value)
Q_DECLARE_METATYPE(vessa::Key)
Q_DECLARE_METATYPE(std::function<void(vessa::BinaryWriterImpl&)>)

namespace {

// The result is lower case with one space between bytes, and the expected strings in the tables
// must be spelled the same way.
QByteArray hex(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()))
      .toHex(' ');
}

std::vector<uint8_t> fromHex(const char* text) {
  const QByteArray b = QByteArray::fromHex(QByteArray(text).replace(' ', ""));
  return std::vector<uint8_t>(b.begin(), b.end());
}

// The text of the exception f throws, prefixed by its class; "none" if none.
QString thrownBy(const std::function<void()>& f) {
  // Handlers are tried in order, so the general one stands last; placed earlier it would take
  // exceptions that a later, more specific handler should name.
  try {
    f();
  } catch (const VessaError& e) {
    return QStringLiteral("VessaError|") + QString::fromStdString(e.what());
  } catch (const RangeError& e) {
    return QStringLiteral("RangeError|") + QString::fromStdString(e.what());
  } catch (const FormatError& e) {
    return QStringLiteral("FormatError|") + QString::fromStdString(e.what());
  } catch (const ArgumentError& e) {
    return QStringLiteral("ArgumentError|") + QString::fromStdString(e.what());
  } catch (const std::exception& e) {
    return QStringLiteral("other|") + QString::fromStdString(e.what());
  }
  return QStringLiteral("none");
}

std::shared_ptr<Staff> staff(std::string nom, std::string prenom, Role role) {
  auto s = std::make_shared<Staff>();
  s->nom = std::move(nom);
  s->prenom = std::move(prenom);
  s->fonction = role;
  return s;
}

std::shared_ptr<VessaList> linkList(std::string box, std::vector<Key> keys) {
  return std::make_shared<VessaList>(std::move(box), std::move(keys));
}

// Equal content, also for kinds that compare by identity.
bool sameContent(const Value& a, const Value& b) {
  // Kinds are compared first, so an integer that came back as a double counts as a difference even
  // when the numbers are equal.
  if (a.kind() != b.kind()) return false;
  if (a.kind() == Value::Kind::LinkList) {
    return a.asLinkList()->boxName() == b.asLinkList()->boxName() &&
           a.asLinkList()->keysForWrite() == b.asLinkList()->keysForWrite();
  }
  // Records are compared field by field as Staff, since the reader builds a new object and the
  // pointers differ. If either side does not yield a Staff, the values count as different.
  if (a.kind() == Value::Kind::Object) {
    auto x = a.as<Staff>();
    auto y = b.as<Staff>();
    return x && y && x->nom == y->nom && x->prenom == y->prenom && x->fonction == y->fonction;
  }
  if (a.kind() == Value::Kind::Map) {
    if (a.asMap().size() != b.asMap().size()) return false;
    // Pairs are compared by position, so a map that came back in another order is unequal; the
    // round trip row on map order relies on this. Keys and values both recurse, which lets records
    // and link lists inside a map be compared by content.
    for (size_t i = 0; i < a.asMap().size(); ++i) {
      if (!sameContent(a.asMap()[i].first, b.asMap()[i].first) ||
          !sameContent(a.asMap()[i].second, b.asMap()[i].second)) {
        return false;
      }
    }
    return true;
  }
  if (a.kind() == Value::Kind::List) {
    if (a.asList().size() != b.asList().size()) return false;
    for (size_t i = 0; i < a.asList().size(); ++i) {
      if (!sameContent(a.asList()[i], b.asList()[i])) return false;
    }
    return true;
  }
  return a == b;
}

// Integers are stored as 64-bit doubles, which hold each whole number up to this magnitude
// exactly. Above it neighbouring integers start to share a double, so it is the border the
// precision tests work around.
constexpr int64_t kTwo53 = int64_t{1} << 53;

}  // namespace

// The tests run values through BinaryWriterImpl and BinaryReaderImpl in both directions: exact
// bytes against known layouts, then values through a full frame and back, then input that either
// side must refuse. Writers and readers are made afresh inside each test and share only the
// registry, so no buffer or read position carries over. Byte strings that the writer would not
// produce are written by hand or wrapped by testrecords::frameAround.
class TestFormat : public QObject {
  Q_OBJECT

 private:
  // Built once with the test object and handed to each writer and reader, so both sides agree on
  // the type ids of records and enumerations.
  std::unique_ptr<TypeRegistryImpl> registry_ = testrecords::makeRegistry();

  // The value travels as a whole frame under key 1, so length, key and checksum are exercised
  // along with the value's own encoding.
  Value roundTrip(const Value& v) {
    BinaryWriterImpl w(*registry_);
    w.writeFrame(Frame(Key(1), v));
    BinaryReaderImpl r(w.toBytes(), *registry_);
    auto f = r.readFrame();
    // readFrame answers bad framing with an empty optional. QVERIFY cannot be used here because it
    // returns without a value, so the helper throws to fail the test.
    if (!f) throw std::runtime_error("frame did not read back");
    return f->value;
  }

 private slots:
  // ---- Checksum ----

  void crcKnownValues_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<uint>("expected");
    QTest::newRow("empty") << QByteArray() << 0u;
    // The checksum of no bytes is 0, which is also the start value for a chain of updates.
    QTest::newRow("check string") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("one byte") << QByteArray("a") << 0xE8B7BE43u;
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    QTest::newRow("zeros 32") << QByteArray(32, '\0') << 0x190A55ADu;
  }

  void crcKnownValues() {
    QFETCH(QByteArray, input);
    QFETCH(uint, expected);
    const auto* p = reinterpret_cast<const uint8_t*>(input.constData());
    const size_t n = static_cast<size_t>(input.size());
    // The public entry point and both implementations are checked against the same constant, so an
    // error that the implementations shared would still show.
    QCOMPARE(Crc32::compute(p, n), uint32_t(expected));
    QCOMPARE(Crc32::updateTableDriven(0, p, n), uint32_t(expected));
    QCOMPARE(Crc32::updateSliceBy8(0, p, n), uint32_t(expected));
  }

  // Slice-by-8 folds eight bytes at a time: every length and start alignment
  // must agree with the byte-at-a-time table, and checksums must chain.
  void crcImplementationsAgree() {
    std::vector<uint8_t> data(300);
    uint32_t x = 12345;
    // A fixed linear congruential sequence fills the buffer, so a failure repeats with the same
    // bytes. Unsigned arithmetic wraps by definition, and the shift takes higher bits because the
    // low ones of such a sequence repeat quickly.
    for (auto& b : data) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    // Nine starts cover the eight possible alignments and the return to the first. Lengths step by
    // 7, which shares no factor with 8, so the tail left after the eight-byte blocks takes each
    // size from 0 to 7.
    for (size_t start = 0; start < 9; ++start) {
      for (size_t len = 0; len + start <= data.size(); len += 7) {
        const uint32_t a = Crc32::updateTableDriven(0, data.data() + start, len);
        QCOMPARE(Crc32::updateSliceBy8(0, data.data() + start, len), a);
        // Feeding the first result in as the start value of the second call must give the checksum
        // of the whole. With a length of 21 the parts are 10 and 11 bytes, so the second part also
        // begins at a different alignment.
        const size_t half = len / 2;
        QCOMPARE(Crc32::update(Crc32::update(0, data.data() + start, half),
                               data.data() + start + half, len - half),
                 a);
      }
    }
  }

  // ---- Byte vectors ----

  void frameBytes_data() {
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<Key>("key");
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("expectedHex");
    // Four bytes of length, 0f being 15; key kind 00 and the key as four bytes; type id 03 and the
    // value 01; four bytes of checksum. That is 4 + 5 + 2 + 4 = 15, so the length counts itself
    // and the checksum.
    QTest::newRow("integer key 1, true") << false << Key(1) << Value(true)
                                         << QByteArray("0f 00 00 00 00 01 00 00 00 03 01 da f5 09 6f");
    // Key kind 01, a one-byte string length and the letter, with nothing between key and checksum:
    // 4 + 3 + 4 = 11. The missing value is what marks a deletion.
    QTest::newRow("deletion of \"a\"") << true << Key("a") << Value()
                                       << QByteArray("0b 00 00 00 01 01 61 3c 81 07 bd");
  }

  void frameBytes() {
    QFETCH(bool, deletion);
    QFETCH(Key, key);
    QFETCH(Value, value);
    QFETCH(QByteArray, expectedHex);
    BinaryWriterImpl w(*registry_);
    // For a deletion the table's value is unused when writing and serves only as the null that the
    // read frame must hold.
    const Frame frame = deletion ? Frame::deletion(key) : Frame(key, value);
    const uint32_t length = w.writeFrame(frame);
    QCOMPARE(hex(w.toBytes()), expectedHex);
    QCOMPARE(size_t(length), w.toBytes().size());

    BinaryReaderImpl r(w.toBytes(), *registry_);
    auto read = r.readFrame();
    QVERIFY(read.has_value());
    QCOMPARE(read->deleted, deletion);
    QVERIFY(read->key == key);
    QVERIFY(read->value == value);
    // The reader fills in length and offset, which the frame given to the writer did not have.
    QCOMPARE(read->length, std::optional<uint32_t>(length));
    QCOMPARE(read->offset, int64_t(0));
    QCOMPARE(r.availableBytes(), size_t(0));
  }

  // A stored null is a one-byte value, not a deletion.
  void nullValueIsNotADeletion() {
    BinaryWriterImpl w(*registry_);
    // 4 bytes of length, 5 of key, 1 for the type id of null and 4 of checksum make 14. Without
    // that one byte at index 9 the frame would read as a deletion.
    QCOMPARE(w.writeFrame(Frame(Key(1), Value())), 14u);
    const auto bytes = w.toBytes();
    QCOMPARE(bytes[9], uint8_t(0));
    BinaryReaderImpl r(bytes, *registry_);
    auto f = r.readFrame();
    QVERIFY(f && !f->deleted);
    QVERIFY(f->value.isNull());
  }

  void staffRecordBytes() {
    const auto s = staff("AB", "C", Role::technicien);
    BinaryWriterImpl w(*registry_);
    // After the type id comes the field count 03. Each field is its index followed by a typed
    // value: 00 04 with length 2 and "AB", 01 04 with length 1 and "C", then 02 with type id 24,
    // which is 36 or enumeration 4 + 32, and its single byte 00.
    w.write(Value(s));
    const auto bytes = w.toBytes();
    // Its stored type id (3 + 32) first, then the 19 bytes of the record.
    QCOMPARE(hex(bytes), QByteArray("23 03 00 04 02 00 00 00 41 42 01 04 01 00 00 00 43 02 24 00"));
    QCOMPARE(bytes.size(), size_t(20));

    BinaryReaderImpl r(bytes, *registry_);
    const Value back = r.read();
    QVERIFY(sameContent(back, Value(s)));
  }

  void keyEncoding_data() {
    QTest::addColumn<Key>("key");
    QTest::addColumn<QByteArray>("expectedHex");
    QTest::newRow("0") << Key(0) << QByteArray("00 00 00 00 00");
    // The highest key that fits the four unsigned bytes; one more is refused in
    // refusedBeforeWriting.
    QTest::newRow("highest integer") << Key(int64_t{4294967295}) << QByteArray("00 ff ff ff ff");
    // 258 is 0x0102, and the low byte comes first: 02 01 00 00.
    QTest::newRow("258") << Key(258) << QByteArray("00 02 01 00 00");
    QTest::newRow("empty string") << Key("") << QByteArray("01 00");
    // The length byte counts UTF-8 bytes and not characters, so this single character is stored
    // with length 2.
    QTest::newRow("utf-8 string") << Key("é") << QByteArray("01 02 c3 a9");
  }

  void keyEncoding() {
    QFETCH(Key, key);
    QFETCH(QByteArray, expectedHex);
    BinaryWriterImpl w(*registry_);
    w.writeKey(key);
    QCOMPARE(hex(w.toBytes()), expectedHex);
    BinaryReaderImpl r(w.toBytes(), *registry_);
    QVERIFY(r.readKey() == key);
  }

  // 255 is the largest length the single length byte can hold, so this is the longest string key
  // that can be stored.
  void stringKeyOf255Bytes() {
    const Key key(std::string(255, 'k'));
    BinaryWriterImpl w(*registry_);
    w.writeFrame(Frame(key, Value(1)));
    BinaryReaderImpl r(w.toBytes(), *registry_);
    QVERIFY(r.readFrame()->key == key);
  }

  // ---- Type ids ----

  void typeIdChoice_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("typeId");
    QTest::newRow("null") << Value() << 0;
    QTest::newRow("integer") << Value(7) << 1;
    QTest::newRow("double") << Value(7.0) << 2;
    QTest::newRow("bool") << Value(false) << 3;
    QTest::newRow("string") << Value("x") << 4;
    QTest::newRow("bytes") << Value(std::vector<uint8_t>{1, 2}) << 5;
    QTest::newRow("integer list") << Value(std::vector<int64_t>{1, 2}) << 6;
    QTest::newRow("double list") << Value(std::vector<double>{1.5}) << 7;
    QTest::newRow("bool list") << Value(std::vector<bool>{true}) << 8;
    QTest::newRow("string list") << Value(std::vector<std::string>{"a"}) << 9;
    // The id follows from how the value was built and not from its elements: a ValueList is
    // written as 10 even when it holds only integers, while a vector of int64_t gets the typed
    // list id 6.
    QTest::newRow("integers with a null") << Value(ValueList{Value(1), Value(), Value(3)}) << 10;
    QTest::newRow("integers as any values") << Value(ValueList{Value(1), Value(2)}) << 10;
    QTest::newRow("map") << Value(ValueMap{{Value("k"), Value(1)}}) << 11;
    QTest::newRow("link list") << Value(linkList("staff", {Key(1)})) << 12;
    QTest::newRow("local date-time") << Value(LocalDateTime{1000}) << 16;
    QTest::newRow("big integer") << Value(BigInt{"12"}) << 17;
    QTest::newRow("date-time") << Value(DateTime{1000, true}) << 18;
    // Registered ids are stored with 32 added, which keeps them apart from the built-in ids: 3
    // becomes 35 and, in the next row, 4 becomes 36.
    QTest::newRow("record 3") << Value(staff("a", "b", Role::preparateur)) << 35;
    QTest::newRow("enumeration 4") << Value(std::make_shared<testrecords::RoleValue>(Role::administrateur)) << 36;
  }

  void typeIdChoice() {
    QFETCH(Value, value);
    QFETCH(int, typeId);
    BinaryWriterImpl w(*registry_);
    w.write(value);
    // A standalone write starts with the type id, so the first byte alone tells which encoding was
    // chosen.
    QCOMPARE(int(w.toBytes().at(0)), typeId);
  }

  // ---- Round trips ----

  void roundTrip_data() {
    QTest::addColumn<Value>("value");
    QTest::newRow("null") << Value();
    QTest::newRow("zero") << Value(0);
    QTest::newRow("negative integer") << Value(-42);
    QTest::newRow("2^53") << Value(kTwo53);
    QTest::newRow("-2^53") << Value(-kTwo53);
    QTest::newRow("double") << Value(3.25);
    QTest::newRow("negative zero") << Value(-0.0);
    QTest::newRow("infinity") << Value(std::numeric_limits<double>::infinity());
    QTest::newRow("smallest subnormal") << Value(std::numeric_limits<double>::denorm_min());
    QTest::newRow("true") << Value(true);
    QTest::newRow("false") << Value(false);
    QTest::newRow("empty string") << Value("");
    QTest::newRow("accents") << Value("Préparateur à l'atelier");
    QTest::newRow("astral characters") << Value("\xF0\x9F\x94\xA7 outil");
    // The explicit length of 3 is needed, because building the string from the literal alone would
    // stop at the zero byte.
    QTest::newRow("embedded nul") << Value(std::string("a\0b", 3));
    QTest::newRow("bytes") << Value(std::vector<uint8_t>{0, 255, 7});
    QTest::newRow("empty bytes") << Value(std::vector<uint8_t>{});
    QTest::newRow("integer list") << Value(std::vector<int64_t>{-1, 0, kTwo53});
    QTest::newRow("empty integer list") << Value(std::vector<int64_t>{});
    QTest::newRow("double list") << Value(std::vector<double>{0.5, -2.25});
    QTest::newRow("bool list") << Value(std::vector<bool>{true, false, true});
    QTest::newRow("string list") << Value(std::vector<std::string>{"", "é", "zz"});
    QTest::newRow("list with null") << Value(ValueList{Value(1), Value(), Value(3)});
    QTest::newRow("mixed list") << Value(ValueList{Value("a"), Value(1.5), Value(std::vector<int64_t>{4})});
    QTest::newRow("nested lists") << Value(ValueList{Value(ValueList{Value(ValueList{Value(1)})})});
    // The keys are neither sorted nor of one kind, so a reader that sorted or regrouped them would
    // fail the comparison by position.
    QTest::newRow("map keeps order") << Value(ValueMap{{Value("z"), Value(1)}, {Value("a"), Value(2)},
                                                       {Value(5), Value()}, {Value("m"), Value(true)}});
    QTest::newRow("empty map") << Value(ValueMap{});
    QTest::newRow("link list") << Value(linkList("collaborateurs", {Key(3), Key("x"), Key(0)}));
    QTest::newRow("empty link list") << Value(linkList("b", {}));
    QTest::newRow("link list with a Latin-1 box name") << Value(linkList("équipes", {Key(1)}));
    // The date-times in this table are whole milliseconds, since finer parts are cut on writing
    // and would not come back equal; dateTimeMilliseconds covers the cut.
    QTest::newRow("utc date-time") << Value(DateTime{1700000000123000, true});
    QTest::newRow("local date-time with zone flag") << Value(DateTime{-86400000000, false});
    QTest::newRow("local date-time") << Value(LocalDateTime{1700000000123000});
    QTest::newRow("big integer") << Value(BigInt{"-123456789012345678901234567890"});
    // The longest big integer that is accepted; 256 characters are refused before writing.
    QTest::newRow("big integer of 255 characters") << Value(BigInt{std::string(255, '9')});
    QTest::newRow("record") << Value(staff("Firmane", "Quenel", Role::administrateur));
    QTest::newRow("record in a map") << Value(ValueMap{{Value("chef"), Value(staff("A", "", Role::preparateur))}});
  }

  void roundTrip() {
    QFETCH(Value, value);
    const Value back = roundTrip(value);
    QVERIFY2(sameContent(back, value),
             qPrintable(QString::fromStdString(back.toString() + " != " + value.toString())));
  }

  // NaN does not equal itself in floating-point comparison, so it needs its own check instead of a
  // row in the table above.
  void nanRoundTrip() {
    const Value back = roundTrip(Value(std::nan("")));
    QCOMPARE(back.kind(), Value::Kind::Double);
    QVERIFY(std::isnan(back.asDouble()));
  }

  void integerPrecision_data() {
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint64>("readBack");
    // 2^53 + 1 lies halfway between two doubles and rounds to the one with an even significand,
    // 2^53. The loss happens on writing, and the reader cannot detect it.
    QTest::newRow("2^53 + 1 rounds") << qint64(kTwo53 + 1) << qint64(kTwo53);
    QTest::newRow("-(2^53 + 1) rounds") << qint64(-kTwo53 - 1) << qint64(-kTwo53);
    QTest::newRow("2^53 - 1 exact") << qint64(kTwo53 - 1) << qint64(kTwo53 - 1);
    // The highest int64 becomes the double 2^63, one more than int64 can hold, so the reader must
    // clamp it; a plain cast would be undefined. The lowest, -2^63, is a power of two and survives
    // exactly.
    QTest::newRow("int64 max saturates") << qint64(std::numeric_limits<int64_t>::max())
                                         << qint64(std::numeric_limits<int64_t>::max());
    QTest::newRow("int64 min") << qint64(std::numeric_limits<int64_t>::min())
                               << qint64(std::numeric_limits<int64_t>::min());
  }

  void integerPrecision() {
    QFETCH(qint64, written);
    QFETCH(qint64, readBack);
    QCOMPARE(roundTrip(Value(int64_t{written})).asInt(), int64_t{readBack});
    // Lists of integers must follow the same rounding and clamping as a single integer.
    QCOMPARE(roundTrip(Value(std::vector<int64_t>{written})).asIntList().at(0), int64_t{readBack});
  }

  void readIntTruncatesTowardZero_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2.9") << 2.9 << qint64(2);
    QTest::newRow("-2.9") << -2.9 << qint64(-2);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
  }

  void readIntTruncatesTowardZero() {
    QFETCH(double, stored);
    QFETCH(qint64, expected);
    BinaryWriterImpl w(*registry_);
    // Writing an integer value can only store whole numbers, so the fraction is put in by hand:
    // the type id of an integer, then a raw double.
    w.writeByte(format::kTypeInt);
    w.writeDouble(stored);
    BinaryReaderImpl r(w.toBytes(), *registry_);
    QCOMPARE(r.read().asInt(), int64_t{expected});
  }

  void dateTimeMilliseconds_data() {
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<qint64>("expectedMicros");
    QTest::newRow("sub-millisecond part cut") << qint64(1234567) << true << qint64(1234000);
    QTest::newRow("local keeps its flag") << qint64(1234999) << false << qint64(1234000);
    // The cut goes toward the earlier time and not toward zero: -1 microsecond becomes millisecond
    // -1, which reads back as -1000. Truncation would give 0 and move the time forward.
    QTest::newRow("before 1970 keeps the earlier millisecond") << qint64(-1) << true << qint64(-1000);
    QTest::newRow("whole milliseconds unchanged") << qint64(-5000) << false << qint64(-5000);
  }

  void dateTimeMilliseconds() {
    QFETCH(qint64, micros);
    QFETCH(bool, utc);
    QFETCH(qint64, expectedMicros);
    const Value back = roundTrip(Value(DateTime{micros, utc}));
    QCOMPARE(back.asDateTime().microsSinceEpoch, int64_t{expectedMicros});
    QCOMPARE(back.asDateTime().isUtc, utc);
    const Value local = roundTrip(Value(LocalDateTime{micros}));
    QCOMPARE(local.asLocalDateTime().microsSinceEpoch, int64_t{expectedMicros});
  }

  void dateTimePayload() {
    BinaryWriterImpl w(*registry_);
    w.write(Value(DateTime{1500, true}));  // 1 ms, UTC
    // 12 is type id 18, the next eight bytes are the double 1.0 with its low byte first, and the
    // last byte is the UTC flag. The 500 microseconds left over are dropped.
    QCOMPARE(hex(w.toBytes()), QByteArray("12 00 00 00 00 00 00 f0 3f 01"));
  }

  void boolReadsAnyNonZeroAsTrue() {
    BinaryReaderImpl r(fromHex("03 07"), *registry_);
    QCOMPARE(r.read().asBool(), true);
  }

  // Bytes of the body that the value does not use are skipped, and the next
  // frame is read from its own start.
  void unusedBodyBytesAreSkipped() {
    // The body is the key, the value true and two surplus bytes, 9 in all. With length and
    // checksum around it the frame takes 4 + 9 + 4 = 17 bytes, the offset at which the second
    // frame must be found.
    auto bytes = testrecords::frameAround(fromHex("00 01 00 00 00 03 01 ee ee"));
    const auto next = testrecords::encodeFrames(*registry_, {Frame(Key(2), Value(5))});
    bytes.insert(bytes.end(), next.begin(), next.end());
    BinaryReaderImpl r(bytes, *registry_);
    auto first = r.readFrame();
    QVERIFY(first && first->value == Value(true));
    auto second = r.readFrame();
    QVERIFY(second && second->key == Key(2) && second->value == Value(5));
    QCOMPARE(second->offset, int64_t(17));
  }

  // ---- Frame in memory ----

  void frameText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    Frame put(Key(1), Value("x"));
    // Until a frame is written or read its length is null and its offset -1, while the text of a
    // deletion shows neither value nor offset.
    QTest::newRow("unwritten") << QString::fromStdString(put.toString())
                               << "Frame(key: 1, value: x, length: null, offset: -1)";
    Frame written(Key("k"), Value(ValueList{Value(1), Value()}), 20, 40);
    QTest::newRow("written") << QString::fromStdString(written.toString())
                             << "Frame(key: k, value: [1, null], length: 20, offset: 40)";
    QTest::newRow("deletion") << QString::fromStdString(Frame::deletion(Key("a"), 11).toString())
                              << "Frame.deleted(key: a, length: 11)";
  }

  void frameText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
  }

  void frameEquality() {
    // The offset is left out of equality but the length counts. A stored null differs from a
    // deletion, and integer key 1 differs from string key "1".
    QVERIFY(Frame(Key(1), Value(2), 14, 0) == Frame(Key(1), Value(2), 14, 99));
    QVERIFY(!(Frame(Key(1), Value(2), 14) == Frame(Key(1), Value(2), 15)));
    QVERIFY(!(Frame(Key(1), Value()) == Frame::deletion(Key(1))));
    QVERIFY(!(Frame(Key(1), Value(2)) == Frame(Key("1"), Value(2))));
  }

  // ---- Writer: buffer growth ----

  void bufferGrowth_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("expectedCapacity");
    // 4000 + 96 just fills the initial 4096 bytes, so the buffer must not grow.
    QTest::newRow("fits exactly") << 4000 << 96 << 4096;
    QTest::newRow("one byte over") << 4096 << 1 << 16384;  // 2 × 4097 → 8194 → 16384
    QTest::newRow("large write") << 10 << 5000 << 16384;    // 2 × 5010 → 10020 → 16384
    // Twice 8192 is already a power of two and is kept as it is; rounding it up once more would
    // give 32768.
    QTest::newRow("exact power of two") << 0 << 8192 << 16384;
  }

  void bufferGrowth() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, expectedCapacity);
    BinaryWriterImpl w(*registry_);
    QCOMPARE(w.capacity(), size_t(4096));
    // With false as the second argument no count is written before the bytes, so the buffer size
    // is exactly the sum of the two lists.
    w.writeByteList(std::vector<uint8_t>(first, 0xAB), false);
    w.writeByteList(std::vector<uint8_t>(second, 0xCD), false);
    QCOMPARE(w.capacity(), size_t(expectedCapacity));
    const auto bytes = w.toBytes();
    QCOMPARE(bytes.size(), size_t(first + second));
    // When the first list is empty the buffer starts with the second list's bytes, so this check
    // would not hold.
    if (first > 0) QCOMPARE(bytes.front(), uint8_t(0xAB));
    QCOMPARE(bytes.back(), uint8_t(0xCD));
  }

  // ---- Writer: refusals ----

  void refusedBeforeWriting_data() {
    QTest::addColumn<Key>("key");
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative integer key")
        << Key(-1) << Value(1)
        << "VessaError|VessaError: Integer keys must be between 0 and 4294967295, got -1.";
    QTest::newRow("integer key above 32 bits")
        << Key(int64_t{4294967296}) << Value(1)
        << "VessaError|VessaError: Integer keys must be between 0 and 4294967295, got 4294967296.";
    QTest::newRow("string key of 256 bytes")
        << Key(std::string(256, 'k')) << Value(1)
        << "VessaError|VessaError: String keys must be at most 255 bytes of UTF-8, got 256 bytes.";
    // The limit is on bytes: 128 characters of two bytes each make 256, one too many, although the
    // character count is well below 255.
    QTest::newRow("string key of 128 two-byte characters")
        << Key([] { std::string s; for (int i = 0; i < 128; ++i) s += "é"; return s; }()) << Value(1)
        << "VessaError|VessaError: String keys must be at most 255 bytes of UTF-8, got 256 bytes.";
    // C3 opens a two-byte sequence, but the next byte is an ordinary parenthesis and not a
    // continuation byte.
    QTest::newRow("string key not UTF-8") << Key(std::string("\xC3(")) << Value(1)
                                          << "VessaError|VessaError: String keys must be valid UTF-8.";
    QTest::newRow("big integer of 256 characters")
        << Key(1) << Value(BigInt{std::string(256, '1')})
        << "VessaError|VessaError: Big integers must have at most 255 characters, got 256.";
    // The check has to descend through lists and maps; looking only at the outer value would let
    // this one through.
    QTest::newRow("big integer deep in a list")
        << Key(1) << Value(ValueList{Value(1), Value(ValueMap{{Value("n"), Value(BigInt{std::string(300, '1')})}})})
        << "VessaError|VessaError: Big integers must have at most 255 characters, got 300.";
    QTest::newRow("big integer that is not a number")
        << Key(1) << Value(BigInt{"12a"})
        << "VessaError|VessaError: Cannot write big integer \"12a\": it is not a decimal number.";
    // The bytes C4 80 are U+0100, the first character past the limit. The other accented letter in
    // the name is below it and would be accepted.
    QTest::newRow("link list box name above U+00FF")
        << Key(1) << Value(linkList("boîte\xC4\x80", {Key(1)}))
        << "VessaError|VessaError: Cannot write a link list to box \"boîte\xC4\x80\": box names of "
           "link lists may only hold characters up to U+00FF.";
    QTest::newRow("link list box name of 256 characters")
        << Key(1) << Value(linkList(std::string(256, 'b'), {}))
        << QString("VessaError|VessaError: Cannot write a link list to box \"%1\": box names of link "
                   "lists may have at most 255 characters.").arg(QString(256, 'b'));
    QTest::newRow("link list holding a bad key")
        << Key(1) << Value(linkList("b", {Key(1), Key(-3)}))
        << "VessaError|VessaError: Integer keys must be between 0 and 4294967295, got -3.";
    QTest::newRow("string value not UTF-8")
        << Key(1) << Value(std::string("ok\xFF"))
        << "VessaError|VessaError: Cannot write text that is not valid UTF-8.";
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow. The
    // valid first string shows that each element is checked.
    QTest::newRow("string list with a surrogate")
        << Key(1) << Value(std::vector<std::string>{"a", "\xED\xA0\x80"})
        << "VessaError|VessaError: Cannot write text that is not valid UTF-8.";
    QTest::newRow("record without codec")
        << Key(1) << Value(std::make_shared<testrecords::Stranger>())
        << "VessaError|VessaError: Cannot write, unknown type: testrecords::Stranger. Did you "
           "forget to register an adapter?";
    // The highest int64 in microseconds is about 106.75 million days, so it lies just beyond the
    // limit of 100 million.
    QTest::newRow("date-time out of range")
        << Key(1) << Value(DateTime{std::numeric_limits<int64_t>::max(), true})
        << "VessaError|VessaError: Cannot write a date-time more than 100,000,000 days from 1970-01-01.";
  }

  // The writer holds earlier frames; a refused frame leaves exactly those.
  void refusedBeforeWriting() {
    QFETCH(Key, key);
    QFETCH(Value, value);
    QFETCH(QString, expected);
    BinaryWriterImpl w(*registry_);
    w.writeFrame(Frame(Key("before"), Value(1)));
    // Copied after one good frame, so the later comparison catches both leftovers of the refused
    // frame and damage to the bytes before it.
    const auto before = w.toBytes();
    QCOMPARE(thrownBy([&] { w.writeFrame(Frame(key, value)); }), expected);
    QCOMPARE(hex(w.toBytes()), hex(before));
    // A standalone write of the value is refused the same way.
    if (!key.isInt() || key.asInt() != 1) return;
    QCOMPARE(thrownBy([&] { w.write(value); }), expected);
    QCOMPARE(hex(w.toBytes()), hex(before));
  }

  // The check a box runs before applying a batch: the first refused frame
  // raises its error.
  void checkWritableBatch() {
    // The good batch mixes a value and a deletion, since a deletion has only a key to be checked.
    std::vector<FramePtr> ok{std::make_shared<Frame>(Key(1), Value("a")),
                             std::make_shared<Frame>(Frame::deletion(Key("b")))};
    QCOMPARE(thrownBy([&] { BinaryWriterImpl::checkWritable(*registry_, ok); }), QString("none"));
    auto bad = ok;
    // The bad frame comes last, so the check has to look past the good ones before it.
    bad.push_back(std::make_shared<Frame>(Key(2), Value(BigInt{std::string(256, '7')})));
    QCOMPARE(thrownBy([&] { BinaryWriterImpl::checkWritable(*registry_, bad); }),
             "VessaError|VessaError: Big integers must have at most 255 characters, got 256.");
  }

  void nestingDepthIsBounded() {
    Value deep = Value(1);
    // The innermost integer counts as a level of its own, so wrapping it one time fewer than the
    // limit reaches exactly the limit. One more list around it, below, is too deep.
    for (int i = 0; i < format::kMaxNestingDepth - 1; ++i) deep = Value(ValueList{deep});
    QVERIFY(sameContent(roundTrip(deep), deep));  // the deepest accepted value reads back
    const Value tooDeep = Value(ValueList{deep});
    BinaryWriterImpl w(*registry_);
    QVERIFY(thrownBy([&] { w.writeFrame(Frame(Key(1), tooDeep)); }).startsWith("VessaError|"));
    // A size of 0 shows that the depth is checked before the first byte of the frame is written.
    QCOMPARE(w.size(), size_t(0));
  }

  // ---- Reader: errors ----

  void readErrors_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty input") << QByteArray("") << "RangeError|Not enough bytes available.";
    QTest::newRow("double cut short") << QByteArray("02 00 00 00") << "RangeError|Not enough bytes available.";
    QTest::newRow("string longer than input")
        << QByteArray("04 05 00 00 00 61 62") << "RangeError|Not enough bytes available.";
    // The count claims 4294967295 elements where two bytes remain. The reader must answer with a
    // range error and not try to reserve memory for them; the next three rows ask the same of
    // other containers.
    QTest::newRow("huge integer list count")
        << QByteArray("06 ff ff ff ff 00 00") << "RangeError|Not enough bytes available.";
    QTest::newRow("huge any list count")
        << QByteArray("0a ff ff ff ff 00") << "RangeError|Not enough bytes available.";
    QTest::newRow("huge map count")
        << QByteArray("0b ff ff ff 7f 00 00") << "RangeError|Not enough bytes available.";
    QTest::newRow("huge link list count")
        << QByteArray("0c ff ff ff ff 01 62 00 00 00 00 00") << "RangeError|Not enough bytes available.";
    QTest::newRow("reserved type id 13")
        << QByteArray("0d") << "VessaError|VessaError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?";
    // 0x28 is 40, that is record id 8 with 32 added, and the message names the stored id and not
    // the registered one.
    QTest::newRow("unregistered record id 40")
        << QByteArray("28 00") << "VessaError|VessaError: Cannot read, unknown typeId: 40. Did you forget to register an adapter?";
    // C0 AF spells a slash in two bytes where one is enough, which UTF-8 forbids. The reported
    // offset counts from the start of the text, not of the input, so the type id and length before
    // it do not matter.
    QTest::newRow("overlong UTF-8") << QByteArray("04 02 00 00 00 c0 af")
                                    << "FormatError|Invalid UTF-8 byte (at offset 0).";
    // The letter 61 is valid, so the error points to offset 1, where E2 opens a three-byte
    // sequence that the string's end cuts off.
    QTest::newRow("truncated UTF-8 sequence") << QByteArray("04 02 00 00 00 61 e2")
                                              << "FormatError|Invalid UTF-8 byte (at offset 1).";
    QTest::newRow("invalid UTF-8 in a string list")
        << QByteArray("09 01 00 00 00 01 00 00 00 ff") << "FormatError|Invalid UTF-8 byte (at offset 0).";
    // A double can hold NaN and infinity but an integer cannot, so they are refused here although
    // the same bits are a valid value under type id 02.
    QTest::newRow("integer that is NaN") << QByteArray("01 00 00 00 00 00 00 f8 7f")
                                         << "FormatError|Stored integer is not a finite number.";
    QTest::newRow("date-time out of range") << QByteArray("12 00 00 00 00 00 00 f0 7f 01")
                                            << "FormatError|Stored date-time is out of range.";
    QTest::newRow("big integer text not a number") << QByteArray("11 02 31 78")
                                                   << "FormatError|Stored big integer is not a decimal number.";
  }

  void readErrors() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The bytes are a bare value without length or checksum, so read is called directly and no
    // framing check gets in the way.
    BinaryReaderImpl r(fromHex(bytes.constData()), *registry_);
    QCOMPARE(thrownBy([&] { r.read(); }), expected);
  }

  // A frame with a correct checksum whose content cannot be decoded raises
  // the decoder's error (the box must then fail to open, not lose data).
  void frameContentErrors_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key kind 2") << QByteArray("02 00")
                                << "VessaError|VessaError: Unsupported key type. Frame might be corrupted.";
    // The key needs four bytes and the body has two left. The checksum follows directly, so a
    // reader bounded by the input instead of the body would take checksum bytes for the key.
    QTest::newRow("key cut by the frame end") << QByteArray("00 01 00")
                                              << "RangeError|Not enough bytes available.";
    QTest::newRow("string key not UTF-8") << QByteArray("01 01 ff 03 01")
                                          << "FormatError|Invalid UTF-8 byte (at offset 0).";
    QTest::newRow("value runs past the body") << QByteArray("00 01 00 00 00 04 09 00 00 00 61")
                                              << "RangeError|Not enough bytes available.";
    QTest::newRow("unknown type id") << QByteArray("00 01 00 00 00 99")
                                     << "VessaError|VessaError: Cannot read, unknown typeId: 153. Did you forget to register an adapter?";
  }

  void frameContentErrors() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The body is wrapped with a matching length and checksum, so readFrame accepts the framing
    // and goes on to decode it. With a wrong checksum it would return no frame, and the decoder's
    // error would not appear.
    BinaryReaderImpl r(testrecords::frameAround(fromHex(body.constData())), *registry_);
    QCOMPARE(thrownBy([&] { r.readFrame(); }), expected);
  }

  // A hostile frame nests lists far beyond any real value: refused, no crash.
  void deepNestingInAFile() {
    std::vector<uint8_t> body = fromHex("00 01 00 00 00");
    // Each turn opens a list, type id 0a, with a count of one, so the next turn becomes its only
    // element. A recursive reader without a depth limit would use up its stack on 100,000 of
    // these.
    for (int i = 0; i < 100000; ++i) {
      for (uint8_t b : {0x0a, 0x01, 0x00, 0x00, 0x00}) body.push_back(b);
    }
    // A null closes the innermost list, so the body is well formed and depth is the only reason
    // left to refuse it.
    body.push_back(0);
    BinaryReaderImpl r(testrecords::frameAround(body), *registry_);
    QCOMPARE(thrownBy([&] { r.readFrame(); }),
             "VessaError|VessaError: Cannot read values nested deeper than 256 levels. Frame might be corrupted.");
  }

  void noFrame_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three bytes") << QByteArray("0f 00 00");
    // A frame takes at least 8 bytes, 4 of length and 4 of checksum, so a stated length of 7
    // cannot be one even though 8 bytes are present.
    QTest::newRow("length below 8") << QByteArray("07 00 00 00 00 00 00 00");
    // The length says 15 and only 14 bytes are there, as when the end of a file was cut off.
    QTest::newRow("length beyond the input") << QByteArray("0f 00 00 00 00 01 00 00 00 03 01 da f5 09");
    // The valid frame from frameBytes with its last byte changed from 6f to 6e, so nothing but the
    // checksum is wrong.
    QTest::newRow("wrong checksum") << QByteArray("0f 00 00 00 00 01 00 00 00 03 01 da f5 09 6e");
    // With 4294967295 as the length, adding it to a position in 32 bits would wrap round and could
    // pass a bounds check.
    QTest::newRow("huge length") << QByteArray("ff ff ff ff 00 01 00 00 00 03 01 da f5 09 6f");
  }

  void noFrame() {
    QFETCH(QByteArray, bytes);
    BinaryReaderImpl r(fromHex(bytes.constData()), *registry_);
    QVERIFY(!r.readFrame().has_value());
    // The reader must stay at the start of the bad frame, so a caller can tell how many bytes of
    // good frames came before it.
    QCOMPARE(r.usedBytes(), size_t(0));
  }

  // Reads through the interface codecs use: one typed value after another.
  void readerAndWriterPrimitives() {
    BinaryWriterImpl w(*registry_);
    // With false the length is left out, so the reader has to be told 3 below. The string list
    // carries its own count, while the integer list is again written without one and read with 2.
    w.writeString("abc", false);
    w.writeStringList({"x", "yz"});
    w.writeIntList({3, -4}, false);
    BinaryReaderImpl r(w.toBytes(), *registry_);
    QCOMPARE(r.readString(3), std::string("abc"));
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    QCOMPARE(r.readStringList(), (std::vector<std::string>{"x", "yz"}));
    QCOMPARE(r.readIntList(2), (std::vector<int64_t>{3, -4}));
    QCOMPARE(r.availableBytes(), size_t(0));
  }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
