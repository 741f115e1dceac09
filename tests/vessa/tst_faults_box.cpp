// Injected write, sync and rename failures seen through boxes: every failure
// reaches the caller, the key index is restored so that it never runs ahead
// of the file, and a failed compaction changes nothing. Runs with the file
// work on a worker and inline.

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "fault_file_system.h"
#include "keystore.h"
#include "tst_box_support.h"
#include "vessa_impl.h"

using namespace vessa;
using namespace vessa::testing;
using Op = FaultFileSystem::Operation;
using Mode = FaultFileSystem::Mode;

Q_DECLARE_METATYPE(FaultFileSystem::Operation)

namespace {

FileWorkMode gMode = FileWorkMode::Worker;

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

std::shared_ptr<Item> item(const std::string& name) { return std::make_shared<Item>(name, 0); }

// "key=name" for every entry, in key order.
QStringList contentOf(Box<Item>& box) {
  QStringList out;
  for (const Key& k : box.keys()) {
    out << QString::fromStdString(k.toString() + "=" + box.get(k)->name);
  }
  return out;
}

// The outcome of a write task: "" on success, else the kind of error.
template <class T>
QString outcomeOf(QCoro::Task<T>& task) {
  try {
    await(task);
    return {};
  } catch (const FileSystemError&) {
    return "io";
  } catch (const VessaError& e) {
    return QString::fromStdString(e.message());
  }
}

}  // namespace

