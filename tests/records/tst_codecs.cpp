// The record codecs: exact bytes, the layout of every record (type ids, field
// counts, field numbers, value kinds), round trips, and what reading does with
// missing, unknown, repeated, null or wrongly typed fields.

#include "tz_paris.h"

#include <QTest>

#include <functional>

#include "codec_fields.h"
#include "register_adapters.h"
#include "shared_text_pool.h"
#include "vessa/binary_reader_impl.h"
#include "vessa/binary_writer_impl.h"
#include "vessa/type_registry.h"
#include "vessa/vessa_list.h"

using vessa::Value;
using Fields = std::vector<std::pair<int, Value>>;
using FieldKinds = QList<QPair<int, int>>;  // field number, type id of its value

namespace {

// Builds a time in the local zone. The parts left out are zero, so local(2025, 3, 4, 11) is eleven
// o'clock sharp.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

// The engine's date value counts microseconds since 1970 while Qt counts milliseconds, hence the
// factor 1000: 345 ms become 345000. The false flag goes with local time here.
Value localDate(const QDateTime& dt) { return Value(vessa::DateTime{dt.toMSecsSinceEpoch() * 1000, false}); }

QByteArray toByteArray(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Converting char to uint8_t keeps the bits, so a byte such as 0xC3, negative where char is
// signed, arrives as 195.
std::vector<uint8_t> toBytes(const QByteArray& a) {
  return std::vector<uint8_t>(a.begin(), a.end());
}

// A registry with the record codecs and the ways to pass values through it. encode and decode take
// the codecs' own path, while record() lays the fields out by hand to make records that the codecs
// would not write.
class Codecs {
 public:
  Codecs() { registerRecordAdapters(registry); }

  // Stored type id and payload of a value, as a box frame holds it.
  QByteArray encode(const Value& value) {
    // A new writer for each call, so the result holds this value alone.
    vessa::BinaryWriterImpl writer(registry);
    writer.write(value);
    return toByteArray(writer.toBytes());
  }

  Value decode(const QByteArray& bytes) {
    vessa::BinaryReaderImpl reader(toBytes(bytes), registry);
    Value v = reader.read();
    // A codec that stops too early would still return a record that looks right, so leftover bytes
    // count as an error. It throws because the QtTest check macros do not suit a function that
    // returns a value.
    if (reader.availableBytes() != 0) throw std::logic_error("bytes left after the value");
    return v;
  }

  // Encodes, decodes and casts back to T. The cast gives null when the bytes were read as another
  // record type, and this turns that into an exception, so callers can use the result without a
  // check.
  template <class T>
  std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& record) {
    auto copy = decode(encode(Value(record))).template as<T>();
    if (!copy) throw std::logic_error("decoded to another type");
    return copy;
  }

  // A record written by hand: stored type id, count byte, then each field.
  QByteArray record(int storedTypeId, const Fields& fields, int count = -1) {
    // The record's adapter is bypassed, so fields may be missing, repeated, out of order or of the
    // wrong kind. The field values still go through the registry, which lets a role or a status be
    // nested.
    vessa::BinaryWriterImpl writer(registry);
    writer.writeByte(uint8_t(storedTypeId));
    // A negative count means the true number of fields. Another value lets the count byte disagree
    // with the content, for instance 9 for a record that holds eight fields.
    writer.writeByte(uint8_t(count < 0 ? int(fields.size()) : count));
    for (const auto& [number, value] : fields) {
      writer.writeByte(uint8_t(number));
      writer.write(value);
    }
    return toByteArray(writer.toBytes());
  }

  vessa::TypeRegistryImpl registry;
};

// Walks a typed record and lists its fields with the type id of each value.
FieldKinds fieldKinds(Codecs& codecs, const QByteArray& bytes, int* storedTypeId, int* count) {
  // Reads the two header bytes itself and then goes field by field, without the record's adapter,
  // so the layout is checked against the raw bytes.
  vessa::BinaryReaderImpl reader(toBytes(bytes), codecs.registry);
  *storedTypeId = reader.readByte();
  *count = reader.readByte();
  FieldKinds kinds;
  for (int i = 0; i < *count; ++i) {
    const int number = reader.readByte();
    // Once the field number is read, usedBytes() is the index of the value's first byte, which is
    // its type id. It is looked up in the input without moving the reader. The cast through
    // uint8_t keeps ids of 128 and more from turning negative.
    kinds.append({number, int(uint8_t(bytes[qsizetype(reader.usedBytes())]))});
    // The value is dropped. Reading it moves the reader to the next field number, whatever the
    // length of the value, and nested records need the registry for that.
    reader.read();
  }
  if (reader.availableBytes() != 0) throw std::logic_error("bytes left after the record");
  return kinds;
}

std::shared_ptr<Collaborateur> collaborateur(QString nom, QString prenom, Role role) {
  auto c = std::make_shared<Collaborateur>();
  c->nom = std::move(nom);
  c->prenom = std::move(prenom);
  c->fonction = role;
  return c;
}

// The colour is above the largest signed 32-bit number, so a codec that treated it as signed would
// not give it back unchanged.
std::shared_ptr<Reservation> reservation(QList<int64_t> ids) {
  auto r = std::make_shared<Reservation>();
  r->startTime = local(2025, 3, 4, 9, 30);
  r->endTime = local(2025, 3, 4, 11);
  r->subject = QStringLiteral("Révision du four");
  r->colorValue = 0xFF9C27B0;
  r->resourceIds = std::move(ids);
  return r;
}

// A complete, valid Intervention with its eight fields in order. Tests derive faulty or unusual
// records from it with the helpers below, which work on a copy, so this shared list stays as it
// is.
const Fields& interventionFields() {
  static const Fields fields = {
      {0, Value("INT9")}, {1, Value("EQ1")},
      {2, localDate(local(2024, 6, 1))}, {3, localDate(local(2024, 6, 2))},
      {4, Value("Corrective")}, {5, Value(12.5)}, {6, Value(int64_t(3))}, {7, Value(true)}};
  return fields;
}

Fields without(Fields fields, int number) {
  std::erase_if(fields, [number](const auto& f) { return f.first == number; });
  return fields;
}

// Expects the number to occur once, because the new value is moved into the field that matches. A
// number that is not there leaves the list unchanged.
Fields replaced(Fields fields, int number, Value value) {
  for (auto& f : fields)
    if (f.first == number) f.second = std::move(value);
  return fields;
}

// Appends without looking for the number, so it serves both to add an unknown field and to repeat
// one that is already there.
Fields with(Fields fields, int number, Value value) {
  fields.emplace_back(number, std::move(value));
  return fields;
}

}  // namespace

