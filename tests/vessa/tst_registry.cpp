// The type registry: registration rules and texts, the built-in codecs, and
// which codec writes a value (exact type first, then a base type, in order of
// registration).

#include <QtTest>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "errors.h"
#include "tst_format_records.h"
#include "type_registry.h"

using namespace vessa;

namespace {

// A family of record types and a codec per type that only writes a marker
// byte, so that tests can see which codec ran.
class Vehicle : public VessaObject {};
class Truck : public Vehicle {};
// Two levels below Vehicle and never given a codec of its own, so its lookups depend on the search
// through base types.
class DumpTruck : public Truck {};

template <class T>
class MarkerAdapter : public TypeAdapter<T> {
 public:
  MarkerAdapter(int id, uint8_t marker) : id_(id), marker_(marker) {}
  int typeId() const override { return id_; }
  std::shared_ptr<T> read(BinaryReader& reader) const override {
    // The marker must be consumed, though its value is ignored: it is the one byte that write()
    // puts out, and leaving it would shift whatever is read next.
    reader.readByte();
    return std::make_shared<T>();
  }
  void write(BinaryWriter& writer, const T&) const override { writer.writeByte(marker_); }

 private:
  int id_;
  uint8_t marker_;
};

// The default marker serves tests that only ask which codec is chosen and never write with it.
template <class T>
std::shared_ptr<MarkerAdapter<T>> marker(int id, uint8_t m = 0) {
  return std::make_shared<MarkerAdapter<T>>(id, m);
}

QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
  return QStringLiteral("none");
}

}  // namespace

// Each test builds its own registry, which starts out with the built-in codecs alone.
class TestRegistry : public QObject {
  Q_OBJECT

 private slots:
  void builtInsInOrder() {
    TypeRegistryImpl registry;
    QStringList ids;
    for (const auto* e : registry.entries()) ids << QString::number(e->storedTypeId);
    // The entries come in order of registration, not sorted by id. That order matters, since it
    // decides between several codecs that fit a value through a base type.
    QCOMPARE(ids, QStringList({"18", "16", "17"}));
  }

