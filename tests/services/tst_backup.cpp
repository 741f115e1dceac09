// Backup and restore of the register: a round trip, a backup taken while
// writes are queued, files that must be refused with nothing changed, and a
// failure injected at each file step of a restore.

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

#include <memory>
#include <optional>
#include <set>

#include "backup_archive.h"
#include "register_adapters.h"
#include "backup_error.h"
#include "backup_manifest.h"
#include "backup_messages.h"
#include "backup_limits.h"
#include "backup_service.h"
#include "record_register.h"
#include "register_files.h"
#include "service_test_support.h"
#include "user_message.h"
#include "vessa/binary_reader_impl.h"
#include "vessa/binary_writer_impl.h"
#include "vessa/box_snapshot.h"
#include "vessa/crc32.h"
#include "vessa/format.h"
#include "vessa/fault_file_system.h"
#include "vessa/frame.h"

using support::await;
using support::drainEvents;
using Fault = vessa::FaultFileSystem;

namespace {

// One start of the application over a folder, its engine and the backup
// service on the same (fault-injecting) file system.
struct App {
  App(const QString& folder, vessa::FileWorkMode mode = vessa::FileWorkMode::Adaptive)
      : fs(std::make_shared<Fault>()),
        engine(std::make_unique<vessa::VessaImpl>(fs, mode)),
        service(std::make_unique<VessaService>(*engine, folder)),
        backups(std::make_unique<BackupService>(*service, fs)) {
    await(service->init());
    drainEvents();
  }
  ~App() {
    fs->clearFaults();
    await(service->close());
  }
  std::shared_ptr<Fault> fs;
  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
  std::unique_ptr<BackupService> backups;
};

std::vector<std::pair<QString, vessa::BoxBase*>> boxesOf(const VessaService& s) {
  return {{"equipements", s.equipementsBox().get()},
          {"interventions", s.interventionsBox().get()},
          {"pannes", s.pannesBox().get()},
          {"collaborateurs", s.collaborateursBox().get()},
          {"reservations", s.reservationsBox().get()},
          {"articles", s.articlesBox().get()},
          {"kanbanTasks", s.kanbanTasksBox().get()},
          {"plansMaintenance", s.plansMaintenanceBox().get()}};
}

// The whole register in memory as bytes: every key and value of every box,
// encoded as frames in key order. Two registers are identical when these are.
QByteArray fingerprint(const VessaService& service) {
  QByteArray out;
  for (const auto& [name, box] : boxesOf(service)) {
    std::vector<vessa::FramePtr> frames;
    for (const vessa::Key& key : box->keys())
      frames.push_back(std::make_shared<vessa::Frame>(key, box->getValue(key)));
    auto encoded = vessa::BinaryWriterImpl::encodeFrames(service.engine().registry(), frames);
    out += name.toUtf8() + ':' + QByteArray::number(qulonglong(frames.size())) + ':';
    out += QByteArray(reinterpret_cast<const char*>(encoded.writer->data()),
                      qsizetype(encoded.writer->size()));
  }
  return out;
}

// The bytes of every file in the folder, by name.
std::map<QString, QByteArray> folderBytes(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    QFile f(info.filePath());
    if (f.open(QIODevice::ReadOnly)) files[info.fileName()] = f.readAll();
  }
  return files;
}

std::shared_ptr<Equipement> equipement(const QString& id) {
  return std::make_shared<Equipement>(id, QStringLiteral("Presse ") + id, QStringLiteral("Presse"),
                                      QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
}

// Changes every box of the register.
void changeEverything(VessaService& s) {
  await(s.addOrUpdateEquipement(equipement(QStringLiteral("EQ-NEW")), 3));
  await(s.deleteEquipement(s.equipementsBox()->values().front()->id));
  // No box is left empty: the next start would seed it with the demo data.
  await(s.deleteIntervention(s.interventionsBox()->values().back()->id));
  await(s.deletePanne(s.pannesBox()->values().back()->id));
  auto c = std::make_shared<Collaborateur>();
  c->nom = QStringLiteral("Nouveau");
  c->prenom = QStringLiteral("Nom");
  await(s.addOrUpdateCollaborateur(c));
  auto r = std::make_shared<Reservation>();
  r->subject = QStringLiteral("Graissage");
  r->startTime = QDateTime(QDate(2026, 2, 3), QTime(9, 0));
  r->endTime = QDateTime(QDate(2026, 2, 3), QTime(10, 0));
  r->resourceIds = {0};
  await(s.addOrUpdateReservation(r));
  auto articleKeys = s.articlesBox()->keys();
  articleKeys.pop_back();
  await(s.articlesBox()->deleteAllKeys(articleKeys));
  await(s.deleteKanbanTask(s.kanbanTasks().front()->id));
  drainEvents();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The keys of a box file's frames, in file order.
std::vector<vessa::Key> keysIn(const QByteArray& boxFile, const vessa::TypeRegistry& registry) {
  std::vector<vessa::Key> keys;
  vessa::BinaryReaderImpl reader(reinterpret_cast<const uint8_t*>(boxFile.constData()),
                                 size_t(boxFile.size()), registry);
  while (reader.availableBytes() > 0) {
    auto frame = reader.readFrame();
    if (!frame) break;
    keys.push_back(frame->key);
  }
  return keys;
}

// A whole, well-checksummed frame under key "X" holding `lists` lists of
// `nulls` nulls each: tiny once deflated, huge once decoded.
QByteArray nullsFrame(uint32_t lists, uint32_t nulls) {
  QByteArray body;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) body.append(char(v >> (8 * i)));
  };
  body.append(char(vessa::format::kKeyKindString)).append(char(1)).append('X');
  body.append(char(vessa::format::kTypeList));
  put32(lists);
  for (uint32_t i = 0; i < lists; ++i) {
    body.append(char(vessa::format::kTypeList));
    put32(nulls);
    body.append(QByteArray(qsizetype(nulls), char(vessa::format::kTypeNull)));
  }
  QByteArray frame;
  const uint32_t length = uint32_t(body.size()) + 8;
  for (int i = 0; i < 4; ++i) frame.append(char(length >> (8 * i)));
  frame += body;
  const uint32_t crc =
      vessa::Crc32::compute(reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size()));
  for (int i = 0; i < 4; ++i) frame.append(char(crc >> (8 * i)));
  return frame;
}