// Test columns carry their values as QVariant, which needs the type known to the meta-object
// system.
Q_DECLARE_METATYPE(FieldKinds)

class TestCodecs : public QObject {
  Q_OBJECT

 private slots:
  void collaborateurIsNineteenBytes() {
    Codecs codecs;
    const auto c = collaborateur("AB", "C", Role::technicien);

    // The adapter is called directly, so the buffer holds the payload without the stored type id
    // that encode() puts in front.
    vessa::BinaryWriterImpl payload(codecs.registry);
    CollaborateurAdapter().write(payload, *c);
    // 03 is the field count. Field 00 is a text (04) with the four-byte length 2, low byte first,
    // and the bytes of AB. Field 01 is the same for C. Field 02 is a role record (0x24, which is
    // 36) with byte 00 for technicien. That makes 1 + 8 + 7 + 3 = 19 bytes.
    QCOMPARE(toByteArray(payload.toBytes()).toHex(' '),
             QByteArray("03 00 04 02 00 00 00 41 42 01 04 01 00 00 00 43 02 24 00"));

    // In a frame the record carries its own stored type id first: 3 + 32.
    const QByteArray typed = codecs.encode(Value(c));
    QCOMPARE(typed.size(), 20);
    QCOMPARE(uint8_t(typed[0]), uint8_t(0x23));
    QCOMPARE(typed.mid(1), toByteArray(payload.toBytes()));

    const auto back = codecs.decode(typed).as<Collaborateur>();
    QVERIFY(back);
    QCOMPARE(back->nom, QStringLiteral("AB"));
    QCOMPARE(back->prenom, QStringLiteral("C"));
    QCOMPARE(back->fonction, Role::technicien);
  }

  // In the expected pairs the second number is the type id of the value: 0 null, 1 integer, 2
  // real, 3 flag, 4 text, 10 list, 18 date. From 32 on it is a record nested in the field.
  void layout_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expectedTypeId");
    QTest::addColumn<FieldKinds>("expectedFields");
    Codecs codecs;
    const QDateTime when = local(2024, 6, 1, 8, 15);

