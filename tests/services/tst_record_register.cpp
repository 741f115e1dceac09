// The registers' contract, one table for every implementation: reads in key
// order, by key and by position, writes and batches, the announced changes,
// and a write the storage refuses. Each implementation brings a harness (an
// article register over fresh storage that can be made to fail) and a row in
// implementations(); every test runs once per row.

#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

#include "article.h"
#include "await_task.h"
#include "stored_kinds.h"
#include "team_schema.h"
#include "team_storage.h"
#include "team_tables.h"
#include "team_test_support.h"
#include "vessa/fault_file_system.h"
#include "record_register.h"
#include "register_adapters.h"
#include "user_message.h"
#include "vessa/vessa_impl.h"
#include "vessa_register.h"

using test_support::await;
using test_support::drainEvents;

namespace {

// One implementation under test: an open article register (articles take
// both integer and text keys) over storage of its own.
class RegisterHarness {
 public:
  virtual ~RegisterHarness() = default;
  // The reference stays valid for the harness's whole life: tests and Listener hold on to it while
  // storedContent() may reopen the storage behind it.
  virtual RecordRegister<Article>& articles() = 0;
  // The storage refuses its next write, once.
  virtual void failNextWrite() = 0;
  // "key=code" of every record the storage holds, in key order, read back
  // from the storage itself.
  virtual QStringList storedContent() = 0;
  // A register of this implementation that no storage has opened.
  virtual std::unique_ptr<RecordRegister<Article>> unopened() = 0;
  // The storage behind articles() closes, as for a restore.
  virtual void closeStorage() = 0;
};

// Runs the register on an embedded box kept in a temporary directory, with a file system that can
// fail on demand. The engine and box can be replaced during a test, while the directory, the file
// system and the register object stay the same.
class VessaHarness final : public RegisterHarness {
 public:
  VessaHarness() : fs_(std::make_shared<vessa::FaultFileSystem>()) {
    open();
  }
  ~VessaHarness() override {
    // Runs in the destructor body, while the engine and file system members still exist. The check
    // skips a box that closeStorage() has already closed.
    if (box_ && box_->isOpen()) await(box_->close());
  }

  RecordRegister<Article>& articles() override { return *register_; }

  void failNextWrite() override {
    // Counts from this call, so 1 means the very next write. Call it directly before the write
    // under test, since storedContent() clears planted faults.
    fs_->failNth(vessa::FaultFileSystem::Operation::Write, 1);
  }

  QStringList storedContent() override {
    // Drops any fault still planted, so that closing and reopening the box cannot trip over it.
    fs_->clearFaults();
    // Closes the box and opens it again with a new engine on the same directory, so the result
    // comes from the files and not from records still in memory. After closeStorage() this closes
    // the box a second time before reopening it, so the register is open again afterwards.
    await(box_->close());
    open();
    QStringList out;
    for (const auto& key : register_->keys()) {
      const auto article = register_->get(key);
      out << keyText(key) + QLatin1Char('=') + (article ? article->codeArticle : QString());
    }
    return out;
  }

  std::unique_ptr<RecordRegister<Article>> unopened() override {
    return std::make_unique<VessaRegister<Article>>();
  }

  void closeStorage() override { await(box_->close()); }

  // Static so that the free keyText() can share it. Integer 1 and text "1" give the same string,
  // so a test should not use both in one register.
  static QString keyText(const RecordKey& key) {
    return key.isNumber() ? QString::number(key.number()) : key.text();
  }

 private:
  // Used for the first opening and for each reopening. The old engine is replaced here, so a
  // caller that reopens must have closed the box first.
  void open() {
    engine_ = std::make_unique<vessa::VessaImpl>(fs_);
    // Done for each new engine, and before openBox() has to read stored articles.
    registerRecordAdapters(*engine_);
    engine_->init(dir_.path().toStdString());
    box_ = await(engine_->openBox<Article>("articles"));
    // A reopening binds the existing register to the new box instead of creating another, which
    // keeps references from articles() and listeners' signal connections alive.
    if (register_)
      register_->bind(box_);
    else
      register_ = std::make_unique<VessaRegister<Article>>(box_);
  }