// The archive with its seal made again after a change of its bytes.
QByteArray resealed(QByteArray archive) {
  constexpr qsizetype kSeal = 15 + 64;
  archive.chop(kSeal);
  archive[archive.size() - 2] = 0;
  archive[archive.size() - 1] = 0;
  return backup::sealZip(archive);
}

QString refusalOf(BackupService& backups, const QString& path) {
  try {
    await(backups.inspect(path));
  } catch (const BackupError& e) {
    return e.message();
  }
  return {};
}

}  // namespace

class TstBackup : public QObject {
  Q_OBJECT

 private slots:
  void roundTripGivesBackTheSameRegister();
  void backupTakenWhileWritesAreQueuedHoldsWholeBatches_data();
  void backupTakenWhileWritesAreQueuedHoldsWholeBatches();
  void refusedFilesChangeNothing_data();
  void refusedFilesChangeNothing();
  void failedRestoreStepKeepsTheCurrentData_data();
  void failedRestoreStepKeepsTheCurrentData();
  void failedBackupKeepsTheEarlierFile_data();
  void failedBackupKeepsTheEarlierFile();
  void snapshotCompactsAndKeepsOnlyLiveFrames();
  void unsettledRestoreIsUndoneOnlyByTheNextStart();
  void backupNeverOverwritesTheRegistersOwnFiles_data();
  void backupNeverOverwritesTheRegistersOwnFiles();
  void leftoverPartFileIsReplacedNotFollowed();
  void backupOlderThanThePlansRestoresThemEmpty();
  void craftedMegabyteBackupFigures();
  void writesAskedWhileARestoreRunsAreRefused_data();
  void writesAskedWhileARestoreRunsAreRefused();
};

void TstBackup::roundTripGivesBackTheSameRegister() {
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  const QString file = dir.filePath(BackupService::proposedFileName(QDate(2026, 12, 15)));
  QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("ornavel_sauvegarde_2026-12-15.zip"));
  QByteArray saved;
  {
    App app(data);
    saved = fingerprint(*app.service);
    const backup::Manifest manifest = await(app.backups->createBackup(file));
    QCOMPARE(manifest.boxes.size(), size_t(8));
    QCOMPARE(manifest.boxes[0].records, qint64(app.service->equipementsBox()->length()));
    QVERIFY(!QFile::exists(file + ".part"));

    changeEverything(*app.service);
    QVERIFY(fingerprint(*app.service) != saved);

    QSignalSpy notified(app.service.get(), &VessaService::changed);
    BackupService::Plan plan = await(app.backups->inspect(file));
    QVERIFY(app.backups->confirmationText(plan).contains(QStringLiteral("Équipements")));
    await(app.backups->restore(std::move(plan)));
    drainEvents();
    QCOMPARE(fingerprint(*app.service), saved);
    QVERIFY(notified.count() >= 1);

    // The reopened boxes take writes, the kanban box still notifies.
    notified.clear();
    await(app.service->addOrUpdateKanbanTask(std::make_shared<KanbanTask>(
        QStringLiteral("T-NEW"), QStringLiteral("Après restauration"), QString(),
        QDateTime(QDate(2026, 1, 1), QTime(9, 0)), KanbanStatus::todo)));
    drainEvents();
    QCOMPARE(notified.count(), 1);
    await(app.service->deleteKanbanTask(QStringLiteral("T-NEW")));
    drainEvents();
    // Nothing of the swap is left beside the box files.
    for (const auto& [name, bytes] : folderBytes(data)) {
      QVERIFY2(!name.endsWith(".restore") && !name.endsWith(".pre-restore"), qPrintable(name));
    }
  }
  // The next start reads the restored files.
  App again(data);
  QCOMPARE(fingerprint(*again.service), saved);
}

void TstBackup::backupTakenWhileWritesAreQueuedHoldsWholeBatches_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("rewrites");
  QTest::newRow("worker") << int(vessa::FileWorkMode::Worker) << 0;
  QTest::newRow("adaptive") << int(vessa::FileWorkMode::Adaptive) << 0;
  QTest::newRow("inline") << int(vessa::FileWorkMode::Inline) << 0;
  // Enough replaced entries that compactions run among the queued writes.
  QTest::newRow("worker, compacting") << int(vessa::FileWorkMode::Worker) << 150;
  QTest::newRow("inline, compacting") << int(vessa::FileWorkMode::Inline) << 150;
}

