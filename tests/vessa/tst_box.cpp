// Boxes through VessaImpl: opening, keys, batches, events, compaction,
// closing and reopening. The whole suite runs twice: with the file work on a
// worker thread and inline on the GUI thread.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "fault_file_system.h"
#include "keystore.h"
#include "storage_backend_vm.h"
#include "tst_box_support.h"
#include "vessa_impl.h"

using namespace vessa;
using namespace vessa::testing;

namespace {

// The tests drive a real engine on a temporary directory: await runs a task to its end,
// drainEvents lets queued events arrive, and the checks then compare memory, event logs and file
// bytes. This variable is the file-work mode that main hands to the runner. An engine takes the
// mode when it is constructed, so the tests build every engine with it instead of a fixed mode.
FileWorkMode gMode = FileWorkMode::Worker;

// A file that cannot be opened gives empty bytes, the same result as an empty file, so callers
// that compare contents need a file that exists.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Every call makes a new record, so two entries share one only when a test keeps the pointer and
// passes it twice.
std::shared_ptr<Item> item(const char* name, int q = 0) { return std::make_shared<Item>(name, q); }

// Sum of the lengths of the frames in the key index: the size of a freshly
// compacted file.
uint64_t liveBytes(BoxBase& box) {
  // Frames replaced or deleted since the last compaction are no longer in the index and are not
  // counted, so a file with obsolete frames is larger than this sum. The length is read without a
  // check: each indexed frame must have one.
  uint64_t sum = 0;
  for (const auto& node : box.keystore().frames()) sum += *node.value->length;
  return sum;
}

}  // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so no files,
// console lines or open boxes carry over from one row to the next.
class TestBox : public QObject {
  Q_OBJECT

 private:
  // Replaced in init; destroying the old object removes its directory with everything the previous
  // test wrote.
  std::unique_ptr<QTemporaryDir> dir_;
  // Shared by all engines of one test, so its operation counts go on across a reopen. Tests
  // therefore compare with a count taken earlier, not with zero.
  std::shared_ptr<FaultFileSystem> fs_;
  std::unique_ptr<VessaImpl> vessa_;
  // Lines from every engine that newVessa made in the current test; only init clears it.
  QStringList console_;

  QString file(const QString& name) const { return dir_->filePath(name); }

  // Acts as a program restart: the new engine knows nothing of earlier boxes and must read them
  // from disk. It is built before the old one is destroyed, so a box that will be opened again has
  // to be closed first, or its lock is still held.
  void newVessa() {
    vessa_ = std::make_unique<VessaImpl>(fs_, gMode, [this](const std::string& line) {
      console_ << QString::fromStdString(line);
    });
    // Opening a box decodes its frames, so the adapter must be there before the first openBox on a
    // file with Item records; undecodableFrameFailsOpening shows the error without it.
    vessa_->registerAdapter<Item>(std::make_shared<ItemAdapter>());
    vessa_->init(dir_->path().toStdString());
  }

  // Blocks until the box is ready. A failed opening is thrown out of await, so tests that expect
  // an error pass the task to vessaErrorOf instead.
  template <class E = Item>
  std::shared_ptr<Box<E>> open(const char* name) {
    return await(vessa_->openBox<E>(name));
  }

  // Closing comes before newVessa so that queued writes are in the file and the lock is free. The
  // returned box belongs to the new engine; callers must assign it over their old pointer, which
  // refers to a closed box.
  std::shared_ptr<Box<Item>> reopen(std::shared_ptr<Box<Item>> box) {
    const std::string name = box->name();
    await(box->close());
    newVessa();
    return open(name.c_str());
  }

  // The order is that of the keys, integers before text, not the order of insertion, so the
  // expected lists also check the sorting.
  static QStringList namesOf(Box<Item>& box) {
    QStringList out;
    for (const auto& v : box.values()) out << QString::fromStdString(v->name);
    return out;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Both the directory and the file system must exist before newVessa, which passes them to the
    // engine.
    fs_ = std::make_shared<FaultFileSystem>();
    console_.clear();
    newVessa();
  }
  void cleanup() {
    // The engine goes first, then whatever it left in the event queue runs while the directory
    // still exists; the next init replaces it.
    vessa_.reset();
    drainEvents();
  }

