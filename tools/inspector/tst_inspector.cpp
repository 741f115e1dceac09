// vessa-inspect on the box files of a first start: JSON lines with field
// names, the summary, damaged tails and undecodable frames reported without
// touching the file, and compaction, which is refused while the box is open.

#include "../../tests/records/tz_paris.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

#include "../../tests/services/service_test_support.h"
#include "clock.h"
#include "inspector.h"
#include "vessa/binary_writer_impl.h"
#include "vessa/frame.h"

using support::await;
using support::Session;

namespace {

// The -1 start value matches none of the inspector's exit codes. lines() drops empty parts, so the
// newline that ends the last line does not count as a further line, and empty output gives an
// empty list.
struct Run {
  int code = -1;
  QString out;
  QString err;
  QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

// Calls the command in this process with string streams in place of standard output and error, so
// both texts and the exit code can be checked. The tests that need a second process start the
// built program instead.
Run inspect(const QStringList& args) {
  std::ostringstream out, err;
  Run run;
  run.code = inspector::runInspector(args, out, err);
  run.out = QString::fromStdString(out.str());
  run.err = QString::fromStdString(err.str());
  return run;
}

// Every file of the folder with its content's hash and modification time.
QStringList folderState(const QString& folder) {
  // Entries come sorted by name, so two lists are equal only if no file was added, removed or
  // changed in between. The modification time also catches a file rewritten with the same bytes,
  // which the hash alone would miss.
  QStringList state;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    QFile f(info.filePath());
    f.open(QIODevice::ReadOnly);
    state << info.fileName() + ' ' +
                 QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() + ' ' +
                 QString::number(info.lastModified().toMSecsSinceEpoch());
  }
  return state;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Offset of the last frame of a file whose frames are all good.
qint64 lastFrameOffset(const QByteArray& bytes) {
  // Hops from frame to frame: each starts with a little-endian 32-bit length that counts the whole
  // frame, length field and checksum included. With frames of 20 and 30 bytes in a file of 50, 0 +
  // 20 is below 50, so offset moves to 20; 20 + 30 reaches 50, so 20 is returned. An empty file is
  // not allowed, since the first length is read unconditionally.
  qint64 offset = 0;
  for (;;) {
    const auto length = qFromLittleEndian<quint32>(bytes.constData() + offset);
    if (offset + length >= bytes.size()) return offset;
    offset += length;
  }
}

}  // namespace

// The folder dir_ is filled once by initTestCase and from then on only read. A test that changes,
// damages or compacts a box works in a temporary folder of its own, so the tests do not depend on
// each other's order.
class TestInspector : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path(const char* file) const { return dir_.filePath(QString::fromLatin1(file)); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The clock stands still while the first session creates its data, and is reset afterwards so
    // that later sessions run on real time.
    Clock::setNow(QDateTime(QDate(2025, 6, 10), QTime(10, 0), Qt::LocalTime));
    Session first(dir_.path());
    first.start();
    // The session must be stopped before the files are inspected: for a box that is still open the
    // inspector writes a notice to standard error, and entriesOfAFirstStart expects that stream to
    // be empty.
    first.stop();
    Clock::reset();
  }