void TstBackup::backupTakenWhileWritesAreQueuedHoldsWholeBatches() {
  QFETCH(int, mode);
  QFETCH(int, rewrites);
  QTemporaryDir dir;
  App app(dir.filePath("data"), vessa::FileWorkMode(mode));
  const auto before = app.service->equipementsBox()->keys();
  auto& box = *app.service->equipementsBox();

  // Batches queued before the backup is asked for are in it; those asked
  // for after it are not, even though the backup waits for the earlier ones.
  std::vector<QCoro::Task<void>> writes;
  std::set<QString> earlier, later;
  for (int i = 0; i < 20; ++i) {
    const QString id = QStringLiteral("AVANT-%1").arg(i);
    earlier.insert(id);
    writes.push_back(box.put(vessa::Key(id.toStdString()), equipement(id)));
  }
  for (int i = 0; i < rewrites; ++i) {
    const QString id = QStringLiteral("AVANT-%1").arg(i % 20);
    writes.push_back(box.put(vessa::Key(id.toStdString()), equipement(id)));
  }
  const QString file = dir.filePath("pendant.zip");
  auto backupTask = app.backups->createBackup(file);
  for (int i = 0; i < 20; ++i) {
    const QString id = QStringLiteral("APRES-%1").arg(i);
    later.insert(id);
    writes.push_back(box.put(vessa::Key(id.toStdString()), equipement(id)));
    // Replacements after the backup too, with their compactions.
    if (rewrites) writes.push_back(box.put(vessa::Key("EQ001"), equipement("EQ001")));
  }
  const backup::Manifest manifest = await(backupTask);
  for (auto& w : writes) await(w);

  const BackupService::Plan plan = await(app.backups->inspect(file));
  QCOMPARE(plan.manifest.boxes[0].name, QStringLiteral("equipements"));
  std::set<QString> keys;
  for (const auto& key : keysIn(plan.boxFiles[0], app.service->engine().registry()))
    keys.insert(QString::fromStdString(key.toString()));
  for (const QString& id : earlier) QVERIFY2(keys.count(id), qPrintable(id));
  for (const QString& id : later) QVERIFY2(!keys.count(id), qPrintable(id));
  QCOMPARE(qint64(keys.size()), qint64(before.size() + earlier.size()));
  QCOMPARE(manifest.boxes[0].records, qint64(keys.size()));
}

void TstBackup::refusedFilesChangeNothing_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");

  const QString damaged = backup::messages::damaged();
  const QString foreign = backup::messages::notABackup();
  // Empty message: refused, whichever of the refusals the damage leads to.
  QTest::newRow("cut to half") << "cut-half" << QString();
  QTest::newRow("last byte cut") << "cut-last" << QString();
  QTest::newRow("byte flipped early") << "flip-10" << QString();
  QTest::newRow("byte flipped mid-way") << "flip-50" << QString();
  QTest::newRow("byte flipped late") << "flip-90" << QString();
  QTest::newRow("empty file") << "empty" << foreign;
  QTest::newRow("text file") << "text" << foreign;
  QTest::newRow("PDF document") << "pdf" << foreign;
  QTest::newRow("ZIP of something else") << "other-zip" << foreign;
  QTest::newRow("manifest of another kind") << "other-manifest" << foreign;
  QTest::newRow("later format version") << "newer" << backup::messages::newerFormat();
  QTest::newRow("a box missing") << "box-missing" << damaged;
  QTest::newRow("an extra entry") << "extra-entry" << damaged;
  QTest::newRow("box bytes changed, manifest kept")
      << "box-changed" << backup::messages::damagedBox(QStringLiteral("Pannes"));
  QTest::newRow("box with a cut frame, checksum updated")
      << "box-cut-frame" << backup::messages::damagedBox(QStringLiteral("Pannes"));
  QTest::newRow("box with an unknown record type, checksum updated")
      << "box-foreign-record" << backup::messages::damagedBox(QStringLiteral("Pannes"));
  QTest::newRow("record count not the one written")
      << "count-wrong" << backup::messages::damagedBox(QStringLiteral("Pannes"));
  QTest::newRow("missing file") << "missing" << backup::messages::unreadable();
  // Crafted to exhaust the check: each is refused before it costs much.
  QTest::newRow("a frame above the ceiling, checksums updated") << "huge-frame" << damaged;
  QTest::newRow("frames within the ceiling inflating past the budget")
      << "over-budget" << damaged;
  QTest::newRow("manifest above 1 MiB") << "big-manifest" << damaged;
  QTest::newRow("an entry packed with another method, resealed") << "other-method" << damaged;
  QTest::newRow("more entries in the directory than a backup has") << "many-entries" << damaged;
  QTest::newRow("link to /dev/zero") << "dev-zero" << backup::messages::unreadable();
  QTest::newRow("named pipe") << "fifo" << backup::messages::unreadable();
  QTest::newRow("folder") << "folder" << backup::messages::unreadable();
  QTest::newRow("file above the largest backup") << "too-large" << foreign;
}