    QTest::newRow("Equipement, link lists as nulls")
        << codecs.encode(Value(std::make_shared<Equipement>("EQ1", "Presse", "Machine", when)))
        << 32 << FieldKinds{{0, 4}, {1, 4}, {2, 4}, {3, 18}, {4, 0}, {5, 0}};
    QTest::newRow("Intervention")
        << codecs.encode(Value(std::make_shared<Intervention>("I", "EQ1", when, when, "Corrective",
                                                              1200.0, 10, true)))
        << 33 << FieldKinds{{0, 4}, {1, 4}, {2, 18}, {3, 18}, {4, 4}, {5, 2}, {6, 1}, {7, 3}};
    // A cost of 0.0 must not shrink to an integer (type 1), because reading refuses an integer
    // where a real belongs. See the row for that in unreadable_data.
    QTest::newRow("Intervention with a whole cost still writes a real")
        << codecs.encode(Value(
               std::make_shared<Intervention>("I", "EQ1", when, when, "Préventive", 0.0, 0, false)))
        << 33 << FieldKinds{{0, 4}, {1, 4}, {2, 18}, {3, 18}, {4, 4}, {5, 2}, {6, 1}, {7, 3}};
    QTest::newRow("Panne repaired")
        << codecs.encode(Value(std::make_shared<Panne>("P", "EQ1", when, when, "Usure")))
        << 34 << FieldKinds{{0, 4}, {1, 4}, {2, 18}, {3, 18}, {4, 4}};
    // The field is written with a null instead of being left out, so the count stays 5. Reading
    // also accepts a record in which the field is absent.
    QTest::newRow("Panne not repaired: null date")
        << codecs.encode(Value(std::make_shared<Panne>("P", "EQ1", when, std::nullopt, "Usure")))
        << 34 << FieldKinds{{0, 4}, {1, 4}, {2, 18}, {3, 0}, {4, 4}};
    QTest::newRow("Collaborateur, role as record 36")
        << codecs.encode(Value(collaborateur("N", "P", Role::administrateur))) << 35
        << FieldKinds{{0, 4}, {1, 4}, {2, 36}};
    QTest::newRow("Reservation, keys as a list of any values")
        << codecs.encode(Value(reservation({0, 4, 9}))) << 37
        << FieldKinds{{0, 18}, {1, 18}, {2, 4}, {3, 1}, {4, 10}};
    // An empty list keeps its list type 10 and does not become null, which is what an Equipement
    // writes for link lists it does not have.
    QTest::newRow("Reservation with no collaborator")
        << codecs.encode(Value(reservation({}))) << 37
        << FieldKinds{{0, 18}, {1, 18}, {2, 4}, {3, 1}, {4, 10}};
    QTest::newRow("Article")
        << codecs.encode(Value(std::make_shared<Article>("Visseries", "VIS001", 500, 100, 1000,
                                                         150, 0.15, "Vis")))
        << 38 << FieldKinds{{0, 4}, {1, 4}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 4}};
    QTest::newRow("KanbanTask, status as record 40")
        << codecs.encode(Value(
               std::make_shared<KanbanTask>("T", "Titre", "", when, KanbanStatus::done)))
        << 39 << FieldKinds{{0, 4}, {1, 4}, {2, 4}, {3, 18}, {4, 40}, {5, 1}};
    QTest::newRow("PlanMaintenance, months as an integer")
        << codecs.encode(Value(std::make_shared<PlanMaintenance>("EQ1", 6))) << 41
        << FieldKinds{{0, 4}, {1, 1}};
  }

  void layout() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, expectedTypeId);
    QFETCH(FieldKinds, expectedFields);
    Codecs codecs;
    // Start values that no byte can give, so a header that was not read cannot match by chance.
    int typeId = -1;
    int count = -1;
    const FieldKinds fields = fieldKinds(codecs, bytes, &typeId, &count);
    QCOMPARE(typeId, expectedTypeId);
    QCOMPARE(count, int(expectedFields.size()));
    QCOMPARE(fields, expectedFields);
  }

  // A text field is written straight from the QString: the bytes must be
  // those of the text's UTF-8 as a string value (QString::toUtf8, which
  // writes a lone surrogate as '?'), on the short ASCII path and off it.
  void textFieldBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a code") << QStringLiteral("EQ001");
    QTest::newRow("128 ASCII characters") << QString(128, QLatin1Char('a'));
    QTest::newRow("129 ASCII characters") << QString(129, QLatin1Char('b'));
    QTest::newRow("accents") << QStringLiteral("Révision à l'arrêt");
    // Two QChars in the string but four bytes in UTF-8: "ok " and the character make 5 QChars and
    // 7 bytes. The length written has to count bytes.
    QTest::newRow("a character above U+FFFF") << QString::fromUtf8("ok \xF0\x9F\x98\x80");
    // Half a surrogate pair has no UTF-8 form. The reference conversion turns this text into
    // "a?b", and the direct writing has to do the same.
    QTest::newRow("a lone high surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"));
    QTest::newRow("a lone low surrogate") << (QString(QChar(0xDC00)) + QStringLiteral("z"));
    QTest::newRow("a high surrogate at the end") << (QStringLiteral("x") + QChar(0xD83D));
    // What is not ASCII shows at the very last character, after 200 plain ones: 201 characters
    // give 202 bytes, so a length taken from the characters would be one short.
    QTest::newRow("long, not ASCII at the end") << (QString(200, QLatin1Char('c')) + QStringLiteral("é"));
  }

  void textFieldBytes() {
    QFETCH(QString, text);
    Codecs codecs;
    // Both writers get the same field number, so the comparison covers the number, the type id,
    // the length and the text bytes, not just the text.
    vessa::BinaryWriterImpl direct(codecs.registry);
    codec::writeTextField(direct, 7, text);
    vessa::BinaryWriterImpl throughValue(codecs.registry);
    codec::writeField(throughValue, 7, Value(text.toUtf8().toStdString()));
    QCOMPARE(toByteArray(direct.toBytes()), toByteArray(throughValue.toBytes()));
  }

  // Texts are read back with an ASCII shortcut: the same QString as Qt's
  // own conversion, at the lengths around its eight-byte steps.
  void textFromUtf8MatchesQt_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    // With steps of eight bytes, seven bytes never fill a step, eight fill exactly one, and nine
    // leave one byte over.
    QTest::newRow("7 ASCII bytes") << QByteArray("EQ00001");
    QTest::newRow("8 ASCII bytes") << QByteArray("EQ000001");
    QTest::newRow("9 ASCII bytes") << QByteArray("EQ0000001");
    // The first eight bytes are plain ASCII and the accent starts right after them, so the
    // shortcut has to hand over at a step boundary: 10 bytes give 9 characters.
    QTest::newRow("accent after 8 bytes") << QByteArray("Maintena\xC3\xA9");
    QTest::newRow("accent first") << QByteArray("\xC3\x89quipement");
    QTest::newRow("a character above U+FFFF") << QByteArray("ok \xF0\x9F\x98\x80");
  }

  void textFromUtf8MatchesQt() {
    QFETCH(QByteArray, utf8);
    // The view borrows the array's bytes and carries their length. The array outlives the call.
    const QString text = codec::textFromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    QCOMPARE(text, QString::fromUtf8(utf8));
    QCOMPARE(text.size(), QString::fromUtf8(utf8).size());
  }

  void enumerationBytes_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<Role>("role");
    QTest::addColumn<KanbanStatus>("status");
    QTest::newRow("0") << 0 << Role::technicien << KanbanStatus::todo;
    QTest::newRow("1") << 1 << Role::preparateur << KanbanStatus::inProgress;
    QTest::newRow("2") << 2 << Role::administrateur << KanbanStatus::done;
    // A byte outside 0 to 2 is not an error: it falls back to the first value, so a record holding
    // it can still be read.
    QTest::newRow("7 reads as the first value") << 7 << Role::technicien << KanbanStatus::todo;
    QTest::newRow("255 reads as the first value") << 255 << Role::technicien << KanbanStatus::todo;
  }

  void enumerationBytes() {
    QFETCH(int, byte);
    QFETCH(Role, role);
    QFETCH(KanbanStatus, status);
    Codecs codecs;
    // 0x24 is 36, the role record. It consists of the type id and a single byte, without a field
    // count. Giving the length and appending a char also lets the byte 0 through, which would end
    // a plain C string.
    const auto readRole = codecs.decode(QByteArray("\x24", 1) + char(byte)).as<RoleValue>();
    const auto readStatus =
        codecs.decode(QByteArray("\x28", 1) + char(byte)).as<KanbanStatusValue>();
    QVERIFY(readRole && readStatus);
    QCOMPARE(readRole->value, role);
    QCOMPARE(readStatus->value, status);
    // The way back holds for known values. A 7 is read as the first value and would be written as
    // 0, so the original byte cannot be expected again.
    if (byte <= 2) {
      QCOMPARE(codecs.encode(Value(std::make_shared<RoleValue>(role))),
               QByteArray("\x24", 1) + char(byte));
      QCOMPARE(codecs.encode(Value(std::make_shared<KanbanStatusValue>(status))),
               QByteArray("\x28", 1) + char(byte));
    }
  }

  void roundTrips() {
    Codecs codecs;

    const auto e = codecs.roundTrip(std::make_shared<Equipement>(
        "EQ001", "Presse hydraulique", "Machine", local(2022, 1, 15)));
    QCOMPARE(e->id, QStringLiteral("EQ001"));
    QCOMPARE(e->nom, QStringLiteral("Presse hydraulique"));
    QCOMPARE(e->type, QStringLiteral("Machine"));
    QCOMPARE(e->dateMiseEnService, local(2022, 1, 15));
    // Link lists that were null come back as null, not as empty lists.
    QVERIFY(!e->interventions);
    QVERIFY(!e->pannes);

    // The odd time with 345 ms shows that no part of the date is rounded to seconds or minutes.
    const auto i = codecs.roundTrip(std::make_shared<Intervention>(
        "INT002", "EQ002", local(2024, 6, 5, 7, 45, 12, 345), local(2024, 6, 6), "Corrective",
        1234.56, 10, true));
    QCOMPARE(i->id, QStringLiteral("INT002"));
    QCOMPARE(i->equipementId, QStringLiteral("EQ002"));
    QCOMPARE(i->dateDebut, local(2024, 6, 5, 7, 45, 12, 345));
    QCOMPARE(i->dateFin, local(2024, 6, 6));
    QCOMPARE(i->type, QStringLiteral("Corrective"));
    QCOMPARE(i->cout, 1234.56);
    QCOMPARE(i->duree, int64_t(10));
    QCOMPARE(i->urgente, true);

    const auto p = codecs.roundTrip(std::make_shared<Panne>("PAN001", "EQ001", local(2024, 5, 10),
                                                            std::nullopt, "Roulement usé"));
    QCOMPARE(p->datePanne, local(2024, 5, 10));
    // The null written for an open breakdown must come back as no date at all, not as some default
    // date.
    QVERIFY(!p->dateReparation.has_value());
    QCOMPARE(p->cause, QStringLiteral("Roulement usé"));
    const auto repaired = codecs.roundTrip(std::make_shared<Panne>(
        "PAN002", "EQ002", local(2024, 5, 18), local(2024, 5, 20, 16), "Moteur bloqué"));
    QCOMPARE(repaired->dateReparation, std::optional<QDateTime>(local(2024, 5, 20, 16)));

    const auto c = codecs.roundTrip(collaborateur("ESPARIL Ovan", "Ovan", Role::preparateur));
    QCOMPARE(c->nom, QStringLiteral("ESPARIL Ovan"));
    QCOMPARE(c->prenom, QStringLiteral("Ovan"));
    QCOMPARE(c->fonction, Role::preparateur);

    // The ids are deliberately unsorted and include 0: their order has to survive, and 0 is a key
    // like the others.
    const auto r = codecs.roundTrip(reservation({3, 0, 7}));
    QCOMPARE(r->startTime, local(2025, 3, 4, 9, 30));
    QCOMPARE(r->endTime, local(2025, 3, 4, 11));
    QCOMPARE(r->subject, QStringLiteral("Révision du four"));
    QCOMPARE(r->colorValue, 0xFF9C27B0u);
    QCOMPARE(r->resourceIds, (QList<int64_t>{3, 0, 7}));

    const auto a = codecs.roundTrip(std::make_shared<Article>(
        "Outillages manuels", "OUT001", 10, 2, 15, 3, 49.99, "Clé à molette réglable 300mm"));
    QCOMPARE(a->category, QStringLiteral("Outillages manuels"));
    QCOMPARE(a->codeArticle, QStringLiteral("OUT001"));
    QCOMPARE(a->stockInitial, int64_t(10));
    QCOMPARE(a->stockMini, int64_t(2));
    QCOMPARE(a->stockMaxi, int64_t(15));
    QCOMPARE(a->pointCommande, int64_t(3));
    QCOMPARE(a->prixUnitaire, 49.99);
    QCOMPARE(a->commentaire, QStringLiteral("Clé à molette réglable 300mm"));

    // This colour differs from the default 0xFF2196F3, so a codec that forgot to read the field
    // would be caught.
    const auto t = codecs.roundTrip(std::make_shared<KanbanTask>(
        "5f0c7d3e-2b1a-4c9e-8f6d-0a1b2c3d4e5f", "Nettoyage", "", local(2025, 1, 2, 3, 4),
        KanbanStatus::inProgress, 0x80FF9800u));
    QCOMPARE(t->id, QStringLiteral("5f0c7d3e-2b1a-4c9e-8f6d-0a1b2c3d4e5f"));
    QCOMPARE(t->title, QStringLiteral("Nettoyage"));
    QCOMPARE(t->description, QString());
    QCOMPARE(t->dueDate, local(2025, 1, 2, 3, 4));
    QCOMPARE(t->status, KanbanStatus::inProgress);
    QCOMPARE(t->colorValue, 0x80FF9800u);

    const auto plan = codecs.roundTrip(std::make_shared<PlanMaintenance>("EQ001", 120));
    QCOMPARE(plan->equipementId, QStringLiteral("EQ001"));
    QCOMPARE(plan->periodiciteMois, int64_t(120));
  }

  // Fields that many records repeat are decoded into one shared text; the
  // records must still read as separate values.
  void repeatedTextsAreShared_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("article category") << "category";
    QTest::newRow("equipment type") << "type";
    QTest::newRow("intervention equipment") << "interventionEquipement";
    QTest::newRow("intervention type") << "interventionType";
    QTest::newRow("breakdown equipment") << "panneEquipement";
  }

  void repeatedTextsAreShared() {
    QFETCH(QString, field);
    Codecs codecs;
    const QString text = QStringLiteral("Réseau d'air comprimé");
    // The field of one freshly decoded record, read or written through `at`.
    std::function<QString*(const Value&)> at;
    // Builds a new record on each call with the shared text in the field under test. Together with
    // `at` it lets one test body serve the five fields.
    std::function<Value()> record;
    if (field == "category") {
      record = [&] { return Value(std::make_shared<Article>(text, "A1", 1, 1, 1, 1, 1.0, "c")); };
      // The pointer leads into the record, so the Value handed in has to stay alive for as long as
      // the pointer is used.
      at = [](const Value& v) { return &v.as<Article>()->category; };
    } else if (field == "type") {
      record = [&] { return Value(std::make_shared<Equipement>("E1", "n", text, local(2022, 1, 1))); };
      at = [](const Value& v) { return &v.as<Equipement>()->type; };
    } else if (field.startsWith("intervention")) {
      // Two rows share this branch. The flag is local to it, so both lambdas copy it, as they run
      // after the branch has ended. The text belongs to the whole function and may be captured by
      // reference.
      const bool equipment = field == "interventionEquipement";
      record = [&, equipment] {
        return Value(std::make_shared<Intervention>("I1", equipment ? text : "E1", local(2024, 1, 1),
                                                    local(2024, 1, 2), equipment ? "t" : text,
                                                    1.0, 1, false));
      };
      at = [equipment](const Value& v) {
        auto i = v.as<Intervention>();
        return equipment ? &i->equipementId : &i->type;
      };
    } else {
      record = [&] {
        return Value(std::make_shared<Panne>("P1", text, local(2024, 1, 1), std::nullopt, "c"));
      };
      at = [](const Value& v) { return &v.as<Panne>()->equipementId; };
    }

    // Encoded once and decoded twice: the two records come from the same bytes but are separate
    // objects, so a shared text can only come from the decoding.
    const QByteArray bytes = codecs.encode(record());
    const Value first = codecs.decode(bytes);
    const Value second = codecs.decode(bytes);
    QCOMPARE(*at(first), text);
    // Asks whether both strings use the same memory. Comparing the texts would succeed even
    // without sharing.
    QVERIFY(at(first)->isSharedWith(*at(second)));

    *at(first) += QStringLiteral(" (nord)");
    // QString copies its data on the first write when it is shared, so the appended suffix stays
    // in the first record.
    QCOMPARE(*at(second), text);
    // A third decoding shows that the pooled text was not changed through the first record either.
    QCOMPARE(*at(codecs.decode(bytes)), text);
  }

  // The pool starts over when full: texts decoded across that point are
  // still each their own.
  void sharedTextsSurviveAFullPool() {
    Codecs codecs;
    std::vector<QByteArray> encoded;
    // Ten more different texts than the pool can hold, so it has to start over on the way.
    const int count = int(codec::SharedTextPool::kCapacity) + 10;
    for (int n = 0; n < count; ++n)
      encoded.push_back(codecs.encode(Value(std::make_shared<Article>(
          QStringLiteral("Catégorie %1").arg(n), "A", 1, 1, 1, 1, 1.0, "c"))));
    // The decoded records are kept until the end. Texts that were handed out before the pool
    // started over must stay valid after it.
    std::vector<Value> decoded;
    for (const QByteArray& bytes : encoded) decoded.push_back(codecs.decode(bytes));
    QVERIFY(codec::SharedTextPool::local().size() <= codec::SharedTextPool::kCapacity);
    for (int n = 0; n < count; ++n)
      QCOMPARE(decoded[size_t(n)].as<Article>()->category, QStringLiteral("Catégorie %1").arg(n));
    // The first text again, long after it was decoded: whether or not the pool still knows it, the
    // result must be the same.
    QCOMPARE(codecs.decode(encoded.front()).as<Article>()->category, QStringLiteral("Catégorie 0"));
  }

  void dateTimesKeepTheirZone_data() {
    QTest::addColumn<QDateTime>("written");
    QTest::newRow("local, winter") << local(2024, 1, 15, 8);
    QTest::newRow("local, summer") << local(2024, 7, 15, 8);
    // Before 1970 the count is negative. The single millisecond would be lost or shifted if the
    // conversion rounded the wrong way.
    QTest::newRow("local, before 1970") << local(1960, 3, 1, 12, 0, 0, 1);
    QTest::newRow("UTC") << QDateTime(QDate(2024, 7, 15), QTime(23, 30), Qt::UTC);
  }

  void dateTimesKeepTheirZone() {
    QFETCH(QDateTime, written);
    Codecs codecs;
    const auto back = codecs.roundTrip(
        std::make_shared<KanbanTask>("T", "t", "d", written, KanbanStatus::todo));
    QCOMPARE(back->dueDate, written);
    // QDateTime compares instants, so a UTC time read back as the same moment in local time would
    // pass the line above. The time spec has to be checked on its own.
    QCOMPARE(back->dueDate.timeSpec(), written.timeSpec());
  }

  void zonelessDateReadsAsLocal() {
    // Dates stored without a zone flag (type 16) are accepted as local times.
    Codecs codecs;
    // The record is laid out by hand because the codec itself writes dates as type 18, as the
    // layout rows show.
    const QDateTime when = local(2023, 8, 9, 10, 11);
    const auto e = codecs.decode(codecs.record(
                                     32, {{0, Value("E")}, {1, Value("n")}, {2, Value("t")},
                                          {3, Value(vessa::LocalDateTime{when.toMSecsSinceEpoch() * 1000})}}))
                       .as<Equipement>();
    QVERIFY(e);
    QCOMPARE(e->dateMiseEnService, when);
    QCOMPARE(e->dateMiseEnService.timeSpec(), Qt::LocalTime);
  }

  void invalidDateIsNeverWritten() {
    // A record that could not be read back must not reach a box file.
    Codecs codecs;
    QVERIFY_THROWS_EXCEPTION(
        vessa::TypeError,
        codecs.encode(Value(std::make_shared<Equipement>("E", "n", "t", QDateTime()))));
  }

  void kanbanColourDefault_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("expected");
    Codecs codecs;
    // Fields 0 to 4 without the colour. The rows below use it as it is, add a null, or add a
    // colour, and the first two must give the same default.
    const Fields base = {{0, Value("T")}, {1, Value("t")}, {2, Value("")},
                         {3, localDate(local(2025, 1, 1))},
                         {4, Value(std::make_shared<KanbanStatusValue>(KanbanStatus::done))}};
    QTest::newRow("fields 0 to 4 only") << codecs.record(39, base) << 0xFF2196F3u;
    QTest::newRow("colour null") << codecs.record(39, with(base, 5, Value())) << 0xFF2196F3u;
    // The constant does not fit a signed 32-bit integer, so it stays positive: 4283215696 is
    // stored as a 64-bit integer and has to come back as the same unsigned colour.
    QTest::newRow("colour given")
        << codecs.record(39, with(base, 5, Value(int64_t(0xFF4CAF50)))) << 0xFF4CAF50u;
  }

  void kanbanColourDefault() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, expected);
    Codecs codecs;
    const auto t = codecs.decode(bytes).as<KanbanTask>();
    QVERIFY(t);
    QCOMPARE(t->colorValue, expected);
    QCOMPARE(t->status, KanbanStatus::done);
  }

  // The reader goes by field number, not by position. A value carries its own type id, so even one
  // under an unknown number can be read and passed over. The cases below rest on these two facts.
  void tolerantReads() {
    Codecs codecs;
    // An unknown field number is ignored.
    auto i = codecs.decode(codecs.record(33, with(interventionFields(), 9, Value("extra"))))
                 .as<Intervention>();
    QVERIFY(i);
    QCOMPARE(i->id, QStringLiteral("INT9"));
    QCOMPARE(i->cout, 12.5);

    // A field number that comes twice keeps its last value.
    i = codecs.decode(codecs.record(33, with(interventionFields(), 4, Value("Préventive"))))
            .as<Intervention>();
    QVERIFY(i);
    QCOMPARE(i->type, QStringLiteral("Préventive"));

    // Fields in any order.
    Fields reversed = interventionFields();
    // The numbers now run from 7 down to 0. A codec that took the fields by position would find
    // the flag where it expects the id.
    std::reverse(reversed.begin(), reversed.end());
    i = codecs.decode(codecs.record(33, reversed)).as<Intervention>();
    QVERIFY(i);
    QCOMPARE(i->duree, int64_t(3));

    // Optional fields may be absent.
    const auto p = codecs.decode(codecs.record(34, {{0, Value("P")}, {1, Value("E")},
                                                    {2, localDate(local(2024, 1, 1))},
                                                    {4, Value("cause")}}))
                       .as<Panne>();
    QVERIFY(p);
    // Here field 3 is left out entirely and the count is 4. It has to read like the explicit null
    // that the codec writes.
    QVERIFY(!p->dateReparation);

    // Keys stored as an integer list (type 6) read like a list of typed integers.
    auto r = codecs.decode(codecs.record(37, {{0, localDate(local(2024, 1, 1))},
                                              {1, localDate(local(2024, 1, 1, 1))},
                                              {2, Value("s")}, {3, Value(int64_t(1))},
                                              {4, Value(std::vector<int64_t>{5, 2})}}))
                 .as<Reservation>();
    QVERIFY(r);
    QCOMPARE(r->resourceIds, (QList<int64_t>{5, 2}));
  }

  void linkListsAreKept() {
    Codecs codecs;
    // A link list is stored as a box name and keys. Both must come through decoding, while the
    // null in field 5 stays a null list.
    const auto e = codecs.decode(codecs.record(
                                     32, {{0, Value("E")}, {1, Value("n")}, {2, Value("t")},
                                          {3, localDate(local(2020, 1, 1))},
                                          {4, Value(std::make_shared<vessa::VessaList>(
                                                  "interventions",
                                                  std::vector<vessa::Key>{"INT001", "INT002"}))},
                                          {5, Value()}}))
                       .as<Equipement>();
    QVERIFY(e);
    QVERIFY(e->interventions);
    QCOMPARE(e->interventions->boxName(), std::string("interventions"));
    QCOMPARE(e->interventions->keysForWrite().size(), size_t(2));
    QVERIFY(!e->pannes);
  }

  void unreadable_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    Codecs codecs;
    // The Intervention rows start from this valid record and change one thing, so the error can
    // only come from that change.
    const Fields& f = interventionFields();
    QTest::newRow("required flag missing") << codecs.record(33, without(f, 7)) << "type";
    QTest::newRow("required text missing") << codecs.record(33, without(f, 0)) << "type";
    QTest::newRow("required field null") << codecs.record(33, replaced(f, 1, Value())) << "type";
    QTest::newRow("text where a real belongs")
        << codecs.record(33, replaced(f, 5, Value("12.5"))) << "type";
    // Numbers are not converted in either direction: 12 is refused for a real, and in the next row
    // 3.0 is refused for an integer, although both would fit.
    QTest::newRow("integer where a real belongs")
        << codecs.record(33, replaced(f, 5, Value(int64_t(12)))) << "type";
    QTest::newRow("real where an integer belongs")
        << codecs.record(33, replaced(f, 6, Value(3.0))) << "type";
    QTest::newRow("text where a date belongs")
        << codecs.record(33, replaced(f, 2, Value("2024-06-01"))) << "type";
    QTest::newRow("integer where a flag belongs")
        << codecs.record(33, replaced(f, 7, Value(int64_t(1)))) << "type";
    QTest::newRow("role missing")
        << codecs.record(35, {{0, Value("N")}, {1, Value("P")}}) << "type";
    // Role and status are both a single byte in a record of their own, and byte 2 is valid for
    // both. The record type is what tells them apart.
    QTest::newRow("kanban status where a role belongs")
        << codecs.record(35, {{0, Value("N")}, {1, Value("P")},
                              {2, Value(std::make_shared<KanbanStatusValue>(KanbanStatus::done))}})
        << "type";
    QTest::newRow("integer where a role belongs")
        << codecs.record(35, {{0, Value("N")}, {1, Value("P")}, {2, Value(int64_t(0))}})
        << "type";
    // Optional means absent or null. A value that is there must still be a date.
    QTest::newRow("optional date of the wrong kind")
        << codecs.record(34, {{0, Value("P")}, {1, Value("E")}, {2, localDate(local(2024, 1, 1))},
                              {3, Value("demain")}, {4, Value("c")}})
        << "type";
    QTest::newRow("colour as text")
        << codecs.record(39, {{0, Value("T")}, {1, Value("t")}, {2, Value("")},
                              {3, localDate(local(2025, 1, 1))},
                              {4, Value(std::make_shared<KanbanStatusValue>(KanbanStatus::done))},
                              {5, Value("blue")}})
        << "type";
    // One element of the wrong kind refuses the whole record. The 1 before it does not give a
    // shorter list.
    QTest::newRow("reservation key that is not an integer")
        << codecs.record(37, {{0, localDate(local(2024, 1, 1))},
                              {1, localDate(local(2024, 1, 1, 1))},
                              {2, Value("s")}, {3, Value(int64_t(1))},
                              {4, Value(vessa::ValueList{Value(int64_t(1)), Value("deux")})}})
        << "type";
    QTest::newRow("link list of the wrong kind")
        << codecs.record(32, {{0, Value("E")}, {1, Value("n")}, {2, Value("t")},
                              {3, localDate(local(2020, 1, 1))}, {4, Value("INT001")}})
        << "type";

    QTest::newRow("plan without its months")
        << codecs.record(41, {{0, Value("EQ001")}}) << "type";
    QTest::newRow("plan with its months as text")
        << codecs.record(41, {{0, Value("EQ001")}, {1, Value("12")}}) << "type";

    // 0x21 is 33, the stored id of an Intervention, with nothing after it.
    QTest::newRow("ends where the count is expected") << QByteArray("\x21", 1) << "range";
    // The count claims nine fields but eight follow. After field 7 the reader asks for another
    // field number and finds the end of the data.
    QTest::newRow("ends where a field number is expected")
        << codecs.record(33, interventionFields(), 9) << "range";
    QTest::newRow("role byte missing") << QByteArray("\x24", 1) << "range";
    QTest::newRow("ends inside a field value")
        << codecs.record(33, interventionFields()).chopped(3) << "range";
  }

  void unreadable() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Codecs codecs;
    if (error == "type") {
      QVERIFY_THROWS_EXCEPTION(vessa::TypeError, codecs.decode(bytes));
    } else {
      // Written as a try block instead of the macro because the message is checked too, and the
      // macro looks at the exception's type alone.
      try {
        codecs.decode(bytes);
        QFAIL("no error");
      } catch (const vessa::RangeError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Not enough bytes available."));
      }
    }
  }

  void registrationOrderAndIds() {
    vessa::TypeRegistryImpl registry;
    registerRecordAdapters(registry);
    // The application's ids are stored with 32 added, so the filter leaves out the entries that
    // the registry brings along itself.
    std::vector<int> stored;
    for (const auto* entry : registry.entries())
      if (entry->storedTypeId >= 32) stored.push_back(entry->storedTypeId);
    // This is the order of registration, not of the numbers: the status (40) is registered before
    // the task (39) that contains it.
    QCOMPARE(stored, (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 40, 39, 41}));

    // A second registration registers nothing and raises nothing.
    registerRecordAdapters(registry);
    // Three entries of the registry's own and the ten record codecs. The second call must leave
    // that total unchanged.
    QCOMPARE(registry.entries().size(), size_t(3 + 10));
  }

  void secondRegistrationKeepsTheFirstCodec() {
    // A codec already registered under an id stays in place.
    vessa::TypeRegistryImpl registry;
    auto first = std::make_shared<RoleAdapter>();
    // Registered before the others, so registerRecordAdapters finds the role's id already taken.
    registry.registerAdapter<RoleValue>(first);
    registerRecordAdapters(registry);
    // Compares addresses: the very object registered first must be found under 36, not an equal
    // one put in its place. The cast gives both sides the same pointer type.
    QCOMPARE(registry.findAdapterForTypeId(36)->adapter.get(),
             static_cast<vessa::TypeAdapterBase*>(first.get()));
  }
};

QTEST_GUILESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