  // Declared first and therefore destroyed last: the directory outlives the register, box and
  // engine that use files in it.
  QTemporaryDir dir_;
  std::shared_ptr<vessa::FaultFileSystem> fs_;
  std::unique_ptr<vessa::VessaImpl> engine_;
  std::shared_ptr<vessa::Box<Article>> box_;
  std::unique_ptr<VessaRegister<Article>> register_;
};

// The articles register of the team storage, on a database of its own on
// the test server. A trigger planted on the table fails the next write once.
class PgHarness final : public RegisterHarness {
 public:
  // storage_ takes its settings from database_, so the order in which the members are declared
  // matters here, and again in reverse on destruction.
  explicit PgHarness(const PgConnectionSettings& server)
      : database_(server), storage_(database_.settings()) {
    // Must come before the trigger is created, because CREATE TRIGGER needs the articles table and
    // the harness does not create that table itself.
    await(storage_.open());
    // A second connection, separate from the storage's own. It plants failures and reads rows
    // without passing through the register, and it still works once the storage is closed.
    admin_ = await(PgConnection::open(database_.settings()));
    // The sequence decides which statement fails. Starting at 1000000 keeps nextval() away from 1,
    // so writes succeed until failNextWrite() resets it.
    await(admin_->exec("CREATE SEQUENCE test_failures START 1000000"));
    // A failed statement does not roll back a sequence, so the value 1 is used up even though the
    // exception undoes the write. The next statement gets 2 and passes, which is what makes the
    // failure happen only once.
    await(admin_->exec(
        "CREATE FUNCTION test_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF nextval('test_failures') = 1 THEN RAISE EXCEPTION 'planned failure' "
        "USING ERRCODE = '53100'; END IF; RETURN NULL; END $$"));
    // Fires once per statement, not per row, and before any row is touched. A DELETE that matches
    // no row would use up the planned failure too.
    await(admin_->exec("CREATE TRIGGER articles_test_fail BEFORE INSERT OR UPDATE OR DELETE ON "
                       "articles FOR EACH STATEMENT EXECUTE FUNCTION test_fail()"));
  }

  RecordRegister<Article>& articles() override {
    // The cast holds because the index is looked up from Article itself, so the register found
    // there is the one for articles.
    return static_cast<RecordRegister<Article>&>(
        storage_.registerAt(storedKindIndex(typeid(Article))));
  }

  // With false as the last argument, the next nextval() returns exactly 1 instead of 2, and 1 is
  // the value the trigger function fails on.
  void failNextWrite() override { await(admin_->exec("SELECT setval('test_failures', 1, false)")); }

  QStringList storedContent() override {
    // Integer keys come first through NULLS LAST, as text keys have no key_number. Text keys sort
    // by their UTF-8 bytes, independent of the database's collation. That matches the register's
    // order for the plain ASCII keys used with this method, but not for every character; see
    // keyOrderIsTheRegistersOwn().
    const PgResult rows = await(admin_->exec(
        "SELECT coalesce(key_number::text, key_text), code_article FROM articles "
        "ORDER BY key_number NULLS LAST, convert_to(key_text, 'UTF8')"));
    QStringList out;
    for (int row = 0; row < rows.rows(); ++row)
      out << rows.text(row, 0) + QLatin1Char('=') + rows.text(row, 1);
    return out;
  }

  std::unique_ptr<RecordRegister<Article>> unopened() override {
    return std::make_unique<PgRegister<Article>>(teamTable(storedKindIndex(typeid(Article))),
                                                 nullptr);
  }

  void closeStorage() override { await(storage_.close()); }