void TstBackup::refusedFilesChangeNothing() {
  QFETCH(QString, kind);
  QFETCH(QString, message);

  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  App app(data);
  const QString good = dir.filePath("bonne.zip");
  await(app.backups->createBackup(good));
  const QByteArray archive = readFile(good);
  QVERIFY(!archive.isEmpty());

  // Rebuilds the archive with its entries changed by `edit`.
  auto rezip = [&](auto edit) {
    std::vector<backup::ArchiveEntry> entries = backup::readZip(archive, 1 << 30);
    edit(entries);
    return backup::writeZip(entries);
  };
  auto editManifest = [](std::vector<backup::ArchiveEntry>& entries, auto change) {
    backup::Manifest m = backup::manifestFromJson(entries.front().bytes);
    change(m);
    entries.front().bytes = backup::toJson(m);
  };
  // Replaces the breakdowns' file and, when asked, its manifest line too.
  auto replacePannes = [&](const QByteArray& bytes, bool updateManifest) {
    return rezip([&](std::vector<backup::ArchiveEntry>& entries) {
      for (auto& e : entries) {
        if (e.name == "pannes.vessa") e.bytes = bytes;
      }
      if (updateManifest) {
        editManifest(entries, [&](backup::Manifest& m) {
          for (auto& b : m.boxes) {
            if (b.name == "pannes") {
              b.bytes = bytes.size();
              b.sha256 = backup::sha256Hex(bytes);
            }
          }
        });
      }
    });
  };
  QByteArray pannes;
  for (const auto& e : backup::readZip(archive, 1 << 30)) {
    if (e.name == "pannes.vessa") pannes = e.bytes;
  }
  QVERIFY(pannes.size() > 20);

  QByteArray bad;
  QString path = dir.filePath("mauvaise.zip");
  if (kind == "cut-half")
    bad = archive.left(archive.size() / 2);
  else if (kind == "cut-last")
    bad = archive.left(archive.size() - 1);
  else if (kind.startsWith("flip-")) {
    bad = archive;
    const int at = int(qint64(archive.size()) * kind.mid(5).toInt() / 100);
    bad[at] = char(bad[at] ^ 0x10);
  } else if (kind == "empty")
    bad = QByteArray();
  else if (kind == "text")
    bad = "Nom;Type\nPresse;Hydraulique\n";
  else if (kind == "pdf")
    bad = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n";
  else if (kind == "other-zip")
    bad = backup::writeZip({{"photo.jpg", QByteArray(300, 'x')}, {"notes.txt", "bonjour"}});
  else if (kind == "other-manifest")
    bad = rezip([](auto& entries) { entries.front().bytes = R"({"format":"autre","boxes":[]})"; });
  else if (kind == "newer")
    bad = rezip([&](auto& entries) {
      editManifest(entries,
                   [](backup::Manifest& m) { m.formatVersion = backup::kFormatVersion + 1; });
    });
  else if (kind == "box-missing")
    bad = rezip([](auto& entries) {
      entries.erase(std::remove_if(entries.begin(), entries.end(),
                                   [](const auto& e) { return e.name == "articles.vessa"; }),
                    entries.end());
    });
  else if (kind == "extra-entry")
    bad = rezip([](auto& entries) { entries.push_back({"lisez-moi.txt", "x"}); });
  else if (kind == "box-changed") {
    QByteArray changed = pannes;
    changed[10] = char(changed[10] ^ 1);
    bad = replacePannes(changed, false);
  } else if (kind == "box-cut-frame")
    bad = replacePannes(pannes.left(pannes.size() - 3), true);
  else if (kind == "box-foreign-record") {
    // A whole, well-checksummed frame whose value has a type id no codec has.
    auto frame = std::make_shared<vessa::Frame>(vessa::Key("X"), vessa::Value(true));
    auto encoded = vessa::BinaryWriterImpl::encodeFrames(app.service->engine().registry(), {frame});
    std::vector<uint8_t> bytes(encoded.writer->data(),
                               encoded.writer->data() + encoded.writer->size());
    bytes[bytes.size() - 6] = 250;  // the bool's type id
    // Checksum of the changed frame.
    const uint32_t crc = vessa::Crc32::compute(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = uint8_t(crc >> (8 * i));
    bad = replacePannes(
        pannes + QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
        true);
  } else if (kind == "count-wrong")
    bad = rezip([&](auto& entries) {
      editManifest(entries, [](backup::Manifest& m) {
        for (auto& b : m.boxes) {
          if (b.name == "pannes") b.records += 1;
        }
      });
    });
  else if (kind == "missing")
    path = dir.filePath("absente.zip");
  else if (kind == "huge-frame")
    bad = replacePannes(pannes + nullsFrame(2, 1 << 20), true);
  else if (kind == "over-budget") {
    QByteArray many = pannes;
    for (int i = 0; i < 20; ++i) many += nullsFrame(1, 1000000);
    bad = replacePannes(many, true);
  } else if (kind == "big-manifest")
    bad = rezip([](auto& entries) {
      entries.front().bytes += QByteArray((1 << 20) + 1, ' ');
    });
  else if (kind == "other-method") {
    // The central directory's method of pannes.vessa: 12, bzip2.
    bad = archive;
    const qsizetype name = bad.lastIndexOf("pannes.vessa");
    QVERIFY(name > 46 && bad.mid(name - 46, 4) == "PK\x01\x02");
    bad[name - 46 + 10] = 12;
    bad = resealed(bad);
  } else if (kind == "many-entries")
    bad = rezip([](auto& entries) {
      for (int i = 0; i < 100; ++i) entries.push_back({QStringLiteral("x%1.vessa").arg(i), "x"});
    });
  else if (kind == "dev-zero")
    QVERIFY(QFile::link("/dev/zero", path));
  else if (kind == "fifo")
    QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
  else if (kind == "folder")
    QVERIFY(QDir(dir.path()).mkdir("mauvaise.zip"));
  else if (kind == "too-large") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(backup::limits::kMaxFileBytes + 1));  // sparse: costs no disk
  } else
    QFAIL("unknown kind");
  const QStringList special{"missing", "dev-zero", "fifo", "folder", "too-large"};
  if (!special.contains(kind)) writeFile(path, bad);

  changeEverything(*app.service);
  const QByteArray before = fingerprint(*app.service);
  const auto filesBefore = folderBytes(data);

  const QString refusal = refusalOf(*app.backups, path);
  QVERIFY2(!refusal.isEmpty(), "the file was accepted");
  if (!message.isEmpty()) QCOMPARE(refusal, message);
  QVERIFY2(refusal.contains(QStringLiteral("rien n'a été modifié")), qPrintable(refusal));
  QCOMPARE(fingerprint(*app.service), before);
  QVERIFY(folderBytes(data) == filesBefore);
}

void TstBackup::failedRestoreStepKeepsTheCurrentData_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("nth");
  QTest::addColumn<bool>("persistent");
  // Seven new files written and synced, the folder synced, the marker, the
  // fourteen renames, the folder synced again: every one of them, and a few
  // past the end, where no fault fires and the restore must succeed. A
  // persistent fault stands for a disk that stops working, or the process
  // dying there: putting the files back fails too, and the next start must.
  const std::pair<Fault::Operation, const char*> operations[] = {
      {Fault::Operation::Write, "write"},
      {Fault::Operation::Sync, "sync"},
      {Fault::Operation::Rename, "rename"}};
  for (const bool persistent : {false, true}) {
    for (const auto& [operation, name] : operations) {
      for (int nth = 1; nth <= 18; ++nth)
        QTest::addRow("%s #%d%s", name, nth, persistent ? " onwards" : "")
            << int(operation) << nth << persistent;
    }
  }
}