  // A name that cannot be a file name on every platform is refused before
  // the disk is touched: no directory entry, no open box.
  void refusedBoxNameCreatesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("path separator") << "../escape"
        << "The box name \"../escape\" cannot be used as a file name: it contains a path separator.";
    QTest::newRow("backslash") << "a\\b"
        << "The box name \"a\\b\" cannot be used as a file name: it contains a path separator.";
    // The message quotes the name in lower case, because names are folded before they are checked:
    // "Stock?" is reported as "stock?".
    QTest::newRow("forbidden character") << "Stock?"
        << "The box name \"stock?\" cannot be used as a file name: it contains the character \"?\".";
    QTest::newRow("control character") << "a\tb"
        << "The box name \"a\tb\" cannot be used as a file name: it contains a control character.";
    QTest::newRow("device name in capitals") << "NUL"
        << "The box name \"nul\" cannot be used as a file name: \"NUL\" is a reserved device name.";
    // The part before the dot decides: "Com3.data" is refused for "COM3". The box name is quoted
    // in lower case, the device name in capitals.
    QTest::newRow("device name with an extension") << "Com3.data"
        << "The box name \"com3.data\" cannot be used as a file name: \"COM3\" is a reserved device name.";
  }
  void refusedBoxNameCreatesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, error);
    const std::string boxName = name.toStdString();
    QCOMPARE(vessaErrorOf(vessa_->openBox<Item>(boxName)), error);
    QVERIFY(!vessa_->isBoxOpen(boxName));
    // Hidden entries are listed too, so a leftover lock or temporary file would also show up here.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Had "../escape" been used as a path, its files would be one level up, where the listing
    // above does not look.
    QCOMPARE(QDir(dir_->path() + "/..").entryList({"escape*"}), QStringList());
  }

  // Concurrent openings of one name, in any case, give one box.
  void concurrentOpeningsShareOneBox() {
    auto t1 = vessa_->openBox<Item>("Articles");
    // Requested before the first task is awaited, so the second call has to join the opening
    // already under way rather than take the lock again.
    auto t2 = vessa_->openBox<Item>("articles");
    auto b1 = await(t1);
    auto b2 = await(t2);
    QVERIFY(b1);
    QCOMPARE(b1.get(), b2.get());
    QCOMPARE(QString::fromStdString(b1->name()), QString("articles"));
    QVERIFY(vessa_->isBoxOpen("ARTICLES"));
    QCOMPARE(vessa_->box<Item>("ArTiClEs").get(), b1.get());
    QVERIFY(QFile::exists(file("articles.vessa")));
    QVERIFY(QFile::exists(file("articles.lock")));
    // A call after the opening has finished must give the same object as the calls made during it.
    auto b3 = open("articles");
    QCOMPARE(b3.get(), b1.get());
  }

  void lookupErrors_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("box of a name never opened")
        << "box missing" << "Box not found. Did you forget to call Vessa.openBox()?";
    QTest::newRow("box with another value type")
        << "box value" << "The box \"things\" is already open and of type Box<Item>.";
    QTest::newRow("openBox with another value type")
        << "openBox value" << "The box \"things\" is already open and of type Box<Item>.";
    QTest::newRow("concurrent openBox with another value type")
        << "concurrent value" << "The box \"things\" is already open and of type Box<Item>.";
  }
  void lookupErrors() {
    QFETCH(QString, call);
    QFETCH(QString, message);
    QString got;
    if (call == "concurrent value") {
      auto first = vessa_->openBox<Item>("Things");
      // The type is checked although the first opening has not been awaited yet. Only the second
      // caller gets the error; the await on the first would throw if it failed as well.
      auto second = vessa_->openBox<Value>("things");
      await(first);
      got = vessaErrorOf(std::move(second));
    } else {
      open("things");
      if (call == "box missing") got = vessaErrorOfCall([&] { vessa_->box<Item>("missing"); });
      if (call == "box value") got = vessaErrorOfCall([&] { vessa_->box<Value>("THINGS"); });
      if (call == "openBox value") got = vessaErrorOf(vessa_->openBox<Value>("things"));
    }
    QCOMPARE(got, message);
  }

  void openBeforeInitFails() {
    // This engine gets no init call and so has no directory for its boxes.
    VessaImpl fresh(fs_, gMode);
    QCOMPARE(vessaErrorOf(fresh.openBox<Item>("x")),
             QString("You need to initialize Vessa or provide a path to store the box."));
  }

  void homeDirectoryIsCreatedWithParents() {
    VessaImpl nested(fs_, gMode);
    // None of the three directories exists yet, and the trailing slash must not upset the path:
    // the file is expected at deep/er/home/b.vessa.
    nested.init(file("deep/er/home/").toStdString());
    auto box = await(nested.openBox<Value>("b"));
    QVERIFY(QFile::exists(file("deep/er/home/b.vessa")));
    await(box->close());
    QVERIFY(!QFile::exists(file("deep/er/home/b.lock")));
  }

  void addGivesIncreasingKeys() {
    auto box = open("numbers");
    QCOMPARE(await(box->add(item("a"))), int64_t{0});
    QCOMPARE(await(box->add(item("b"))), int64_t{1});
    // An explicit integer key moves the counter: after 0 and 1, putting 10 makes the next added
    // key 11.
    await(box->put(10, item("ten")));
    QCOMPARE(await(box->add(item("c"))), int64_t{11});
    // A text key leaves the counter alone, so the next added key is 12.
    await(box->put("text", item("t")));
    QCOMPARE(await(box->add(item("d"))), int64_t{12});
    // The new engine has to find the highest integer key in the file: 12 is there, so add gives
    // 13.
    box = reopen(box);
    QCOMPARE(await(box->add(item("e"))), int64_t{13});
    QCOMPARE(namesOf(*box), (QStringList{"a", "b", "ten", "c", "d", "e", "t"}));
  }

  void keysIterateIntegersFirst() {
    auto box = open<Value>("mixed");
    for (Key k : {Key(10), Key(2), Key("b"), Key("a"), Key(7)}) {
      await(box->put(k, std::make_shared<Value>(k.toString())));
    }
    QStringList order;
    for (const Key& k : box->keys()) order << QString::fromStdString(k.toString());
    QCOMPARE(order, (QStringList{"2", "7", "10", "a", "b"}));
    // getAt counts positions in key order, from zero: 2, 7, 10, "a", so position 3 is "a" and not
    // the fourth value put.
    QCOMPARE(box->getAt(3)->asString(), std::string("a"));
    // With five entries the last position is 4, so 5 is out of range and throws. A missing key is
    // no error: get returns a null pointer.
    QVERIFY_THROWS_EXCEPTION(RangeError, box->getAt(5));
    QVERIFY(!box->get(99));
  }

  // Deleting an absent key writes nothing and sends no event; putting an
  // equal value again appends a frame, counts one deleted entry and sends
  // an event.
  void deleteAbsentAndPutAgain() {
    auto box = open("d");
    EventLog events(box->watch());
    auto record = item("x");
    await(box->put(1, record));
    // The event of the first put must arrive before the log is cleared below, or it would be
    // counted with the later steps.
    drainEvents();
    // The file holds exactly one frame now, so this is the length of one frame. The second put of
    // the same record must double it.
    const qint64 size = QFileInfo(file("d.vessa")).size();
    events.texts.clear();

    await(box->remove(2));
    drainEvents();
    QCOMPARE(QFileInfo(file("d.vessa")).size(), size);
    QCOMPARE(events.texts, QStringList{});
    QCOMPARE(box->keystore().deletedEntries(), size_t{0});

    await(box->put(1, record));
    drainEvents();
    QCOMPARE(QFileInfo(file("d.vessa")).size(), 2 * size);
    QCOMPARE(box->keystore().deletedEntries(), size_t{1});
    QCOMPARE(events.texts, QStringList{"1=x"});

    // Key 1 is listed twice but is gone after the first removal, and 3 never existed, so the whole
    // call adds a single event, "1=null".
    await(box->deleteAll({1, 1, 3}));
    drainEvents();
    QCOMPARE(events.texts, (QStringList{"1=x", "1=null"}));
    QVERIFY(box->isEmpty());
  }

  // Reads see a write at once; its events arrive only once the caller is
  // back in the event loop.
  void eventsAfterReturnToEventLoop() {
    auto box = open("ev");
    EventLog events(box->watch());
    int changed = 0;
    connect(box->listenable(), &BoxListenable::changed, this, [&] { ++changed; });
    // The task is not awaited yet: the checks that follow show that the key index changes inside
    // the call itself, while listeners still have to wait.
    auto write = box->putAll({{1, item("one")}, {2, item("two")}});
    QCOMPARE(box->length(), size_t{2});
    QCOMPARE(QString::fromStdString(box->get(2)->name), QString("two"));
    QCOMPARE(events.texts, QStringList{});
    QCOMPARE(changed, 0);
    await(write);
    drainEvents();
    QCOMPARE(events.texts, (QStringList{"1=one", "2=two"}));
    // The signal comes once per changed entry, not once per batch.
    QCOMPARE(changed, 2);
  }

  // A listener sees only the changes made after it subscribed, even when
  // earlier events are still waiting for the event loop.
  void lateListenerSeesOnlyLaterEvents_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("early");
    QTest::addColumn<QStringList>("late");
    QTest::newRow("after a put, before the event loop")
        << "after put" << QStringList{"1=a", "2=b"} << QStringList{"2=b"};
    QTest::newRow("after a batch, before the event loop")
        << "after batch" << QStringList{"1=a", "3=c", "2=b"} << QStringList{"2=b"};
    QTest::newRow("while an event is delivered")
        << "during delivery" << QStringList{"1=a", "3=c", "2=b"} << QStringList{"2=b"};
  }
  void lateListenerSeesOnlyLaterEvents() {
    QFETCH(QString, when);
    QFETCH(QStringList, early);
    QFETCH(QStringList, late);
    auto box = open("late");
    std::unique_ptr<EventLog> lateLog;
    // An ended subscription and the one that subscribes during a delivery
    // come before the early listener: neither may make it miss an event.
    BoxWatcher* ended = box->watch();
    if (when == "during delivery") {
      connect(box->watch(), &BoxWatcher::event, this, [&](const BoxEvent&) {
        // The handler runs for every event, so the guard keeps the first subscription. It is made
        // while "1=a" is delivered; "3=c" from the same batch is still waiting and must not reach
        // it, while "2=b", put later, must.
        if (!lateLog) lateLog = std::make_unique<EventLog>(box->watch());
      });
    }
    EventLog earlyLog(box->watch());
    delete ended;
    QCoro::Task<void> first;
    if (when == "after put") {
      first = box->put(1, item("a"));
      // The put has returned but its event is still queued, so this listener is already there when
      // "1=a" is delivered and must still not get it.
      lateLog = std::make_unique<EventLog>(box->watch());
    } else {
      first = box->putAll({{1, item("a")}, {3, item("c")}});
      if (when == "after batch") lateLog = std::make_unique<EventLog>(box->watch());
    }
    await(first);
    drainEvents();
    QVERIFY(lateLog);
    QCOMPARE(lateLog->texts, QStringList{});
    await(box->put(2, item("b")));
    drainEvents();
    QCOMPARE(earlyLog.texts, early);
    QCOMPARE(lateLog->texts, late);
  }

  // Events of a large batch come in batch order; a listener that writes
  // while they are delivered sees its own events after the rest of them.
  void listenerWritingDuringDeliveryComesAfter() {
    auto box = open("nested");
    QStringList seen;
    std::vector<QCoro::Task<void>> writes;
    connect(box->watch(), &BoxWatcher::event, this, [&](const BoxEvent& e) {
      seen << QString::fromStdString(e.key.toString());
      // Event 1 comes with 498 events of the batch still to follow. The task is kept and awaited
      // after the delivery, since waiting inside the handler would run the event loop from within
      // it.
      if (e.key == vessa::Key(1)) writes.push_back(box->put(100, item("from listener")));
    });
    std::vector<std::pair<vessa::Key, std::shared_ptr<Item>>> entries;
    for (int k = 0; k < 500; ++k) entries.emplace_back(k, item("n"));
    await(box->putAll(std::move(entries)));
    drainEvents();
    for (auto& w : writes) await(std::move(w));
    drainEvents();
    QStringList expected;
    for (int k = 0; k < 500; ++k) expected << QString::number(k);
    // Key 100 appears twice: once in its place in the batch and once more at the end, for the
    // overwrite by the listener.
    expected << "100";
    QCOMPARE(seen, expected);
  }

  // A value the format cannot store is refused before the key index changes:
  // reads never see it, no event is sent, nothing reaches the file, and a
  // record in the refused batch stays unbound.
  void refusedValueChangesNothing_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<QString>("error");
    const QString bigInt = "Big integers must have at most 255 characters, got 300.";
    const QString utf8 = "Cannot write text that is not valid UTF-8.";
    const QString depth = "Cannot write values nested deeper than 256 levels.";
    for (bool inBatch : {false, true}) {
      const char* where = inBatch ? "after a good entry of its batch" : "alone";
      QTest::addRow("big integer of 300 digits, %s", where) << "big" << inBatch << bigInt;
      QTest::addRow("invalid UTF-8 text, %s", where) << "utf8" << inBatch << utf8;
      QTest::addRow("invalid UTF-8 map key, %s", where) << "map key" << inBatch << utf8;
      QTest::addRow("nested too deep, %s", where) << "deep" << inBatch << depth;
      QTest::addRow("record with an invalid name, %s", where) << "record" << inBatch << utf8;
    }
  }
  void refusedValueChangesNothing() {
    QFETCH(QString, value);
    QFETCH(bool, inBatch);
    QFETCH(QString, error);
    auto box = open<Value>("refuse");
    await(box->putAll({{1, std::make_shared<Value>("one")}, {2, std::make_shared<Value>("two")}}));
    drainEvents();
    const QByteArray fileBefore = readFile(file("refuse.vessa"));
    EventLog events(box->watch());

    // The last byte starts a two-byte UTF-8 sequence that never continues, so the text is invalid.
    auto record = std::make_shared<Item>("bad \xC3", 1);
    Value bad;
    if (value == "big") bad = Value(BigInt{std::string(300, '9')});
    if (value == "utf8") bad = Value("bad \xFF");
    // The first pair is fine and the second key is an overlong encoding, which UTF-8 forbids. The
    // check must therefore reach map keys, and go past the first one.
    if (value == "map key")
      bad = Value(ValueMap{{Value("ok"), Value(1)}, {Value("\xC0\x80"), Value(2)}});
    if (value == "deep") {
      bad = Value(1);
      // 300 lists around the number 1, well over the limit of 256 levels.
      for (int i = 0; i < 300; ++i) bad = Value(ValueList{bad});
    }
    if (value == "record") bad = Value(record);
    std::vector<std::pair<Key, std::shared_ptr<Value>>> entries;
    // The good entry comes first, so an engine that stored entries one by one would already have
    // added key 3 when it met the bad one. The bad entry uses key 1, which exists, so a wrongly
    // stored value would hide "one".
    if (inBatch) entries.emplace_back(3, std::make_shared<Value>("three"));
    entries.emplace_back(1, std::make_shared<Value>(bad));
    auto write = box->putAll(std::move(entries));

    // Refused before anything changed, not undone afterwards.
    QCOMPARE(box->get(1)->asString(), std::string("one"));
    QVERIFY(!box->get(3));
    QCOMPARE(box->keystore().pendingTransactions(), size_t{0});
    QCOMPARE(vessaErrorOf(std::move(write)), error);
    drainEvents();
    QCOMPARE(events.texts, QStringList{});
    QCOMPARE(box->length(), size_t{2});
    QCOMPARE(box->keystore().deletedEntries(), size_t{0});
    QCOMPARE(readFile(file("refuse.vessa")), fileBefore);
    // This matters in the "record" rows, where the refused value contains this record; a bound one
    // would point to a box that never stored it.
    QVERIFY(!record->box());
    // The box goes on as before.
    await(box->put(4, std::make_shared<Value>("four")));
    drainEvents();
    QCOMPARE(events.texts, QStringList{"4=four"});
  }

  void closedBoxRefusesOperations_data() {
    QTest::addColumn<QString>("operation");
    for (const char* op : {"get", "getAt", "put", "add", "putAll", "remove", "deleteAll", "length",
                           "isEmpty", "values", "keys", "watch", "compact"}) {
      QTest::newRow(op) << QString(op);
    }
  }
  void closedBoxRefusesOperations() {
    QFETCH(QString, operation);
    auto box = open("closing");
    await(box->put(1, item("a")));
    await(box->close());
    QVERIFY(!box->isOpen());
    // The name is free and the lock file gone as soon as close has completed, before the old
    // pointer is released.
    QVERIFY(!vessa_->isBoxOpen("closing"));
    QVERIFY(!QFile::exists(file("closing.lock")));
    const QString closed = "Box has already been closed.";
    QString got;
    // Calls that answer directly throw the error themselves; those that return a task, from "put"
    // on, deliver it through the task. Each group needs its own helper.
    if (operation == "get") got = vessaErrorOfCall([&] { box->get(1); });
    if (operation == "getAt") got = vessaErrorOfCall([&] { box->getAt(0); });
    if (operation == "length") got = vessaErrorOfCall([&] { box->length(); });
    if (operation == "isEmpty") got = vessaErrorOfCall([&] { box->isEmpty(); });
    if (operation == "values") got = vessaErrorOfCall([&] { box->values(); });
    if (operation == "keys") got = vessaErrorOfCall([&] { box->keys(); });
    if (operation == "watch") got = vessaErrorOfCall([&] { box->watch(); });
    if (operation == "put") got = vessaErrorOf(box->put(2, item("b")));
    if (operation == "add") got = vessaErrorOf(box->add(item("b")));
    if (operation == "putAll") got = vessaErrorOf(box->putAll({{2, item("b")}}));
    if (operation == "remove") got = vessaErrorOf(box->remove(1));
    if (operation == "deleteAll") got = vessaErrorOf(box->deleteAll({1}));
    if (operation == "compact") got = vessaErrorOf(box->compact());
    QCOMPARE(got, closed);
    // Closing again does nothing; name and listenable still answer.
    await(box->close());
    QCOMPARE(QString::fromStdString(box->name()), QString("closing"));
    QVERIFY(box->listenable());
    // The name opens again as a new box from the file.
    auto again = open("closing");
    // The old box is still held here, so its address cannot have been reused and different
    // pointers prove different objects.
    QVERIFY(again.get() != box.get());
    QCOMPARE(again->get(1)->name, std::string("a"));
  }

  void closeSendsClosedAfterLastEvent() {
    auto box = open("c");
    QStringList seen;
    // The event and the closing are watched through two separate watchers, so the order is checked
    // across subscribers and not just within one.
    connect(box->watch(), &BoxWatcher::event, this, [&](const BoxEvent& e) {
      seen << QString::fromStdString(e.key.toString());
    });
    connect(box->watch(), &BoxWatcher::closed, this, [&] { seen << "closed"; });
    auto write = box->put(5, item("five"));
    // Requested while the write is not yet awaited: close has to let the queued write finish
    // first.
    auto closing = box->close();
    await(write);
    await(closing);
    drainEvents();
    QCOMPARE(seen, (QStringList{"5", "closed"}));
    // The write queued before close reached the file.
    auto again = open("c");
    QCOMPARE(again->get(5)->name, std::string("five"));
  }

  // Opening a name again while its previous box is still closing waits for
  // the files to be released instead of finding the lock taken.
  void reopenWhilePreviousBoxStillCloses() {
    auto box = open("again");
    auto write = box->put(1, item("pending"));
    auto closing = box->close();
    // The name counts as closed as soon as close is called, although its files may still be in
    // use.
    QVERIFY(!vessa_->isBoxOpen("again"));
    // This waits with the earlier write and close not yet awaited. Finding "pending" shows that
    // the new box read the file only after the write had landed.
    auto reopened = open("again");
    QVERIFY(reopened.get() != box.get());
    QCOMPARE(reopened->get(1)->name, std::string("pending"));
    await(write);
    await(closing);
  }

  // 400 entries: the batch that brings the deleted entries to 61 compacts
  // (61/400 > 0.15), 60 does not.
  void compactionThreshold_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("compacted");
    QTest::newRow("400 entries, 60 replaced") << 400 << 60 << 0 << false;
    QTest::newRow("400 entries, 61 replaced") << 400 << 61 << 0 << true;
    // Two conditions must hold: more than 60 deleted entries and a share above 0.15. Here the
    // share is far above the limit, but 60 is not enough; one more entry, with the box empty at
    // the end, is.
    QTest::newRow("60 entries, all deleted") << 60 << 0 << 60 << false;
    QTest::newRow("61 entries, all deleted") << 61 << 0 << 61 << true;
    // Here the count is well above 60, but 150/1000 is exactly 0.15 and the limit must be
    // exceeded; 151/1000 = 0.151 does it.
    QTest::newRow("1000 entries, 150 replaced") << 1000 << 150 << 0 << false;
    QTest::newRow("1000 entries, 151 replaced") << 1000 << 151 << 0 << true;
  }
  void compactionThreshold() {
    QFETCH(int, entries);
    QFETCH(int, replaced);
    QFETCH(int, deleted);
    QFETCH(bool, compacted);
    auto box = open("threshold");
    std::vector<std::pair<Key, std::shared_ptr<Item>>> all;
    for (int i = 0; i < entries; ++i) all.emplace_back(i, item("v", i));
    await(box->putAll(all));
    // Single puts raise the count one at a time, so the limit is crossed by the last one. That
    // leaves the count at 0 when the loop ends; a further put would raise it again.
    for (int i = 0; i < replaced; ++i) await(box->put(i, item("w", i)));
    for (int i = 0; i < deleted; ++i) await(box->remove(i));
    const qint64 size = QFileInfo(file("threshold.vessa")).size();
    QCOMPARE(box->keystore().deletedEntries() == 0, compacted);
    // Without compaction the file still contains the obsolete frames and is larger than the live
    // ones, so both checks must turn out the same way.
    QCOMPARE(size == qint64(liveBytes(*box)), compacted);
  }

  // After compaction offsets start at 0 without gaps, and reopening gives
  // the same content.
  void reopenAfterCompactionGivesSameContent() {
    auto box = open("k");
    for (int round = 0; round < 5; ++round) {
      for (int i = 0; i < 30; ++i) await(box->put(i, item(("r" + std::to_string(round)).c_str(), i)));
      // The removed key is written again in the next round. Only the last one, key 12, stays away,
      // which leaves 29 of the 30 entries.
      await(box->remove(round * 3));
    }
    const QStringList before = namesOf(*box);
    await(box->compact());
    QCOMPARE(box->keystore().deletedEntries(), size_t{0});
    int64_t expected = 0;
    std::vector<std::pair<int64_t, uint32_t>> placed;
    for (const auto& node : box->keystore().frames()) placed.emplace_back(node.value->offset, *node.value->length);
    // The index runs in key order, which need not be the order in the file, so the frames are
    // sorted by offset before they are checked for gaps.
    std::sort(placed.begin(), placed.end());
    for (const auto& [offset, length] : placed) {
      QCOMPARE(offset, expected);
      expected += length;
    }
    // The end of the last frame is the end of the file: nothing obsolete is left behind it.
    QCOMPARE(QFileInfo(file("k.vessa")).size(), expected);
    box = reopen(box);
    QCOMPARE(namesOf(*box), before);
    QCOMPARE(box->length(), size_t{29});
  }

  void compactWithNothingObsoleteDoesNothing() {
    auto box = open("n");
    await(box->put(1, item("a")));
    // A compaction that runs renames its new file over the box file, so an unchanged count shows
    // that none took place.
    const int renames = fs_->count(FaultFileSystem::Operation::Rename);
    await(box->compact());
    QCOMPARE(fs_->count(FaultFileSystem::Operation::Rename), renames);
  }

  void twoCompactionRequestsRunOne() {
    auto box = open("twice");
    // Five puts to one key leave four obsolete frames: enough to give compact something to do, too
    // few to start a compaction by themselves.
    for (int i = 0; i < 5; ++i) await(box->put(1, item("a", i)));
    const int renames = fs_->count(FaultFileSystem::Operation::Rename);
    auto first = box->compact();
    auto second = box->compact();
    await(first);
    await(second);
    QCOMPARE(fs_->count(FaultFileSystem::Operation::Rename), renames + 1);
  }

  // Writes requested while a compaction runs land in the compacted file,
  // after it.
  void writeDuringCompactionLandsInCompactedFile() {
    auto box = open("during");
    for (int i = 0; i < 10; ++i) await(box->put(i % 3, item("old", i)));
    // Taken before the compaction is requested, so it includes the old frame of key 1. That frame
    // is still copied, because the overwrite is queued behind the compaction.
    const qint64 compactedSize = qint64(liveBytes(*box));
    auto compaction = box->compact();
    auto write = box->put(7, item("new"));
    auto overwrite = box->put(1, item("newer"));
    await(compaction);
    await(write);
    await(overwrite);
    const auto* seven = box->keystore().get(7);
    const auto* one = box->keystore().get(1);
    // The first write starts where the compacted data ends and the overwrite follows it directly,
    // in the order of the requests.
    QCOMPARE(seven->offset, compactedSize);
    QCOMPARE(one->offset, compactedSize + *seven->length);
    QCOMPARE(QFileInfo(file("during.vessa")).size(), compactedSize + *seven->length + *one->length);
    box = reopen(box);
    QCOMPARE(namesOf(*box), (QStringList{"old", "newer", "old", "new"}));
  }

  // A file left by an interrupted compaction: the compaction file alone
  // becomes the box file.
  void onlyCompactionFileIsRestored() {
    {
      auto box = open("lost");
      await(box->putAll({{1, item("a")}, {2, item("b")}}));
      await(box->close());
    }
    // Closing first put everything in the file and released it; the rename then leaves the state
    // of a crash between removing the old file and naming the new one.
    QVERIFY(QFile::rename(file("lost.vessa"), file("lost.vessac")));
    auto box = open("lost");
    QCOMPARE(namesOf(*box), (QStringList{"a", "b"}));
    QVERIFY(console_.contains("Restoring compacted file."));
    QVERIFY(!QFile::exists(file("lost.vessac")));
  }

  // The engine's console lines reach the sink on the engine's own thread,
  // whichever thread did the file work that wrote them, and before the
  // operation that wrote them completes.
  void consoleLinesArriveOnTheEngineThread_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("line");
    QTest::newRow("compaction file left alone") << "only compaction file"
                                                << "Restoring compacted file.";
    QTest::newRow("cut last frame") << "cut tail"
                                    << "Recovering corrupted box.";
  }
  void consoleLinesArriveOnTheEngineThread() {
    QFETCH(QString, damage);
    QFETCH(QString, line);
    {
      auto box = open("talk");
      await(box->putAll({{1, item("a")}, {2, item("b")}}));
      await(box->close());
    }
    if (damage == "only compaction file")
      QVERIFY(QFile::rename(file("talk.vessa"), file("talk.vessac")));
    if (damage == "cut tail") {
      QFile f(file("talk.vessa"));
      // Two bytes less make the last frame incomplete while the first stays whole.
      QVERIFY(f.resize(f.size() - 2));
    }
    QStringList lines;
    QList<QThread*> threads;
    // A separate engine is used so that its sink can note the thread of each call. It can take the
    // lock because the box was closed above.
    VessaImpl engine(fs_, gMode, [&](const std::string& text) {
      lines << QString::fromStdString(text);
      threads << QThread::currentThread();
    });
    engine.registerAdapter<Item>(std::make_shared<ItemAdapter>());
    engine.init(dir_->path().toStdString());
    auto box = await(engine.openBox<Item>("talk"));
    // The lines are checked right after the await, with no drainEvents between, so a line still
    // waiting in the event queue would be missed.
    QVERIFY2(lines.contains(line), qPrintable(lines.join(" | ")));
    for (QThread* thread : threads) QCOMPARE(thread, QThread::currentThread());
    await(box->close());
  }

  // A crash cut the last frame: the box opens with the frames before it,
  // keeps the cut bytes in a side file, and the next write lands right after
  // the last good frame.
  void cutLastFrameIsRecoveredWithSideFile() {
    auto box = open("cut");
    await(box->put(1, item("one")));
    await(box->put(2, item("two")));
    // The size after two frames is also the offset at which the third begins, and so the length
    // expected after recovery.
    const qint64 good = QFileInfo(file("cut.vessa")).size();
    await(box->put(3, item("three")));
    await(box->close());
    const QByteArray whole = readFile(file("cut.vessa"));
    {
      // The inner block closes the file before the box is opened again.
      QFile f(file("cut.vessa"));
      QVERIFY(f.resize(whole.size() - 3));
    }
    box = open("cut");
    QVERIFY(console_.contains("Recovering corrupted box."));
    QCOMPARE(namesOf(*box), (QStringList{"one", "two"}));
    QCOMPARE(QFileInfo(file("cut.vessa")).size(), good);
    const QStringList sides = QDir(dir_->path()).entryList({"cut.vessa.corrupt-*"});
    QCOMPARE(sides.size(), 1);
    // The side file holds what was left of the third frame: from the end of the good data to the
    // cut, three bytes short of the whole.
    QCOMPARE(readFile(file(sides[0])), whole.mid(good, whole.size() - 3 - good));
    await(box->put(4, item("four")));
    QCOMPARE(box->keystore().get(4)->offset, good);
    box = reopen(box);
    QCOMPARE(namesOf(*box), (QStringList{"one", "two", "four"}));
  }

  // A frame with a right checksum whose value cannot be decoded makes the
  // opening fail; the file stays as it was, the lock is released, and the
  // name can be opened again later.
  void undecodableFrameFailsOpening() {
    {
      auto box = open("typed");
      await(box->put(1, item("a")));
      await(box->close());
    }
    const QByteArray before = readFile(file("typed.vessa"));
    // This engine has no adapter for Item, so the frame is intact but its type is unknown. Unlike
    // a cut frame, it must not be cut off or moved to a side file, since the right adapter can
    // still read it.
    VessaImpl bare(fs_, gMode, [](const std::string&) {});
    bare.init(dir_->path().toStdString());
    QCOMPARE(vessaErrorOf(bare.openBox<Value>("typed")),
             QString("Cannot read, unknown typeId: 33. Did you forget to register an adapter?"));
    QCOMPARE(readFile(file("typed.vessa")), before);
    QVERIFY(!QFile::exists(file("typed.lock")));
    QVERIFY(!bare.isBoxOpen("typed"));
    QCOMPARE(vessaErrorOfCall([&] { bare.box<Value>("typed"); }),
             QString("Box not found. Did you forget to call Vessa.openBox()?"));
    // The fixture's engine does have the adapter; it can open the box only if the failed attempt
    // released the lock and left the bytes alone.
    auto box = open("typed");
    QCOMPARE(box->get(1)->name, std::string("a"));
  }

  // A second opener in this process is refused like another process, and
  // the holder keeps its lock file.
  void secondHolderIsRefused() {
    auto box = open("held");
    VessaImpl other(fs_, gMode, [](const std::string&) {});
    other.registerAdapter<Item>(std::make_shared<ItemAdapter>());
    other.init(dir_->path().toStdString());
    QCOMPARE(vessaErrorOf(other.openBox<Item>("held")),
             QString("Box \"held\" is already open in another process."));
    QVERIFY(QFile::exists(file("held.lock")));
    await(box->put(1, item("still works")));
    await(box->close());
    // The engine that was refused tries again with the same name, so its failure must not have
    // left a half-open box registered.
    auto mine = await(other.openBox<Item>("held"));
    QCOMPARE(mine->get(1)->name, std::string("still works"));
  }

  void untypedBoxKeepsValueKinds() {
    auto box = open<Value>("plain");
    await(box->put("n", std::make_shared<Value>()));
    await(box->put("i", std::make_shared<Value>(int64_t{42})));
    await(box->put("l", std::make_shared<Value>(std::vector<int64_t>{1, 2})));
    await(box->close());
    newVessa();
    box = open<Value>("plain");
    // A stored null is an entry: get returns a pointer to a null value. For a key that is absent
    // the pointer itself is null, as the last check shows.
    QVERIFY(box->get("n") && box->get("n")->isNull());
    QCOMPARE(box->get("i")->asInt(), int64_t{42});
    // The list of integers must come back as its own kind and not as a general list of values.
    QCOMPARE(box->get("l")->kind(), Value::Kind::IntList);
    QVERIFY(!box->get("absent"));
  }
};

// Written out instead of using a QTEST macro because the class has to run once per mode. The
// application object must exist before the first test, since awaiting and event delivery need it,
// and the runner's result becomes the exit code.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runInEveryFileWorkMode<TestBox>(argc, argv, gMode);
}

#include "tst_box.moc"