 private:
  test_support::TestDatabase database_;
  TeamStorage storage_;
  std::unique_ptr<PgConnection> admin_;
};

using HarnessFactory = std::function<std::unique_ptr<RegisterHarness>()>;

// Every implementation of the registers, by name.
const QList<QPair<QString, HarnessFactory>>& implementations() {
  // Holds factories rather than harnesses, so that listing the rows opens no storage and every row
  // that runs gets a fresh one.
  static const QList<QPair<QString, HarnessFactory>> all = {
      {QStringLiteral("vessa"), [] { return std::make_unique<VessaHarness>(); }},
      // Null without the test server (the test then skips its rows).
      {QStringLiteral("postgresql"),
       []() -> std::unique_ptr<RegisterHarness> {
         // Asked when the row runs, not when the table is built, so the PostgreSQL rows are still
         // listed and reported as skipped when there is no server.
         const auto server = test_support::testServer();
         return server ? std::make_unique<PgHarness>(*server) : nullptr;
       }},
  };
  return all;
}

// Returns an empty function for an unknown name, and calling that would throw. Row names come from
// implementations(), so init() finds a match.
HarnessFactory factoryNamed(const QString& name) {
  for (const auto& [implementation, factory] : implementations())
    if (implementation == name) return factory;
  return {};
}

// Makes a new, unstored record on each call. The tests tell records apart by code alone; the other
// values are just filler.
std::shared_ptr<Article> article(const QString& code, int64_t stock = 1) {
  return std::make_shared<Article>(QStringLiteral("Cat"), code, stock, 0, 10, 2, 1.5,
                                   QString());
}

QString keyText(const RecordKey& key) { return VessaHarness::keyText(key); }

// Reads the register's own view, unlike storedContent(), which asks the storage. A null record
// shows up as "<null>" instead of crashing the test.
QStringList contentOf(const RecordRegister<Article>& reg) {
  QStringList out;
  for (const auto& a : reg.all()) out << (a ? a->codeArticle : QStringLiteral("<null>"));
  return out;
}

// What a listener learns: the keys announced, and a copy of the register
// kept up to date from the announcements alone.
struct Listener {
  // Copies the present content first and connects afterwards, so create it once the setup writes
  // are done and their announcements drained. From then on only announcements alter the mirror.
  explicit Listener(RecordRegister<Article>& reg) : reg_(reg) {
    for (const auto& key : reg.keys()) mirror.insert(keyText(key), reg.get(key)->codeArticle);
    QObject::connect(&reg, &RegisterSignals::changed, &reg, [this](const RegisterChange& c) {
      for (const auto& key : c.added) added << keyText(key);
      for (const auto& key : c.changed) changed << keyText(key);
      for (const auto& key : c.removed) removed << keyText(key);
      // The announcement is used for its keys only, and the record is read when it arrives. If the
      // record has gone by then, for example because a refused write was undone, the key leaves
      // the mirror too.
      for (const auto& key : c.added + c.changed) {
        const auto record = reg_.get(key);
        if (record)
          mirror.insert(keyText(key), record->codeArticle);
        else
          mirror.remove(keyText(key));
      }
      for (const auto& key : c.removed) mirror.remove(keyText(key));
    });
  }
  // "key=code" in the register's key order.
  QStringList mirrored() const {
    QStringList out;
    for (const auto& key : reg_.keys())
      if (mirror.contains(keyText(key))) out << keyText(key) + '=' + mirror.value(keyText(key));
    // The loop visits only keys the register has, so an extra key in the mirror shows up as a size
    // difference: with 1, a and b mirrored but only 1 and a in the register, 2 is compared with 3.
    // A key the mirror lacks is simply absent from the result, and the caller's comparison catches
    // it.
    return out.size() == mirror.size() ? out : QStringList{QStringLiteral("<mirror differs>")};
  }

  RecordRegister<Article>& reg_;
  QStringList added, changed, removed;
  QHash<QString, QString> mirror;
};

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

// Qt Test runs init() and cleanup() around every data row, so rows share no storage. Each test
// needs a matching _data function that supplies at least the implementation column, because init()
// fetches it.
class TestRecordRegister : public QObject {
  Q_OBJECT

  std::unique_ptr<RegisterHarness> harness_;

  RecordRegister<Article>& reg() { return harness_->articles(); }