void TstBackup::failedRestoreStepKeepsTheCurrentData() {
  QFETCH(int, operation);
  QFETCH(int, nth);
  QFETCH(bool, persistent);

  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  const QString file = dir.filePath("sauvegarde.zip");
  QByteArray saved, current, expected;
  {
    App app(data);
    saved = fingerprint(*app.service);
    await(app.backups->createBackup(file));
    changeEverything(*app.service);
    current = expected = fingerprint(*app.service);

    BackupService::Plan plan = await(app.backups->inspect(file));
    app.fs->failNth(Fault::Operation(operation), nth,
                    persistent ? Fault::Mode::Persistent : Fault::Mode::Once);
    QString error;
    try {
      await(app.backups->restore(std::move(plan)));
    } catch (const BackupError& e) {
      error = e.message();
    }
    drainEvents();
    const bool injected = app.fs->injectedFailures() > 0;
    app.fs->clearFaults();
    if (!injected) QVERIFY2(error.isEmpty(), qPrintable(error));
    if (error.isEmpty()) {
      // No fault, or one past the point where the restore was settled (the
      // folder's last sync): the backup's register, now and at the next start.
      QCOMPARE(fingerprint(*app.service), saved);
      expected = saved;
    } else if (error == backup::messages::restoreFailed()) {
      QCOMPARE(fingerprint(*app.service), current);
      // The register is open again and takes writes.
      await(app.service->addOrUpdateEquipement(equipement(QStringLiteral("EQ-APRES"))));
      await(app.service->deleteEquipement(QStringLiteral("EQ-APRES")));
      drainEvents();
      QCOMPARE(fingerprint(*app.service), current);
      for (const auto& [name, bytes] : folderBytes(data)) {
        QVERIFY2(!name.endsWith(".restore") && !name.endsWith(".pre-restore") &&
                     name != "restore-in-progress",
                 qPrintable(name));
      }
    } else {
      // The files could not all be put back: the boxes stay closed.
      QVERIFY2(persistent, "only a lasting fault may keep the boxes closed");
      QCOMPARE(error, backup::messages::restartNeeded());
      QVERIFY(!app.service->equipementsBox()->isOpen());
    }
  }
  // The next start finds the same register, and nothing of the restore.
  App again(data);
  QCOMPARE(fingerprint(*again.service), expected);
  for (const auto& [name, bytes] : folderBytes(data)) {
    QVERIFY2(!name.endsWith(".restore") && !name.endsWith(".pre-restore") &&
                 name != "restore-in-progress",
             qPrintable(name));
  }
}

void TstBackup::failedBackupKeepsTheEarlierFile_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<int>("nth");
  // The boxes' copies (each an empty batch: a write and a sync), the
  // archive's write and sync, its rename: each may fail.
  const std::pair<Fault::Operation, const char*> operations[] = {
      {Fault::Operation::Write, "write"},
      {Fault::Operation::Sync, "sync"},
      {Fault::Operation::Rename, "rename"}};
  for (const auto& [operation, name] : operations) {
    for (int nth = 1; nth <= 10; ++nth) QTest::addRow("%s #%d", name, nth) << int(operation) << nth;
  }
}

void TstBackup::failedBackupKeepsTheEarlierFile() {
  QFETCH(int, operation);
  QFETCH(int, nth);
  QTemporaryDir dir;
  App app(dir.filePath("data"));
  const QString file = dir.filePath("sauvegarde.zip");
  await(app.backups->createBackup(file));
  const QByteArray earlier = readFile(file);
  await(app.service->addOrUpdateEquipement(equipement(QStringLiteral("EQ-NEW"))));
  const QByteArray now = fingerprint(*app.service);

  app.fs->failNth(Fault::Operation(operation), nth, Fault::Mode::Once);
  QString error;
  try {
    await(app.backups->createBackup(file));
  } catch (const BackupError& e) {
    error = e.message();
  }
  const bool injected = app.fs->injectedFailures() > 0;
  app.fs->clearFaults();
  QVERIFY(!QFile::exists(file + ".part"));
  // A failed write of a box leaves that box as its file holds it.
  QCOMPARE(fingerprint(*app.service), now);
  if (error.isEmpty()) {
    // No fault, or one on the folder's last sync: the new backup is whole.
    const BackupService::Plan plan = await(app.backups->inspect(file));
    QCOMPARE(plan.manifest.boxes[0].records, qint64(app.service->equipementsBox()->length()));
  } else {
    QVERIFY(injected);
    QCOMPARE(error, backup::messages::writeFailed());
    QCOMPARE(readFile(file), earlier);
  }
}