  void builtInChoice_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("storedId");
    QTest::newRow("date-time") << int(Value::Kind::DateTime) << 18;
    QTest::newRow("local date-time") << int(Value::Kind::LocalDateTime) << 16;
    QTest::newRow("big integer") << int(Value::Kind::BigInt) << 17;
  }

  void builtInChoice() {
    QFETCH(int, kind);
    QFETCH(int, storedId);
    TypeRegistryImpl registry;
    Value v;
    switch (Value::Kind(kind)) {
      case Value::Kind::DateTime: v = Value(DateTime{0, true}); break;
      case Value::Kind::LocalDateTime: v = Value(LocalDateTime{0}); break;
      default: v = Value(BigInt{"1"}); break;
    }
    const auto* e = registry.findAdapterForValue(v);
    QVERIFY(e);
    QCOMPARE(e->storedTypeId, storedId);
    // Lookup by value and lookup by stored id must lead to the same entry, or a value could be
    // written by one codec and read by another.
    QCOMPARE(registry.findAdapterForTypeId(storedId), e);
  }

  void typeIdRange_data() {
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("storedId");
    // A registered id is stored with 32 added, which keeps it clear of the built-in ids 16, 17 and
    // 18. The largest, 223, becomes 255 and just fits the single byte in the file; 224 would need
    // 256.
    QTest::newRow("0 is stored as 32") << 0 << "none" << 32;
    QTest::newRow("223 is stored as 255") << 223 << "none" << 255;
    QTest::newRow("224 refused") << 224 << "VessaError: TypeId 224 not allowed." << -1;
    QTest::newRow("-1 refused") << -1 << "VessaError: TypeId -1 not allowed." << -1;
  }

  void typeIdRange() {
    QFETCH(int, typeId);
    QFETCH(QString, error);
    QFETCH(int, storedId);
    TypeRegistryImpl registry;
    QCOMPARE(errorOf([&] { registry.registerAdapter<Vehicle>(marker<Vehicle>(typeId)); }), error);
    if (storedId < 0) {
      // Merely asking about an id out of range throws the same error as registering it. The
      // refused codec leaves no trace, so only the three built-in entries remain.
      QCOMPARE(errorOf([&] { registry.isAdapterRegistered(typeId); }), error);
      QCOMPARE(registry.entries().size(), size_t(3));
      return;
    }
    QVERIFY(registry.isAdapterRegistered(typeId));
    QVERIFY(registry.findAdapterForTypeId(storedId));
    QCOMPARE(registry.findAdapterForTypeId(storedId)->storedTypeId, storedId);
  }

  void duplicateTypeId() {
    TypeRegistryImpl registry;
    QVERIFY(!registry.isAdapterRegistered(5));
    registry.registerAdapter<Vehicle>(marker<Vehicle>(5));
    // The id alone causes the refusal; a different record type does not help.
    QCOMPARE(errorOf([&] { registry.registerAdapter<Truck>(marker<Truck>(5)); }),
             "VessaError: There is already a TypeAdapter for typeId 5.");
    QVERIFY(registry.isAdapterRegistered(5));
    // The first codec stays in charge.
    QCOMPARE(registry.findAdapterForValue(Value(std::make_shared<Truck>()))->valueTypeName,
             demangledTypeName(typeid(Vehicle)));
  }

  // Exact type first, wherever it was registered; else the first base type
  // in order of registration.
  void codecOfAValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("storedId");
    QTest::newRow("exact type registered after its base") << "Truck" << 33;
    QTest::newRow("exact base type") << "Vehicle" << 32;
    // Both Vehicle and Truck are bases of DumpTruck. Vehicle wins because it was registered first,
    // although Truck is the nearer base.
    QTest::newRow("no exact codec: first base registered") << "DumpTruck" << 32;
    QTest::newRow("unrelated record") << "Stranger" << -1;
  }

  void codecOfAValue() {
    QFETCH(QString, value);
    QFETCH(int, storedId);
    TypeRegistryImpl registry;
    registry.registerAdapter<Vehicle>(marker<Vehicle>(0));
    registry.registerAdapter<Truck>(marker<Truck>(1));
    Value v;
    if (value == "Truck") v = Value(std::make_shared<Truck>());
    if (value == "Vehicle") v = Value(std::make_shared<Vehicle>());
    if (value == "DumpTruck") v = Value(std::make_shared<DumpTruck>());
    if (value == "Stranger") v = Value(std::make_shared<testrecords::Stranger>());
    const auto* e = registry.findAdapterForValue(v);
    // A null result means that no codec fits, and it is mapped to the -1 used in the table.
    QCOMPARE(e ? e->storedTypeId : -1, storedId);
  }

  void baseOrderFollowsRegistration() {
    TypeRegistryImpl registry;
    registry.registerAdapter<Truck>(marker<Truck>(0));
    registry.registerAdapter<Vehicle>(marker<Vehicle>(1));
    // With the order turned round, Truck holds id 0, stored as 32, and now comes first for a
    // DumpTruck.
    QCOMPARE(registry.findAdapterForValue(Value(std::make_shared<DumpTruck>()))->storedTypeId, 32);
  }

  // A codec for every object earns a warning and is still only the fallback.
  void codecForEveryObject() {
    TypeRegistryImpl registry;
    QStringList warnings;
    // The sink has to be set before the registration below, because the warning is sent during
    // that call.
    registry.setWarningSink([&](const std::string& w) { warnings << QString::fromStdString(w); });
    registry.registerAdapter<Object>(marker<Object>(9));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings[0].startsWith("Registering type adapters for dynamic type is must be avoided"));
    QVERIFY(warnings[0].endsWith("registerAdapter<MyType>(MyTypeAdapter())"));
    registry.registerAdapter<Truck>(marker<Truck>(1));
    // The exact Truck codec, 1 + 32 = 33, wins although the one for Object was registered earlier.
    // A Vehicle has no codec of its own and falls back to 9 + 32 = 41.
    QCOMPARE(registry.findAdapterForValue(Value(std::make_shared<Truck>()))->storedTypeId, 33);
    QCOMPARE(registry.findAdapterForValue(Value(std::make_shared<Vehicle>()))->storedTypeId, 41);
    QVERIFY(!registry.findAdapterForValue(Value(1)));  // plain kinds never go to a codec
  }

  // An internal codec replaces the one under its id and keeps its rank.
  void internalCodecReplacesInPlace() {
    TypeRegistryImpl registry;
    auto replacement = std::make_shared<DateTimeAdapter>();
    // The new codec takes over id 16 in the second place of the list instead of being appended, so
    // the order of the search stays as it was.
    registry.registerBuiltInAdapter(replacement, Value::Kind::LocalDateTime, "DateTimeWithoutTZ");
    QStringList ids;
    for (const auto* e : registry.entries()) ids << QString::number(e->storedTypeId);
    QCOMPARE(ids, QStringList({"18", "16", "17"}));
    QCOMPARE(registry.findAdapterForTypeId(16)->adapter.get(), static_cast<TypeAdapterBase*>(replacement.get()));
  }

  void codecReadsAndWritesThroughTheWriter() {
    TypeRegistryImpl registry;
    registry.registerAdapter<Truck>(marker<Truck>(7, 0xAA));
    BinaryWriterImpl w(registry);
    w.write(Value(std::make_shared<Truck>()));
    // The first byte is the stored id, 7 + 32 = 39, and the second is the codec's marker. Reading
    // uses the 39 to find the codec again, which then consumes the marker.
    QCOMPARE(w.toBytes(), (std::vector<uint8_t>{39, 0xAA}));
    BinaryReaderImpl r(w.toBytes(), registry);
    QVERIFY(r.read().as<Truck>());
  }

  // Link lists read from a file are made by the engine's factory, so that
  // they can resolve their members later.
  void linkListFactory() {
    TypeRegistryImpl registry;
    int made = 0;
    registry.setLinkListFactory([&](std::string box, std::vector<Key> keys) {
      ++made;
      // The added "!" marks a list that came from this factory. Writing "b" and reading "b!" back,
      // with one call counted, shows that the factory serves the reader and not the writer.
      return std::make_shared<VessaList>(box + "!", std::move(keys));
    });
    BinaryWriterImpl w(registry);
    w.write(Value(std::make_shared<VessaList>("b", std::vector<Key>{Key(1)})));
    BinaryReaderImpl r(w.toBytes(), registry);
    const Value v = r.read();
    QCOMPARE(made, 1);
    QCOMPARE(v.asLinkList()->boxName(), std::string("b!"));
  }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