  // Separate from the rows, so that tests with further columns can add those and build their own
  // rows.
  static void addImplementationColumn() { QTest::addColumn<QString>("implementation"); }
  static void addImplementationRows() {
    addImplementationColumn();
    for (const auto& [name, factory] : implementations()) QTest::newRow(qPrintable(name)) << name;
  }

 private slots:
  void init() {
    QFETCH(QString, implementation);
    harness_ = factoryNamed(implementation)();
    if (!harness_) QSKIP("No team test server (ORNAVEL_TEST_PG_HOST): run through CTest.");
    QVERIFY(reg().isOpen());
  }
  void cleanup() { harness_.reset(); }

  void readsInKeyOrder_data() { addImplementationRows(); }
  void readsInKeyOrder() {
    // Written in the reverse of the expected order, so insertion order cannot pass for key order.
    await(reg().put(QStringLiteral("b"), article("B")));
    await(reg().put(QStringLiteral("a"), article("A")));
    await(reg().put(2, article("TWO")));
    await(reg().put(1, article("ONE")));

    // Integers before texts.
    QCOMPARE(contentOf(reg()), (QStringList{"ONE", "TWO", "A", "B"}));
    QCOMPARE(reg().count(), 4);
    QStringList keys;
    for (const auto& key : reg().keys()) keys << keyText(key);
    QCOMPARE(keys, (QStringList{"1", "2", "a", "b"}));
    QCOMPARE(reg().at(0)->codeArticle, QStringLiteral("ONE"));
    QCOMPARE(reg().at(3)->codeArticle, QStringLiteral("B"));
    // With four records the valid positions are 0 to 3. One past the end and a negative position
    // both give null.
    QVERIFY(!reg().at(4));
    QVERIFY(!reg().at(-1));
    QCOMPARE(reg().get(QStringLiteral("a"))->codeArticle, QStringLiteral("A"));
    QCOMPARE(reg().get(2)->codeArticle, QStringLiteral("TWO"));
    QVERIFY(!reg().get(QStringLiteral("zz")));
    QVERIFY(!reg().get(3));

    const auto stored = reg().get(QStringLiteral("b"));
    QCOMPARE(reg().keyOf(*stored), std::optional<RecordKey>(QStringLiteral("b")));
    QCOMPARE(reg().keyOf(*article("NEW")), std::nullopt);

    QStringList visited;
    reg().forEach([&](const Article* a) {
      visited << (a ? a->codeArticle : QString());
      return true;
    });
    QCOMPARE(visited, contentOf(reg()));
    QStringList firstTwo;
    reg().forEach([&](const Article* a) {
      firstTwo << a->codeArticle;
      // Returning false ends the walk: after ONE the size is 1 and it goes on, after TWO it is 2
      // and it stops.
      return firstTwo.size() < 2;
    });
    QCOMPARE(firstTwo, (QStringList{"ONE", "TWO"}));
    QStringList taken;
    for (const auto& a : reg().where([](const Article& a) { return a.codeArticle.contains('O'); }))
      taken << a->codeArticle;
    QCOMPARE(taken, (QStringList{"ONE", "TWO"}));
    // Compares pointers, not contents: where() and get() must hand out the same object.
    QCOMPARE(reg().where([](const Article& a) { return a.codeArticle == "B"; }).front(), stored);
  }