void TstBackup::snapshotCompactsAndKeepsOnlyLiveFrames() {
  QTemporaryDir dir;
  App app(dir.filePath("data"));
  auto& box = *app.service->equipementsBox();
  const size_t live = box.length();
  // Obsolete frames in the file: a replaced value and a deleted key.
  await(app.service->addOrUpdateEquipement(equipement("EQ-X")));
  await(app.service->addOrUpdateEquipement(equipement("EQ-X")));
  await(app.service->addOrUpdateEquipement(equipement("EQ-Y")));
  await(app.service->deleteEquipement("EQ-Y"));
  const QByteArray file = readFile(QString::fromStdString(box.backend().path()));

  const vessa::BoxScan scan = await(vessa::snapshotBox(box, *app.fs));
  QCOMPARE(scan.liveEntries, live + 1);
  QCOMPARE(scan.damageOffset, int64_t(-1));
  QVERIFY(scan.compacted.size() < size_t(file.size()));
  // The copy reads back, frame for frame, as the box's content in file order.
  const QByteArray copy(reinterpret_cast<const char*>(scan.compacted.data()),
                        qsizetype(scan.compacted.size()));
  const auto keys = keysIn(copy, app.service->engine().registry());
  QCOMPARE(keys.size(), live + 1);
  std::set<std::string> distinct;
  for (const auto& k : keys) distinct.insert(k.toString());
  QCOMPARE(distinct.size(), keys.size());
  QVERIFY(distinct.count("EQ-X"));
  QVERIFY(!distinct.count("EQ-Y"));

  // A closed box gives no copy.
  await(box.close());
  bool refused = false;
  try {
    await(vessa::snapshotBox(box, *app.fs));
  } catch (const vessa::VessaError&) {
    refused = true;
  }
  QVERIFY(refused);
}

// A restore that asks for a restart leaves the current files aside, some
// swapped: nothing may touch them but the next start, which puts them back
// or, when it cannot, keeps the boxes closed.
void TstBackup::unsettledRestoreIsUndoneOnlyByTheNextStart() {
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  const QString file = dir.filePath("sauvegarde.zip");
  const QString marker = QDir(data).filePath(register_files::kRestoreMarker);
  auto asides = [&] {
    std::map<QString, QByteArray> kept;
    for (const auto& [name, bytes] : folderBytes(data))
      if (name.endsWith(register_files::kAsideSuffix)) kept[name] = bytes;
    return kept;
  };
  QByteArray current;
  {
    App app(data);
    await(app.backups->createBackup(file));
    changeEverything(*app.service);
    current = fingerprint(*app.service);
    // From the fourth rename on, every one fails: the first box is swapped,
    // the second is aside, and nothing can be put back.
    app.fs->failNth(Fault::Operation::Rename, 4, Fault::Mode::Persistent);
    QString error;
    try {
      await(app.backups->restore(await(app.backups->inspect(file))));
    } catch (const BackupError& e) {
      error = e.message();
    }
    app.fs->clearFaults();
    QCOMPARE(error, backup::messages::restartNeeded());
    const auto kept = asides();
    QCOMPARE(kept.size(), size_t(2));
    QVERIFY(QFile::exists(marker));
    QVERIFY(app.backups->restorePending());

    // A second restore is refused and leaves the only copies where they are.
    error.clear();
    try {
      await(app.backups->restore(await(app.backups->inspect(file))));
    } catch (const BackupError& e) {
      error = e.message();
    }
    QCOMPARE(error, backup::messages::restartNeeded());
    QVERIFY(asides() == kept);
  }

  // A second copy started while the first still holds the folder touches nothing.
  {
    auto lock = vessa::defaultFileSystem()->lockExclusive(
        QDir(data).filePath(register_files::kFolderLock).toStdString());
    const auto before = folderBytes(data);
    vessa::VessaImpl engine(std::make_shared<Fault>());
    VessaService second(engine, data);
    const std::exception_ptr failure = ornavel::failureOf(second.init());
    QVERIFY(ornavel::isHeldByAnotherCopy(failure));
    QVERIFY(!second.equipementsBox());
    QVERIFY(folderBytes(data) == before);
    lock->release();
  }

  // A start that cannot put the files back opens nothing, keeps the marker
  // and says so.
  {
    auto fs = std::make_shared<Fault>();
    vessa::VessaImpl engine(fs);
    VessaService service(engine, data);
    fs->failNth(Fault::Operation::Rename, 2, Fault::Mode::Persistent);
    const std::exception_ptr failure = ornavel::failureOf(service.init());
    fs->clearFaults();
    QCOMPARE(ornavel::userMessage(failure), backup::messages::recoveryIncomplete());
    QVERIFY(!service.equipementsBox());
    QVERIFY(QFile::exists(marker));
    await(service.close());
  }

  // The next sound start puts every current file back.
  App again(data);
  QCOMPARE(fingerprint(*again.service), current);
  QVERIFY(!QFile::exists(marker));
  QVERIFY(asides().empty());
}

void TstBackup::backupNeverOverwritesTheRegistersOwnFiles_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("box file") << "equipements.vessa";
  QTest::newRow("box file, other case") << "PANNES.VESSA";
  QTest::newRow("compaction file") << "articles.vessac";
  QTest::newRow("box lock") << "kanbantasks.lock";
  QTest::newRow("folder lock") << register_files::kFolderLock;
  QTest::newRow("restore marker") << register_files::kRestoreMarker;
  QTest::newRow("side file") << "reservations.vessa.pre-restore";
  QTest::newRow("link to a box file") << "link";
}

void TstBackup::backupNeverOverwritesTheRegistersOwnFiles() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  App app(data);
  QString target = QDir(data).filePath(name);
  if (name == "link") {
    target = dir.filePath("sauvegarde.zip");
    QVERIFY(QFile::link(QDir(data).filePath("equipements.vessa"), target));
  }
  const auto before = folderBytes(data);
  QString error;
  try {
    await(app.backups->createBackup(target));
  } catch (const BackupError& e) {
    error = e.message();
  }
  QCOMPARE(error, register_files::refusalMessage());
  QVERIFY(folderBytes(data) == before);
  // A file of the same name elsewhere is an ordinary file.
  QVERIFY(!register_files::isRegisterFile(dir.filePath("equipements.vessa")));
}