class TestFaultsBox : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::shared_ptr<FaultFileSystem> fs_;
  std::unique_ptr<VessaImpl> vessa_;

  void newVessa() {
    vessa_ = std::make_unique<VessaImpl>(fs_, gMode, [](const std::string&) {});
    vessa_->registerAdapter<Item>(std::make_shared<ItemAdapter>());
    vessa_->init(dir_->path().toStdString());
  }
  std::shared_ptr<Box<Item>> open(const char* name) { return await(vessa_->openBox<Item>(name)); }

  // The content that the file holds: the box closed and opened again.
  QStringList fileContent(std::shared_ptr<Box<Item>>& box) {
    const std::string name = box->name();
    fs_->clearFaults();
    await(box->close());
    newVessa();
    box = open(name.c_str());
    return contentOf(*box);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    fs_ = std::make_shared<FaultFileSystem>();
    newVessa();
  }
  void cleanup() {
    vessa_.reset();
    drainEvents();
  }

  // A failed write hands its error to the caller, and the key index gets its
  // previous state back with an event for every restored key.
  void failedWriteRestoresPreviousState_data() {
    QTest::addColumn<Op>("failing");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("events");
    for (Op op : {Op::Write, Op::Sync}) {
      const char* o = op == Op::Write ? "write" : "sync";
      QTest::addRow("%s: put over a key", o) << op << "put 1" << QStringList{"1=new", "1=one"};
      QTest::addRow("%s: put a new key", o) << op << "put 3" << QStringList{"3=new", "3=null"};
      QTest::addRow("%s: delete", o) << op << "delete 2" << QStringList{"2=null", "2=two"};
      QTest::addRow("%s: batch", o)
          << op << "batch" << QStringList{"1=new", "3=new", "1=one", "3=null"};
    }
  }
  void failedWriteRestoresPreviousState() {
    QFETCH(Op, failing);
    QFETCH(QString, change);
    QFETCH(QStringList, events);
    auto box = open("undo");
    await(box->putAll({{1, item("one")}, {2, item("two")}}));
    const QByteArray fileBefore = readFile(dir_->filePath("undo.vessa"));
    drainEvents();
    EventLog log(box->watch());
    fs_->failNth(failing, 1, Mode::Once);
    QCoro::Task<void> task;
    if (change == "put 1") task = box->put(1, item("new"));
    if (change == "put 3") task = box->put(3, item("new"));
    if (change == "delete 2") task = box->remove(2);
    if (change == "batch") task = box->putAll({{1, item("new")}, {3, item("new")}});
    QCOMPARE(outcomeOf(task), QString("io"));
    drainEvents();
    QCOMPARE(log.texts, events);
    QCOMPARE(contentOf(*box), (QStringList{"1=one", "2=two"}));
    QCOMPARE(readFile(dir_->filePath("undo.vessa")), fileBefore);
    QCOMPARE(box->keystore().pendingTransactions(), size_t{0});
    // The box keeps working after the failure.
    await(box->put(4, item("four")));
    QCOMPARE(fileContent(box), (QStringList{"1=one", "2=two", "4=four"}));
  }

  // Screens change a stored record's fields and save it. When that write
  // fails, every key of the batch holds what the file holds: a record
  // changed in place is read again from its last stored frame (a new
  // object, bound to the key), and the last event of each key says so.
  // Whether a later batch is still pending when the first fails depends on
  // the file-work mode, so only the first and the last events are fixed.
  void failedWriteOfRecordChangedInPlace_data() {
    QTest::addColumn<Op>("failing");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("expected");    // memory and file alike
    QTest::addColumn<QStringList>("lastEvents");  // the last event of each key
    for (Op op : {Op::Write, Op::Sync}) {
      const char* o = op == Op::Write ? "write" : "sync";
      QTest::addRow("%s: saved", o)
          << op << "save" << QStringList{"1=ten", "2=two"} << QStringList{"1=ten"};
      QTest::addRow("%s: read from the file, saved", o)
          << op << "reopen, save" << QStringList{"1=ten", "2=two"} << QStringList{"1=ten"};
      QTest::addRow("%s: in a batch with a new key", o)
          << op << "batch" << QStringList{"1=ten", "2=two"} << QStringList{"1=ten", "3=null"};
      QTest::addRow("%s: saved, then replaced, both fail", o)
          << op << "replace, both fail" << QStringList{"1=ten", "2=two"} << QStringList{"1=ten"};
      QTest::addRow("%s: saved, then replaced, the first fails", o)
          << op << "replace, first fails" << QStringList{"1=other", "2=two"}
          << QStringList{"1=other"};
      QTest::addRow("%s: saved, then deleted, both fail", o)
          << op << "delete, both fail" << QStringList{"1=ten", "2=two"} << QStringList{"1=ten"};
    }
  }
  void failedWriteOfRecordChangedInPlace() {
    QFETCH(Op, failing);
    QFETCH(QString, scenario);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, lastEvents);
    auto box = open("inplace");
    auto record = item("ten");
    await(box->putAll({{1, record}, {2, item("two")}}));
    if (scenario.startsWith("reopen")) {
      fileContent(box);
      record = box->get(1);
    }
    drainEvents();
    EventLog log(box->watch());

    fs_->failNth(failing, 1, scenario.endsWith("both fail") ? Mode::Persistent : Mode::Once);
    std::vector<QCoro::Task<void>> writes;
    record->name = "eleven";
    if (scenario == "batch") {
      writes.push_back(box->putAll({{1, record}, {3, item("three")}}));
    } else {
      writes.push_back(record->save());
    }
    if (scenario.startsWith("replace")) writes.push_back(box->put(1, item("other")));
    if (scenario.startsWith("delete")) writes.push_back(box->remove(1));
    QCOMPARE(outcomeOf(writes[0]), QString("io"));
    for (size_t i = 1; i < writes.size(); ++i) {
      QCOMPARE(outcomeOf(writes[i]), scenario.endsWith("both fail") ? QString("io") : QString());
    }
    drainEvents();
    QVERIFY(!log.texts.isEmpty());
    QCOMPARE(log.texts.first(), QString("1=eleven"));
    QMap<QString, QString> last;
    for (const QString& e : log.texts) last[e.section('=', 0, 0)] = e;
    QCOMPARE(QStringList(last.values()), lastEvents);
    QCOMPARE(contentOf(*box), expected);
    QCOMPARE(box->keystore().pendingTransactions(), size_t{0});

    // The key's record knows its box and key and saves itself; the object
    // changed in place is no longer the stored one and says so.
    auto current = box->get(1);
    QCOMPARE(current->box(), static_cast<BoxBase*>(box.get()));
    QCOMPARE(current->key()->asInt(), int64_t{1});
    QVERIFY(current != record);
    QVERIFY(!record->box());
    fs_->clearFaults();
    QCOMPARE(vessaErrorOf(record->save()), QString("This object is currently not in a box."));
    await(current->save());
    QCOMPARE(fileContent(box), expected);
  }

  // Two pending batches write one key; the first fails. The second batch
  // keeps the key; if it fails too, the value from before both comes back.
  void laterBatchOwnsTheKey_data() {
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("second succeeds") << false << QStringList{"1=second"};
    QTest::newRow("second fails too") << true << QStringList{"1=before"};
  }
  void laterBatchOwnsTheKey() {
    QFETCH(bool, secondFails);
    QFETCH(QStringList, expected);
    auto box = open("two");
    await(box->put(1, item("before")));
    fs_->failNth(Op::Write, 1, secondFails ? Mode::Persistent : Mode::Once);
    auto first = box->put(1, item("first"));
    auto second = box->put(1, item("second"));
    QCOMPARE(outcomeOf(first), QString("io"));
    QCOMPARE(outcomeOf(second), secondFails ? QString("io") : QString());
    QCOMPARE(contentOf(*box), expected);
    QCOMPARE(fileContent(box), expected);
  }

  // A batch that began before a compaction started but writes after it
  // fails: the frame it displaced must still be in the compacted file.
  void batchFailingAfterCompactionFallsBackOnKeptFrame() {
    auto box = open("keep");
    for (int i = 0; i < 4; ++i) await(box->put(1, item("k" + std::to_string(i))));
    await(box->put(2, item("other")));
    // Writes from now on: the pending put of key 3, the compaction file, the
    // failing put of key 1.
    fs_->failNth(Op::Write, 3, Mode::Once);
    auto pending = box->put(3, item("three"));
    auto compaction = box->compact();
    auto failing = box->put(1, item("lost"));
    QCOMPARE(outcomeOf(pending), QString());
    QCOMPARE(outcomeOf(compaction), QString());
    QCOMPARE(outcomeOf(failing), QString("io"));
    const QStringList expected{"1=k3", "2=other", "3=three"};
    QCOMPARE(contentOf(*box), expected);
    // A second compaction must find the restored frame where it now lies.
    await(box->put(2, item("other2")));
    await(box->compact());
    QCOMPARE(fileContent(box), (QStringList{"1=k3", "2=other2", "3=three"}));
  }

  // A compaction that fails at its write, sync or rename reports the error
  // and leaves the box file byte-identical; the next request compacts.
  void failedCompactionChangesNothing_data() {
    QTest::addColumn<Op>("failing");
    QTest::newRow("write") << Op::Write;
    QTest::newRow("sync") << Op::Sync;
    QTest::newRow("rename") << Op::Rename;
  }
  void failedCompactionChangesNothing() {
    QFETCH(Op, failing);
    auto box = open("comp");
    for (int i = 0; i < 6; ++i) await(box->put(i % 2, item("v" + std::to_string(i))));
    const QByteArray before = readFile(dir_->filePath("comp.vessa"));
    fs_->failNth(failing, 1, Mode::Once);
    auto compaction = box->compact();
    QCOMPARE(outcomeOf(compaction), QString("io"));
    QCOMPARE(readFile(dir_->filePath("comp.vessa")), before);
    QVERIFY(!QFile::exists(dir_->filePath("comp.vessac")));
    await(box->put(7, item("after")));
    await(box->compact());
    QVERIFY(readFile(dir_->filePath("comp.vessa")).size() < before.size());
    QCOMPARE(fileContent(box), (QStringList{"0=v4", "1=v5", "7=after"}));
  }

  // The compaction that a batch triggers fails: that batch reports the
  // error, although its own frames are stored.
  void compactionAfterBatchFailsReportsThroughBatch() {
    auto box = open("trigger");
    std::vector<std::pair<Key, std::shared_ptr<Item>>> all;
    for (int i = 0; i < 100; ++i) all.emplace_back(i, item("a"));
    await(box->putAll(all));
    for (int i = 0; i < 60; ++i) await(box->put(i, item("b")));
    fs_->failNth(Op::Rename, 1, Mode::Once);
    auto triggering = box->put(60, item("c"));
    QCOMPARE(outcomeOf(triggering), QString("io"));
    QCOMPARE(box->get(60)->name, std::string("c"));
    QCOMPARE(fileContent(box).at(60), QString("60=c"));
  }

  // A power cut drops whatever was not synced: every completed batch and
  // compaction must survive it.
  void powerCutKeepsEveryCompletedBatch() {
    auto box = open("power");
    for (int i = 0; i < 40; ++i) await(box->put(i % 7, item("a" + std::to_string(i))));
    await(box->compact());
    for (int i = 0; i < 5; ++i) await(box->put(10 + i, item("b" + std::to_string(i))));
    await(box->remove(3));
    const QStringList expected = contentOf(*box);
    fs_->simulateCrash();
    QCOMPARE(fileContent(box), expected);
  }

  // Random batches, deletions and compactions, many pending at once, with
  // random write, sync and rename failures: once everything has settled,
  // the key index holds exactly what the file holds.
  void randomFaultsKeepIndexEqualToFile_data() {
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 16; ++seed) QTest::addRow("seed %d", seed) << seed;
  }
  void randomFaultsKeepIndexEqualToFile() {
    QFETCH(int, seed);
    QRandomGenerator random(seed);
    auto box = open("random");
    int failures = 0;
    for (int round = 0; round < 25; ++round) {
      std::vector<QCoro::Task<void>> tasks;
      const int burst = 1 + random.bounded(6);
      for (int i = 0; i < burst; ++i) {
        if (random.bounded(4) == 0) {
          const Op op = std::array{Op::Write, Op::Sync, Op::Rename}[random.bounded(3)];
          fs_->failNth(op, 1 + random.bounded(3), Mode::Once);
        }
        const int choice = random.bounded(10);
        const int key = random.bounded(12);
        const std::string name = "r" + std::to_string(round) + "." + std::to_string(i);
        if (choice < 5) {
          tasks.push_back(box->put(key, item(name)));
        } else if (choice < 7) {
          tasks.push_back(box->putAll({{key, item(name)}, {(key + 5) % 12, item(name + "b")}}));
        } else if (choice < 9) {
          tasks.push_back(box->deleteAll({key, (key + 1) % 12}));
        } else {
          tasks.push_back(box->compact());
        }
      }
      for (auto& t : tasks) {
        if (!outcomeOf(t).isEmpty()) ++failures;
      }
      QCOMPARE(box->keystore().pendingTransactions(), size_t{0});
    }
    fs_->clearFaults();
    const QStringList memory = contentOf(*box);
    QCOMPARE(fileContent(box), memory);
    QVERIFY(failures > 0);
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runInEveryFileWorkMode<TestFaultsBox>(argc, argv, gMode);
}

#include "tst_faults_box.moc"