  // The order the indexes beside the registers sort by is every register's
  // own, also where UTF-8 bytes would sort otherwise (a character above the
  // surrogates against one beyond the basic plane) and for prefixes.
  void keyOrderIsTheRegistersOwn_data() { addImplementationRows(); }
  void keyOrderIsTheRegistersOwn() {
    // In UTF-16, U+1F600 starts with the surrogate D83D and so sorts before FFFD; in UTF-8 its
    // first byte F0 sorts after EF. The integers 10, 0 and 2 show that numbers sort by value, not
    // as text.
    const QList<RecordKey> keys{QStringLiteral("\uFFFD"), QStringLiteral("\U0001F600"),
                                QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("B"),
                                QStringLiteral("é"), 10, 0, 2};
    for (const RecordKey& key : keys) await(reg().put(key, article(keyText(key))));
    QList<RecordKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), inKeyOrder);
    QStringList expected, stored;
    for (const RecordKey& key : sorted) expected << keyText(key);
    for (const RecordKey& key : reg().keys()) stored << keyText(key);
    QCOMPARE(stored, expected);
    // Checks inKeyOrder against a written-out list as well, since the comparison above would also
    // pass if the register and inKeyOrder shared the same wrong order.
    QCOMPARE(expected, (QStringList{"0", "2", "10", "B", "a", "ab", "é", "\U0001F600", "\uFFFD"}));
  }

  void listsAreCopies_data() { addImplementationRows(); }
  void listsAreCopies() {
    await(reg().put(1, article("ONE")));
    const auto before = reg().all();
    await(reg().put(2, article("TWO")));
    await(reg().remove(1));
    QCOMPARE(before.size(), size_t(1));
    QCOMPARE(before.front()->codeArticle, QStringLiteral("ONE"));
  }

  void writesShowAtOnce_data() { addImplementationRows(); }
  void writesShowAtOnce() {
    // Deliberately not awaited yet: the record must be readable before the task has been waited
    // for.
    auto write = reg().put(QStringLiteral("k"), article("K"));
    QCOMPARE(reg().get(QStringLiteral("k"))->codeArticle, QStringLiteral("K"));
    await(write);
    QVERIFY(!reg().hasPendingWrites());
    QCOMPARE(harness_->storedContent(), QStringList{"k=K"});
  }

  void addGivesTheNextIntegerKey_data() { addImplementationRows(); }
  void addGivesTheNextIntegerKey() {
    await(reg().put(5, article("FIVE")));
    await(reg().put(QStringLiteral("t"), article("T")));
    // The next key is the highest integer key plus one, so 5 leads to 6 and then 7. The text key
    // "t" plays no part.
    QCOMPARE(await(reg().add(article("SIX"))), RecordKey(6));
    QCOMPARE(await(reg().add(article("SEVEN"))), RecordKey(7));
    QCOMPARE(harness_->storedContent(), (QStringList{"5=FIVE", "6=SIX", "7=SEVEN", "t=T"}));
  }

  void saveKeepsTheKey_data() { addImplementationRows(); }
  void saveKeepsTheKey() {
    auto record = article("NEW");
    await(reg().save(record));  // never stored: added
    QCOMPARE(reg().count(), 1);
    // Takes the key from the record the register returns, so the test does not depend on whether
    // the register keeps the object passed to save().
    const auto key = reg().keyOf(*reg().at(0));
    QVERIFY(key && key->isNumber());

    auto stored = reg().get(*key);
    // Edits the record the register handed out. Saving it must write under the key it already has;
    // a count of 2 would mean it was added again.
    stored->codeArticle = QStringLiteral("EDITED");
    await(reg().save(stored));
    QCOMPARE(reg().count(), 1);
    QCOMPARE(harness_->storedContent(), QStringList{keyText(*key) + "=EDITED"});
  }

  void batches_data() { addImplementationRows(); }
  void batches() {
    await(reg().putAll({{1, article("ONE")}, {QStringLiteral("x"), article("X")}, {2, article("TWO")}}));
    QCOMPARE(contentOf(reg()), (QStringList{"ONE", "TWO", "X"}));
    // An absent key in a batch is no error and does not stop the others from being removed.
    // await() rethrows a task's failure, so the bare call is itself a check.
    await(reg().removeAll({1, QStringLiteral("x"), QStringLiteral("absent")}));
    QCOMPARE(contentOf(reg()), QStringList{"TWO"});
    await(reg().remove(QStringLiteral("absent")));
    QCOMPARE(harness_->storedContent(), QStringList{"2=TWO"});
  }

  // Each write, and the keys it announces. Keys 1 and "a" are stored first.
  void announcesTheKeys_data() {
    addImplementationColumn();
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("removed");
    const QStringList none;
    for (const auto& implementation : implementations()) {
      const QString name = implementation.first;
      // Returns the row with its first two columns filled, and the caller streams in the three
      // expected key lists. Each list is in sorted order, because the test sorts what it heard
      // before comparing.
      const auto row = [&name](const char* write) -> QTestData& {
        return QTest::newRow(qPrintable(name + ": " + write)) << name << QString(write);
      };
      row("put new") << QStringList{"b"} << none << none;
      row("put existing") << none << QStringList{"a"} << none;
      // The highest integer key stored beforehand is 1, so the added record gets 2.
      row("add") << QStringList{"2"} << none << none;
      row("save stored") << none << QStringList{"1"} << none;
      row("remove") << none << none << QStringList{"a"};
      row("remove absent") << none << none << none;
      row("put all") << QStringList{"3", "b"} << QStringList{"a"} << none;
      row("remove all") << none << none << QStringList{"1", "a"};
    }
  }
  void announcesTheKeys() {
    QFETCH(QString, write);
    QFETCH(QStringList, added);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, removed);
    await(reg().putAll({{1, article("ONE")}, {QStringLiteral("a"), article("A")}}));
    // Delivers the announcements of the setup writes before the listener connects, so they are not
    // counted as part of the write under test.
    drainEvents();

    Listener listener(reg());
    // The names must match those in the data function exactly, as a name that matches no branch
    // performs no write.
    if (write == "put new") await(reg().put(QStringLiteral("b"), article("B")));
    if (write == "put existing") await(reg().put(QStringLiteral("a"), article("A2")));
    if (write == "add") await(reg().add(article("TWO")));
    // The record is saved unaltered and is still expected to be announced as changed.
    if (write == "save stored") await(reg().save(reg().get(1)));
    if (write == "remove") await(reg().remove(QStringLiteral("a")));
    if (write == "remove absent") await(reg().remove(QStringLiteral("zz")));
    if (write == "put all")
      await(reg().putAll({{QStringLiteral("b"), article("B")}, {3, article("THREE")},
                          {QStringLiteral("a"), article("A2")}}));
    // Key 99 was never stored, so it must not appear among the removed keys.
    if (write == "remove all") await(reg().removeAll({1, QStringLiteral("a"), 99}));
    drainEvents();

    // Sorted because the order of keys within or across announcements is not part of the contract.
    // Repeats are kept, so a key announced twice fails the comparison.
    QCOMPARE(sorted(listener.added), added);
    QCOMPARE(sorted(listener.changed), changed);
    QCOMPARE(sorted(listener.removed), removed);
    QCOMPARE(listener.mirrored(), harness_->storedContent());
  }

  // A write the storage refuses: the task fails with a typed error that has
  // a French text, the register equals what the storage holds, and a
  // listener that follows the announcements agrees.
  void failedWrite_data() {
    addImplementationColumn();
    QTest::addColumn<QString>("write");
    for (const auto& [name, factory] : implementations())
      for (const char* write : {"put new", "put existing", "add", "remove", "put all", "remove all"})
        QTest::newRow(qPrintable(name + ": " + write)) << name << QString(write);
  }
  void failedWrite() {
    QFETCH(QString, write);
    await(reg().putAll({{1, article("ONE")}, {QStringLiteral("a"), article("A")}}));
    drainEvents();
    // Taken before the failure is planted and the listener created, because the vessa harness
    // clears faults and rebinds the register when it reads its storage.
    const QStringList before = harness_->storedContent();
    drainEvents();
    Listener listener(reg());

    harness_->failNextWrite();
    // Stays null if the write wrongly succeeds, which the check after the try block reports.
    std::exception_ptr failure;
    try {
      if (write == "put new") await(reg().put(QStringLiteral("b"), article("B")));
      if (write == "put existing") await(reg().put(QStringLiteral("a"), article("A2")));
      if (write == "add") await(reg().add(article("TWO")));
      if (write == "remove") await(reg().remove(QStringLiteral("a")));
      if (write == "put all")
        await(reg().putAll({{QStringLiteral("b"), article("B")}, {QStringLiteral("a"), article("A2")}}));
      if (write == "remove all") await(reg().removeAll({1, QStringLiteral("a")}));
    } catch (...) {
      failure = std::current_exception();
    }
    QVERIFY(failure);
    QVERIFY(!ornavel::userMessage(failure).isEmpty());
    drainEvents();

    // The same result holds for all six writes: "put existing" must return from A2 to A, and a
    // batch must leave none of its parts behind. This comes before the last storedContent() call,
    // which reopens the vessa box and could hide a stale record.
    QCOMPARE(contentOf(reg()), (QStringList{"ONE", "A"}));
    QCOMPARE(listener.mirrored(), before);
    QCOMPARE(harness_->storedContent(), before);
  }

  void unopenedRegister_data() { addImplementationRows(); }
  void unopenedRegister() {
    const auto unopened = harness_->unopened();
    QVERIFY(!unopened->isOpen());
    QCOMPARE(unopened->count(), 0);
    QVERIFY(unopened->all().empty());
    QVERIFY(unopened->keys().empty());
    QVERIFY(!unopened->get(1));
    QVERIFY(!unopened->at(0));
    // The write call itself may return normally; the error surfaces when the task is awaited.
    QVERIFY_THROWS_EXCEPTION(RegisterNotOpenError, await(unopened->put(1, article("ONE"))));
    QVERIFY_THROWS_EXCEPTION(RegisterNotOpenError, await(unopened->remove(1)));
  }

  // Closed under the screens (a restore): every read gives nothing instead of
  // failing, and every write is refused with the French message of data not
  // open, changing nothing.
  void closedRegister_data() { addImplementationRows(); }
  void closedRegister() {
    await(reg().put(1, article("ONE")));
    await(reg().put(QStringLiteral("a"), article("A")));
    // Fetched while the storage is open, since get() returns null afterwards and save() needs a
    // record that was once stored.
    const auto stored = reg().get(1);
    harness_->closeStorage();

    QVERIFY(!reg().isOpen());
    QCOMPARE(reg().count(), 0);
    QVERIFY(reg().all().empty());
    QVERIFY(reg().keys().empty());
    QVERIFY(!reg().get(1));
    QVERIFY(!reg().at(0));
    QVERIFY(reg().where([](const Article&) { return true; }).empty());
    int visited = 0;
    // Returns true on each visit, so the walk would go on and count every record if there were
    // any.
    reg().forEach([&](const Article*) { return ++visited > 0; });
    QCOMPARE(visited, 0);
    QVERIFY(!reg().hasPendingWrites());

    // Built from the error type rather than written out, so a change of wording does not break the
    // test.
    const QString notOpen = ornavel::userMessage(std::make_exception_ptr(RegisterNotOpenError()));
    const std::pair<const char*, std::exception_ptr> writes[] = {
        {"put", ornavel::failureOf(reg().put(2, article("TWO")))},
        {"add", ornavel::failureOf([](RecordRegister<Article>& r) -> QCoro::Task<void> {
           // add() yields a key, so this coroutine wraps it into a task without a result, like the
           // other writes in the table. The register is passed as a parameter, which the coroutine
           // frame keeps; a capture would vanish with the temporary lambda if the coroutine were
           // suspended.
           co_await r.add(article("NEW"));
         }(reg()))},
        {"save", ornavel::failureOf(reg().save(stored))},
        {"putAll", ornavel::failureOf(reg().putAll({{3, article("THREE")}}))},
        {"remove", ornavel::failureOf(reg().remove(1))},
        {"removeAll", ornavel::failureOf(reg().removeAll({1}))},
    };
    for (const auto& [write, error] : writes) {
      // The second argument names the write in the failure message, since one loop checks them
      // all.
      QVERIFY2(error, write);
      QCOMPARE(ornavel::userMessage(error), notOpen);
    }
    // Must come last, as the vessa harness reopens its box to answer, and the register would no
    // longer be closed.
    QCOMPARE(harness_->storedContent(), (QStringList{"1=ONE", "a=A"}));
  }
};

// The tests need an event loop for the awaited tasks but no windows, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestRecordRegister)
#include "tst_record_register.moc"