  // Keys are given as they appear in the JSON text: string keys with their quotes, integer keys
  // without. Their order is the order of the output lines.
  void entriesOfAFirstStart_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("equipements")
        << "equipements.vessa" << QStringList{"\"EQ001\"", "\"EQ002\"", "\"EQ003\""}
        << "Equipement"
        << QStringList{"id", "nom", "type", "dateMiseEnService", "interventions", "pannes"};
    QTest::newRow("interventions")
        << "interventions.vessa" << QStringList{"\"INT001\"", "\"INT002\""} << "Intervention"
        << QStringList{"id", "equipementId", "dateDebut", "dateFin", "type", "cout", "duree",
                       "urgente"};
    QTest::newRow("pannes") << "pannes.vessa" << QStringList{"\"PAN001\"", "\"PAN002\""}
                            << "Panne"
                            << QStringList{"id", "equipementId", "datePanne", "dateReparation",
                                           "cause"};
    QTest::newRow("collaborateurs")
        << "collaborateurs.vessa"
        << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"} << "Collaborateur"
        << QStringList{"nom", "prenom", "fonction"};
    QTest::newRow("articles")
        << "articles.vessa" << QStringList{"\"CONS001\"", "\"OUT001\"", "\"VIS001\""}
        << "Article"
        << QStringList{"category", "codeArticle", "stockInitial", "stockMini", "stockMaxi",
                       "pointCommande", "prixUnitaire", "commentaire"};
    // An empty box prints no line at all and still exits with 0. The type and fields stay empty
    // because the loop over the lines never runs.
    QTest::newRow("reservations") << "reservations.vessa" << QStringList() << QString()
                                  << QStringList();
  }

  void entriesOfAFirstStart() {
    QFETCH(QString, file);
    QFETCH(QStringList, keys);
    QFETCH(QString, type);
    QFETCH(QStringList, fields);
    const QStringList before = folderState(dir_.path());
    const Run run = inspect({dir_.filePath(file)});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    // Listing must leave no trace in the folder, not even a lock file.
    QCOMPARE(folderState(dir_.path()), before);

    const QStringList lines = run.lines();
    QCOMPARE(lines.size(), keys.size());
    for (int n = 0; n < lines.size(); ++n) {
      const QString& line = lines[n];
      QJsonParseError error;
      const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
      QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(line));
      QVERIFY(line.startsWith("{\"offset\":"));
      QVERIFY2(line.contains(",\"key\":" + keys[n] + ","), qPrintable(line));
      QCOMPARE(doc.object()["value"].toObject()["$type"].toString(), type);
      // Field names in field order.
      qsizetype at = 0;
      // The order is checked in the raw text because QJsonObject does not keep the order of
      // members. Each search starts at the previous match and must land strictly behind it; a
      // missing field gives -1 and fails the same check. The opening quote in the pattern keeps
      // "type" from matching inside "$type".
      for (const QString& field : fields) {
        const qsizetype next = line.indexOf('"' + field + "\":", at);
        QVERIFY2(next > at, qPrintable(field + " in " + line));
        at = next;
      }
    }
  }

  void decodedValues() {
    const QStringList equipment = inspect({path("equipements.vessa")}).lines();
    // The first frame starts at offset 0. A date in January carries +01:00, while the one in May
    // checked at the end of this test carries +02:00, so the zone offset has to follow the date.
    QCOMPARE(equipment.first(),
             QStringLiteral("{\"offset\":0,\"key\":\"EQ001\",\"value\":{\"$type\":\"Equipement\","
                            "\"id\":\"EQ001\",\"nom\":\"Presse hydraulique\",\"type\":\"Machine\","
                            "\"dateMiseEnService\":\"2022-01-15T00:00:00.000+01:00\","
                            "\"interventions\":null,\"pannes\":null}}"));
    const QStringList people = inspect({path("collaborateurs.vessa")}).lines();
    QVERIFY2(people[3].contains("\"nom\":\"ESPARIL Ovan\",\"prenom\":\"Ovan\","
                                "\"fonction\":\"Role.technicien\""),
             qPrintable(people[3]));
    QVERIFY(people[9].contains("\"fonction\":\"Role.administrateur\""));
    const QStringList articles = inspect({path("articles.vessa")}).lines();
    QVERIFY2(articles[1].contains("\"prixUnitaire\":49.99,\"commentaire\":\"Clé à molette "
                                  "réglable 300mm\""),
             qPrintable(articles[1]));
    const QStringList tasks = inspect({path("kanbantasks.vessa")}).lines();
    QCOMPARE(tasks.size(), 5);
    for (const QString& t : tasks) QVERIFY2(t.contains("\"status\":\"KanbanStatus."), qPrintable(t));
    const QStringList interventions = inspect({path("interventions.vessa")}).lines();
    // A double keeps its decimal point even when it is whole (300.0), while an integer field has
    // none (6).
    QVERIFY2(interventions[0].contains("\"type\":\"Préventive\",\"cout\":300.0,\"duree\":6,"
                                       "\"urgente\":false"),
             qPrintable(interventions[0]));
    const QStringList pannes = inspect({path("pannes.vessa")}).lines();
    QVERIFY(pannes[0].contains("\"dateReparation\":\"2024-05-11T00:00:00.000+02:00\""));
  }

  void summaryCountsObsoleteFrames() {
    QTemporaryDir dir;
    {
      Session s(dir.path());
      s.start();
      auto eq = s.service->getEquipementById("EQ001");
      eq->nom = "Presse";
      await(s.service->addOrUpdateEquipement(eq));
      // Saving the same content again still appends a frame, which the count below relies on.
      await(s.service->addOrUpdateEquipement(eq));
      await(s.service->deleteEquipement("EQ002"));
      s.stop();
    }
    const QString file = dir.filePath("equipements.vessa");
    const Run run = inspect({"--summary", file});
    QCOMPARE(run.code, 0);
    const QStringList lines = run.lines();
    // The first start wrote 3 frames, the two updates add 2 and the deletion 1, which makes 6.
    // EQ001 and EQ003 are live, so 6 - 2 = 4 are obsolete: two older frames of EQ001, the one of
    // EQ002 and the deletion frame itself.
    QCOMPARE(lines, (QStringList{"file: " + file,
                                 "size: " + QString::number(QFileInfo(file).size()) + " bytes",
                                 "entries: 2", "frames: 6 (deletions: 1)", "obsolete frames: 4",
                                 "damaged tail: none"}));
  }

  void damagedTailIsReportedNotRepaired_data() {
    QTest::addColumn<int>("damage");
    QTest::newRow("cut inside the last frame's body") << 0;
    QTest::newRow("cut inside the last frame's length field") << 1;
    QTest::newRow("one bit flipped in the last frame's value") << 2;
    QTest::newRow("bytes appended after the last frame") << 3;
  }

  void damagedTailIsReportedNotRepaired() {
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString file = dir.filePath("pannes.vessa");
    QByteArray bytes = readFile(path("pannes.vessa"));
    const qint64 last = lastFrameOffset(bytes);
    qint64 expected = last;
    int readable = 1;  // PAN001, before the damage
    switch (damage) {
      // The length field of the last frame now points 3 bytes past the end of the file.
      case 0: bytes.chop(3); break;
      // Leaves 2 of the 4 bytes of the length field, so the frame's length cannot even be read.
      case 1: bytes.truncate(last + 2); break;
      // The checksum takes the last 4 bytes, so the tenth byte from the end lies before it. The
      // file keeps its size and only the checksum can show the damage.
      case 2: bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 0x04); break;
      case 3:
        // Taken before the append: the tail begins where the good file ended. Both frames stay
        // intact, and the 3 bytes added are too few for a length field.
        expected = bytes.size();
        readable = 2;
        bytes.append("\x07\x00\x00", 3);
        break;
    }
    writeFile(file, bytes);
    const QStringList before = folderState(dir.path());

    const Run entries = inspect({file});
    QCOMPARE(entries.code, int(inspector::kDamagedTail));
    QCOMPARE(entries.lines().size(), readable);
    QVERIFY(entries.lines()[0].contains("\"PAN001\""));
    QVERIFY2(entries.err.contains("damaged tail at offset " + QString::number(expected) + " (" +
                                  QString::number(bytes.size() - expected) + " bytes)"),
             qPrintable(entries.err));

    const Run summary = inspect({"--summary", file});
    QCOMPARE(summary.code, int(inspector::kDamagedTail));
    QVERIFY(summary.lines().contains("damaged tail: at offset " + QString::number(expected) +
                                     " (" + QString::number(bytes.size() - expected) +
                                     " bytes)"));

    // Compaction stops at the damage with the same exit code as the listing, and the folder
    // comparison shows that neither the box nor a lock file was written.
    const Run compact = inspect({"--compact", file});
    QCOMPARE(compact.code, int(inspector::kDamagedTail));
    QCOMPARE(folderState(dir.path()), before);
  }

  void undecodableFrameIsReported() {
    QTemporaryDir dir;
    const QString file = dir.filePath("articles.vessa");
    QByteArray bytes = readFile(path("articles.vessa"));
    // The bad frame is appended here, so this is also the offset the error must report.
    const qint64 goodSize = bytes.size();
    {
      // A frame with a right checksum whose value has a type id no codec knows.
      vessa::TypeRegistryImpl registry;
      vessa::BinaryWriterImpl writer(registry);
      writer.writeKey(vessa::Key("X"));
      const auto key = writer.toBytes();
      // Four bytes are held free for the length, which is known only once key and type id are in
      // place.
      QByteArray frame(4, '\0');
      frame.append(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
      frame.append(char(60));
      // The added 4 stands for the checksum, which is not appended yet but counts in the length.
      // This has to come before the checksum is computed, because the checksum covers the length
      // field too.
      qToLittleEndian<quint32>(quint32(frame.size() + 4), frame.data());
      const quint32 crc = [&] {
        quint32 c = 0xFFFFFFFFu;
        // A bitwise CRC-32 over length field, key and type id. The cast to quint8 keeps a negative
        // char from spreading its sign into the upper bits, and 0u - (c & 1u) is all ones when the
        // low bit is set and zero otherwise, so the polynomial is applied only then.
        for (char ch : frame) {
          c ^= quint8(ch);
          for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
      }();
      QByteArray tail(4, '\0');
      qToLittleEndian<quint32>(crc, tail.data());
      bytes += frame + tail;
    }
    writeFile(file, bytes);
    const QStringList before = folderState(dir.path());
    const Run run = inspect({file});
    QCOMPARE(run.code, int(inspector::kUndecodable));
    // The three good articles ahead of the bad frame are still printed.
    QCOMPARE(run.lines().size(), 3);
    QVERIFY2(run.err.contains("undecodable frame at offset " + QString::number(goodSize) +
                              ": VessaError: Cannot read, unknown typeId: 60"),
             qPrintable(run.err));
    QCOMPARE(inspect({"--compact", file}).code, int(inspector::kUndecodable));
    QCOMPARE(folderState(dir.path()), before);
  }

  void compactDropsObsoleteFrames() {
    QTemporaryDir dir;
    {
      Session s(dir.path());
      s.start();
      const QString id = s.service->kanbanTasks().front()->id;
      // Repeated writes to one key leave older frames behind, which gives the compaction something
      // to drop.
      for (auto status : {KanbanStatus::done, KanbanStatus::todo, KanbanStatus::inProgress})
        await(s.service->updateKanbanTaskStatus(id, status));
      s.stop();
    }
    const QString file = dir.filePath("kanbantasks.vessa");
    // Compaction moves frames, so offsets may differ before and after. Cutting each line at its
    // "key" member removes the offset and leaves the rest to compare. The list is taken by value,
    // so the caller's lines stay as they are.
    auto withoutOffsets = [](QStringList lines) {
      for (QString& l : lines) l = l.mid(l.indexOf(",\"key\""));
      return lines;
    };
    const Run before = inspect({file});
    const qint64 sizeBefore = QFileInfo(file).size();

    const Run run = inspect({"--compact", file});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith("compacted: " + QString::number(sizeBefore) + " -> "),
             qPrintable(run.out));
    QVERIFY(run.lines().contains("obsolete frames: 0"));
    // A new QFileInfo is needed here, since an existing one may return the size it cached earlier.
    QVERIFY(QFileInfo(file).size() < sizeBefore);
    QCOMPARE(withoutOffsets(inspect({file}).lines()), withoutOffsets(before.lines()));
    // The lock taken for the compaction is released and its file removed.
    QVERIFY(!QFile::exists(dir.filePath("kanbantasks.lock")));

    // Opening the compacted box in a session shows that the application accepts the new file and
    // finds all five tasks.
    Session again(dir.path());
    again.start();
    QCOMPARE(again.service->kanbanTasks().size(), size_t(5));
  }

  void compactRefusedWhileTheApplicationHasTheBoxOpen() {
    QTemporaryDir dir;
    Session app(dir.path());
    app.start();
    await(app.service->deleteIntervention("INT001"));  // something to compact
    const QString file = dir.filePath("interventions.vessa");
    const QByteArray bytesBefore = readFile(file);

    // A real second process.
    QProcess tool;
    tool.start(QStringLiteral(VESSA_INSPECT_PATH), {"--compact", file});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), int(inspector::kBoxInUse));
    QVERIFY(tool.readAllStandardError().contains("is open in another process"));
    QCOMPARE(readFile(file), bytesBefore);
    // A refused compaction must leave the lock file of the running application in place.
    QVERIFY(QFile::exists(dir.filePath("interventions.lock")));

    // Reading a box that is open is allowed, and says so.
    tool.start(QStringLiteral(VESSA_INSPECT_PATH), {file});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    // Of the two interventions of a first start INT001 was deleted, so one line remains. The
    // notice about the open box goes to standard error and keeps this stream pure JSON lines.
    QCOMPARE(tool.readAllStandardOutput().count('\n'), 1);
    QVERIFY(tool.readAllStandardError().contains("may be open in the application"));

    // The application keeps its box.
    await(app.service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT009", "EQ003", QDateTime::currentDateTime(), QDateTime::currentDateTime(),
        "Préventive", 10.0, 1, false)));
    // INT002 and the new INT009: the open box still takes writes after both runs of the tool.
    QCOMPARE(app.service->interventionsBox()->length(), size_t(2));
  }

  void usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList();
    QTest::newRow("two files") << QStringList{"a.vessa", "b.vessa"};
    QTest::newRow("unknown option") << QStringList{"--repair", "a.vessa"};
    QTest::newRow("missing file") << QStringList{"missing.vessa"};
    QTest::newRow("compact of a file that is no box file") << QStringList{"--compact", "x.txt"};
    QTest::newRow("compact of an upper-case name") << QStringList{"--compact", "Pannes.vessa"};
  }

  void usage() {
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    for (QString& a : args)
      if (!a.startsWith("--")) a = dir.filePath(a);
    // This file has to exist, otherwise the case would fail as a missing file and not because of
    // its name. It is written before the folder's state is taken, so it does not count as a
    // change.
    if (args.contains(dir.filePath("Pannes.vessa"))) writeFile(dir.filePath("Pannes.vessa"), {});
    const QStringList before = folderState(dir.path());
    const Run run = inspect(args);
    QCOMPARE(run.code, int(inspector::kUsage));
    QVERIFY(!run.err.isEmpty());
    QCOMPARE(folderState(dir.path()), before);
  }
};

// Creates the QCoreApplication that runInspector needs for --compact, without requiring a display.
QTEST_GUILESS_MAIN(TestInspector)
#include "tst_inspector.moc"