// A .part file left by an earlier attempt, even a link planted in its place,
// is removed and the new one created afresh: the link's target is untouched.
void TstBackup::leftoverPartFileIsReplacedNotFollowed() {
  QTemporaryDir dir;
  App app(dir.filePath("data"));
  const QString file = dir.filePath("sauvegarde.zip");
  const QString precious = dir.filePath("precieux.txt");
  writeFile(precious, "garder");
  QVERIFY(QFile::link(precious, file + ".part"));
  await(app.backups->createBackup(file));
  QCOMPARE(readFile(precious), QByteArray("garder"));
  QVERIFY(!QFile::exists(file + ".part"));
  QCOMPARE(await(app.backups->inspect(file)).manifest.boxes.size(), size_t(8));
}

// A backup written before the maintenance plans existed holds seven boxes:
// it restores, and the plans come back empty.
void TstBackup::backupOlderThanThePlansRestoresThemEmpty() {
  QTemporaryDir dir;
  App app(dir.filePath("data"));
  const QString file = dir.filePath("ancienne.zip");
  await(app.backups->createBackup(file));
  std::vector<backup::ArchiveEntry> entries = backup::readZip(readFile(file), 1 << 30);
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const auto& e) { return e.name == "plansmaintenance.vessa"; }),
                entries.end());
  backup::Manifest m = backup::manifestFromJson(entries.front().bytes);
  m.boxes.erase(std::remove_if(m.boxes.begin(), m.boxes.end(),
                               [](const auto& b) { return b.name == "plansMaintenance"; }),
                m.boxes.end());
  QCOMPARE(m.boxes.size(), size_t(7));
  entries.front().bytes = backup::toJson(m);
  writeFile(file, backup::writeZip(entries));

  await(app.service->addOrUpdateEquipement(equipement(QStringLiteral("EQ-PLAN")), 6));
  drainEvents();
  QCOMPARE(app.service->plansMaintenanceBox()->length(), size_t(1));

  BackupService::Plan plan = await(app.backups->inspect(file));
  QVERIFY(app.backups->confirmationText(plan).contains(
      QStringLiteral("Plans de maintenance : 0 (actuellement 1)")));
  await(app.backups->restore(std::move(plan)));
  drainEvents();
  QVERIFY(!app.service->getEquipementById(QStringLiteral("EQ-PLAN")));
  QCOMPARE(app.service->plansMaintenanceBox()->length(), size_t(0));
  QCOMPARE(app.service->periodiciteMois(QStringLiteral("EQ-PLAN")), 12);
  // The empty box takes writes again.
  await(app.service->addOrUpdateEquipement(equipement(QStringLiteral("EQ-PLAN")), 4));
  QCOMPARE(app.service->periodiciteMois(QStringLiteral("EQ-PLAN")), 4);
}

namespace {

// Writes the crafted backup of the issue that bounded the check: about 1 MB
// on disk, the breakdowns' box one frame holding a thousand lists of a
// million nulls (a gigabyte once inflated), every checksum and the seal
// correct. Built in chunks, so that the test itself stays small.
void writeCraftedBackup(const QString& path, const std::vector<backup::ArchiveEntry>& real) {
  constexpr uint32_t kLists = 1000, kNulls = 1000000;
  QByteArray head;
  auto put32 = [](QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i)));
  };
  const uint64_t length = 4 + 3 + 5 + uint64_t(kLists) * (5 + kNulls) + 4;
  put32(head, uint32_t(length));
  head.append(char(vessa::format::kKeyKindString)).append(char(1)).append('X');
  head.append(char(vessa::format::kTypeList));
  put32(head, kLists);
  QByteArray list;
  list.append(char(vessa::format::kTypeList));
  put32(list, kNulls);
  list += QByteArray(kNulls, char(vessa::format::kTypeNull));
  // One pass for the checksums, one to write.
  auto eachChunk = [&](auto use) {
    use(head);
    for (uint32_t i = 0; i < kLists; ++i) use(list);
  };
  uint32_t crc = 0;
  QCryptographicHash sha(QCryptographicHash::Sha256);
  eachChunk([&](const QByteArray& c) {
    crc = vessa::Crc32::update(crc, reinterpret_cast<const uint8_t*>(c.constData()), size_t(c.size()));
    sha.addData(c);
  });
  QByteArray tail;
  put32(tail, crc);
  sha.addData(tail);

  backup::Manifest manifest = backup::manifestFromJson(real.front().bytes);
  for (auto& box : manifest.boxes) {
    if (box.name != "pannes") continue;
    box.bytes = qint64(length);
    box.records = 1;
    box.sha256 = sha.result().toHex();
  }
  std::vector<backup::ArchiveEntry> entries = real;
  entries.front().bytes = backup::toJson(manifest);

  QByteArray zip;
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  archive_write_set_options(writer, "zip:compression=deflate");
  archive_write_set_bytes_in_last_block(writer, 1);
  archive_write_open(
      writer, &zip, nullptr,
      [](archive*, void* out, const void* b, size_t n) -> la_ssize_t {
        static_cast<QByteArray*>(out)->append(static_cast<const char*>(b), qsizetype(n));
        return la_ssize_t(n);
      },
      nullptr);
  for (const auto& entry : entries) {
    const bool crafted = entry.name == "pannes.vessa";
    archive_entry* header = archive_entry_new();
    archive_entry_set_pathname_utf8(header, entry.name.toUtf8().constData());
    archive_entry_set_filetype(header, AE_IFREG);
    archive_entry_set_perm(header, 0644);
    archive_entry_set_size(header, crafted ? la_int64_t(length) : entry.bytes.size());
    archive_write_header(writer, header);
    archive_entry_free(header);
    if (crafted) {
      eachChunk([&](const QByteArray& c) { archive_write_data(writer, c.constData(), size_t(c.size())); });
      archive_write_data(writer, tail.constData(), size_t(tail.size()));
    } else if (!entry.bytes.isEmpty()) {
      archive_write_data(writer, entry.bytes.constData(), size_t(entry.bytes.size()));
    }
  }
  archive_write_close(writer);
  archive_write_free(writer);
  writeFile(path, backup::sealZip(zip));
}

}  // namespace

// Not a timed test: prints how long the check of the crafted megabyte took
// and the peak memory of the process that ran it (a child of this test, so
// that nothing else counts), and fails only when the file is accepted or
// the check runs away (above a gigabyte).
void TstBackup::craftedMegabyteBackupFigures() {
  const QByteArray crafted = qgetenv("ORNAVEL_CRAFTED_BACKUP");
  if (!crafted.isEmpty()) {
    // The child: the check alone, as the restore menu runs it.
    vessa::VessaImpl engine(std::make_shared<Fault>());
    registerRecordAdapters(engine);
    VessaService service(engine);
    BackupService backups(service);
    QElapsedTimer clock;
    clock.start();
    const QString refusal = refusalOf(backups, QString::fromLocal8Bit(crafted));
    const qint64 ms = clock.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("figures: refused=%d ms=%lld peak_kib=%ld message=%s\n", int(!refusal.isEmpty()),
                (long long)ms, long(usage.ru_maxrss), refusal.toUtf8().constData());
    return;
  }
  QTemporaryDir dir;
  const QString good = dir.filePath("bonne.zip");
  {
    App app(dir.filePath("data"));
    await(app.backups->createBackup(good));
  }
  const QString path = dir.filePath("fabriquee.zip");
  writeCraftedBackup(path, backup::readZip(readFile(good), 1 << 30));
  const qint64 size = QFileInfo(path).size();

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORNAVEL_CRAFTED_BACKUP", path);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"craftedMegabyteBackupFigures"});
  QVERIFY(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const QRegularExpressionMatch figures =
      QRegularExpression("figures: refused=(\\d) ms=(\\d+) peak_kib=(\\d+) message=(.*)").match(out);
  QVERIFY2(figures.hasMatch(), qPrintable(out));
  qInfo().noquote() << QStringLiteral("crafted backup of %1 KiB: refused in %2 ms, peak memory %3 MiB (%4)")
                           .arg(size / 1024)
                           .arg(figures.captured(2))
                           .arg(figures.captured(3).toLongLong() / 1024)
                           .arg(figures.captured(4).trimmed());
  QCOMPARE(figures.captured(1), QStringLiteral("1"));
  QVERIFY(figures.captured(4).contains(QStringLiteral("rien n'a été modifié")));
  QVERIFY2(figures.captured(3).toLongLong() < 1024 * 1024, "the check ran away with the memory");
}

// A write asked for while a restore prepares its files would be lost in the
// swap: every register refuses it, saying the data are not open. Memory ends
// as the files: the backup's register once restored, the current one when
// the restore fails before its swap, a record changed in place included.
// Once the restore is over, writes are taken again.
void TstBackup::writesAskedWhileARestoreRunsAreRefused_data() {
  QTest::addColumn<bool>("restoreFails");
  QTest::newRow("restored") << false;
  QTest::newRow("new files not written") << true;
}

void TstBackup::writesAskedWhileARestoreRunsAreRefused() {
  QFETCH(bool, restoreFails);
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  const QString file = dir.filePath("sauvegarde.zip");
  App app(data, vessa::FileWorkMode::Worker);
  VessaService& s = *app.service;
  const QByteArray saved = fingerprint(s);
  await(app.backups->createBackup(file));
  changeEverything(s);
  const QByteArray current = fingerprint(s);
  BackupService::Plan plan = await(app.backups->inspect(file));
  const QString notOpen = ornavel::userMessage(std::make_exception_ptr(RegisterNotOpenError()));

  if (restoreFails) app.fs->failNth(Fault::Operation::Write, 1, Fault::Mode::Once);
  // Started, it waits for its first file step on a worker.
  auto restoring = app.backups->restore(std::move(plan));
  QVERIFY(!restoring.isReady());
  // As a form does: the stored record itself changed, then saved.
  const auto collaborateur = s.collaborateurRegister().all().front();
  const QString nom = collaborateur->nom;
  collaborateur->nom = QStringLiteral("Changé pendant la restauration");
  const auto task = s.kanbanTasks().front();
  const KanbanStatus moved =
      task->status == KanbanStatus::done ? KanbanStatus::todo : KanbanStatus::done;
  const std::pair<const char*, std::exception_ptr> writes[] = {
      {"put", ornavel::failureOf(s.addOrUpdateEquipement(equipement(QStringLiteral("EQ-PENDANT"))))},
      {"add", ornavel::failureOf([](RecordRegister<Article>& articles) -> QCoro::Task<void> {
         co_await articles.add(std::make_shared<Article>());
       }(s.articleRegister()))},
      {"save in place", ornavel::failureOf(s.addOrUpdateCollaborateur(collaborateur))},
      {"remove", ornavel::failureOf(s.deletePanne(s.panneRegister().all().front()->id))},
      {"move", ornavel::failureOf(s.updateKanbanTaskStatus(task->id, moved))},
  };
  for (const auto& [what, error] : writes) {
    QVERIFY2(error, what);
    QCOMPARE(ornavel::userMessage(error), notOpen);
  }
  QVERIFY(task->status != moved);

  QString error;
  try {
    await(std::move(restoring));
  } catch (const BackupError& e) {
    error = e.message();
  }
  app.fs->clearFaults();
  drainEvents();
  QCOMPARE(error, restoreFails ? backup::messages::restoreFailed() : QString());
  QCOMPARE(fingerprint(s), restoreFails ? current : saved);
  QCOMPARE(s.collaborateurRegister().all().front()->nom, nom);
  await(s.addOrUpdateEquipement(equipement(QStringLiteral("EQ-APRES"))));
  QVERIFY(s.equipementRegister().get(QStringLiteral("EQ-APRES")));
}

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
