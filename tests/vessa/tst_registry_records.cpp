// Codec registration through VessaImpl, records that save and delete
// themselves, the binding rules, and link lists resolved against open boxes.

#include <QTemporaryDir>
#include <QTest>

#include "tst_box_support.h"
#include "vessa_impl.h"
#include "vessa_list_impl.h"

using namespace vessa;
using namespace vessa::testing;

namespace {

// A codec for Item under any type id, to try the registration rules.
class ItemAdapterWithId : public ItemAdapter {
 public:
  // The id comes from the constructor, so one codec class can ask for ids inside and outside the
  // allowed range, and for the same id twice.
  explicit ItemAdapterWithId(int id) : id_(id) {}
  int typeId() const override { return id_; }

 private:
  int id_;
};

// A record holding a link list of Items.
class Group : public VessaObject {
 public:
  std::string title;
  std::shared_ptr<VessaList> members;
};

// The two values are written without names, so read() must take them in the order write() puts
// them down: title first, then the list. The list comes back holding keys, and its records are
// looked up only when the list is used.
class GroupAdapter : public TypeAdapter<Group> {
 public:
  int typeId() const override { return 2; }
  std::shared_ptr<Group> read(BinaryReader& reader) const override {
    auto g = std::make_shared<Group>();
    g->title = reader.read().asString();
    g->members = reader.read().asLinkList();
    return g;
  }
  void write(BinaryWriter& writer, const Group& g) const override {
    writer.write(Value(g.title));
    writer.write(Value(g.members));
  }
};

// Calling members() resolves the list, so its box must be open or this throws. The cast to Item is
// unchecked, which limits the helper to lists whose members are all Items.
QStringList namesOf(VessaListImpl& list) {
  QStringList out;
  for (const auto& m : list.members()) out << QString::fromStdString(std::static_pointer_cast<Item>(m)->name);
  return out;
}

// Turns keys into text for comparison in stored order, duplicates included: integer keys 2, 1, 2
// give {"2", "1", "2"}.
QStringList keysOf(const std::vector<Key>& keys) {
  QStringList out;
  for (const Key& k : keys) out << QString::fromStdString(k.toString());
  return out;
}

}  // namespace

// Each test row gets its own directory and engine. Qt Test runs the private slots as tests, apart
// from init(), cleanup() and the _data functions, which it calls around them; the plain private
// helpers are not run by themselves.
class TestRegistryRecords : public QObject {
  Q_OBJECT

 private:
  // Declared before the engine, so that on destruction the engine goes first and the directory it
  // works in is still there.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<VessaImpl> vessa_;
  QStringList console_;

  // Starts an engine on the current directory. Called again within a test it acts as a program
  // restart: files on disk remain, while open boxes and registered codecs belong to the old
  // engine. A test therefore closes its boxes first and calls registerCodecs() again afterwards.
  void newVessa() {
    vessa_ = std::make_unique<VessaImpl>(defaultFileSystem(), FileWorkMode::Worker,
                                         [this](const std::string& l) { console_ << QString::fromStdString(l); });
    vessa_->init(dir_->path().toStdString());
  }
  // Codecs are held per engine, so this has to follow every newVessa() whose boxes will hold Items
  // or Groups.
  void registerCodecs() {
    vessa_->registerAdapter<Item>(std::make_shared<ItemAdapter>());
    vessa_->registerAdapter<Group>(std::make_shared<GroupAdapter>());
  }
  // Waits for the opening to finish before returning. The element type defaults to Item; a box of
  // groups has to be opened as open<Group>.
  template <class E = Item>
  std::shared_ptr<Box<E>> open(const char* name) {
    return await(vessa_->openBox<E>(name));
  }

 private slots:
  // The directory must exist before newVessa(), which hands its path to the engine.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    console_.clear();
    newVessa();
  }
  // The engine is destroyed while its directory still exists, and events left in the queue by that
  // are handled here, not in the middle of the next test.
  void cleanup() {
    vessa_.reset();
    drainEvents();
  }

  // The ids of a row are registered in order on one engine, and the error belongs to the last one.
  // Allowed ids run from 0 to 223, so the rows sit on both edges of that range.
  void registrationRules_data() {
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("error");
    QTest::newRow("224 is too large") << QList<int>{224} << "TypeId 224 not allowed.";
    QTest::newRow("-1 is negative") << QList<int>{-1} << "TypeId -1 not allowed.";
    QTest::newRow("duplicate 5") << QList<int>{5, 5} << "There is already a TypeAdapter for typeId 5.";
    QTest::newRow("0 and 223 are fine") << QList<int>{0, 223} << "";
  }
  void registrationRules() {
    QFETCH(QList<int>, ids);
    QFETCH(QString, error);
    QString got;
    for (int id : ids) {
      // Overwritten on every pass, so only the last id's outcome is compared. For {5, 5} the first
      // pass yields no error and the second yields the duplicate message.
      got = vessaErrorOfCall([&] { vessa_->registerAdapter<Item>(std::make_shared<ItemAdapterWithId>(id)); });
    }
    QCOMPARE(got, error);
    for (int id : ids) {
      // Also reached for the refused duplicate: the first codec for 5 must still be registered
      // after the second was turned down.
      if (id >= 0 && id <= 223) {
        QVERIFY(vessa_->isAdapterRegistered(id));
        // The registry files codecs 32 above their public id, so 0 is found at 32 and 223 at 255,
        // the largest value one byte can hold.
        QVERIFY(vessa_->registry().findAdapterForTypeId(id + 32));
      }
    }
    // An id out of range is an error even for a mere query, while an allowed id without a codec,
    // such as 100, simply answers false.
    QCOMPARE(vessaErrorOfCall([&] { vessa_->isAdapterRegistered(224); }), QString("TypeId 224 not allowed."));
    QVERIFY(!vessa_->isAdapterRegistered(100));
  }

  void dynamicTypeRegistrationWarns() {
    // Registered for the base type Object instead of a concrete record type, which is what
    // triggers the warning. Its read and write are stubs, since no value passes through them here.
    class AnyAdapter : public TypeAdapter<Object> {
     public:
      int typeId() const override { return 9; }
      std::shared_ptr<Object> read(BinaryReader&) const override { return nullptr; }
      void write(BinaryWriter&, const Object&) const override {}
    };
    vessa_->registerAdapter<Object>(std::make_shared<AnyAdapter>());
    // Exactly one line is expected, which works because init() empties console_ before each test.
    // The warning does not stop the registration, as the last check shows.
    QCOMPARE(console_.size(), 1);
    QVERIFY(console_[0].startsWith("Registering type adapters for dynamic type is must be avoided"));
    QVERIFY(vessa_->isAdapterRegistered(9));
  }

  void unboundRecordCannotSaveOrDelete() {
    Item loose("loose", 1);
    QCOMPARE(vessaErrorOf(loose.save()), QString("This object is currently not in a box."));
    QCOMPARE(vessaErrorOf(loose.remove()), QString("This object is currently not in a box."));
  }

  // A record saves itself under its key, deletes itself, and after the
  // deletion is free again.
  void recordSavesAndDeletesItself() {
    registerCodecs();
    auto box = open("items");
    auto record = std::make_shared<Item>("screw", 10);
    // add() picks the key itself and returns it; the record is bound to that key, which is how
    // save() later knows where to write.
    const int64_t key = await(box->add(record));
    QCOMPARE(record->box(), static_cast<BoxBase*>(box.get()));
    QCOMPARE(record->key()->asInt(), key);
    record->quantity = 11;
    await(record->save());
    // Closing the box and replacing the engine make the next read come from the file, so a
    // quantity of 11 shows that save() reached the disk and not just the object in memory.
    await(box->close());
    newVessa();
    registerCodecs();
    box = open("items");
    auto loaded = box->get(key);
    QCOMPARE(loaded->quantity, int64_t{11});
    // Records read from the file are bound too.
    QCOMPARE(loaded->key()->asInt(), key);
    await(loaded->remove());
    QVERIFY(!box->get(key));
    QVERIFY(!loaded->box());
    QCOMPARE(vessaErrorOf(loaded->save()), QString("This object is currently not in a box."));
    // Released, it can go anywhere.
    await(box->put("again", loaded));
    QCOMPARE(loaded->key()->asString(), std::string("again"));
  }

  // A box that closes lets go of its records: saving or deleting one later
  // fails cleanly instead of reaching the box that is gone, and the record
  // is free to be stored again.
  void closedBoxReleasesItsRecords_data() {
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("action");
    // Three ways to be bound times three endings, less the skipped pair, leave 8 combinations;
    // with two actions each that makes 16 rows.
    for (const char* bound : {"written", "read from the file", "write pending at close"}) {
      for (const char* ending : {"closed, box dropped", "closed, box kept", "engine destroyed"}) {
        // An engine destroyed under a write in flight drops that write.
        if (QByteArray(bound).startsWith("write pending") &&
            QByteArray(ending) == "engine destroyed") {
          continue;
        }
        for (const char* action : {"save", "remove"}) {
          QTest::addRow("%s, %s, %s", bound, ending, action) << bound << ending << action;
        }
      }
    }
  }
  void closedBoxReleasesItsRecords() {
    QFETCH(QString, bound);
    QFETCH(QString, ending);
    QFETCH(QString, action);
    registerCodecs();
    auto box = open("shelf");
    auto record = std::make_shared<Item>("bolt", 3);
    // A separate Item is stored here, so that after reopening, record is the object decoded from
    // the file and not one the test had put in.
    if (bound == "read from the file") {
      await(box->put(7, std::make_shared<Item>("bolt", 3)));
      await(box->close());
      box = open("shelf");
      record = box->get(7);
    } else if (bound == "written") {
      await(box->put(7, record));
    }
    // Holds the unfinished write so that close() runs while it is still under way. A QCoro task
    // starts running when it is called, so the record is expected to be bound already at the check
    // below, before the write is awaited.
    QCoro::Task<void> pending;
    if (bound == "write pending at close") pending = box->put(7, record);
    QCOMPARE(record->box(), static_cast<BoxBase*>(box.get()));

    if (ending == "engine destroyed") {
      vessa_.reset();
    } else {
      auto closing = box->close();
      await(closing);
    }
    if (bound == "write pending at close") await(pending);
    // With "box kept" the box object is still alive after closing, so the record has to be
    // released by the close itself and not by the box's destruction.
    if (ending != "closed, box kept") box.reset();

    const QString error = "This object is currently not in a box.";
    QCOMPARE(vessaErrorOf(action == "save" ? record->save() : record->remove()), error);
    QVERIFY(!record->box());
    QVERIFY(!record->key());

    // Released, it goes into the box opened again, under any key.
    if (!vessa_) {
      // The "engine destroyed" rows have no engine left, and its codecs went with it, so both must
      // be set up again before the shelf can be read.
      newVessa();
      registerCodecs();
    }
    auto again = open("shelf");
    // Key 7 now holds a fresh object decoded from the file. The old record is a different
    // instance, so storing it under 8 does not break the rule of one key per object.
    QCOMPARE(again->get(7)->name, std::string("bolt"));
    await(again->put(8, record));
    QCOMPARE(record->box(), static_cast<BoxBase*>(again.get()));
    record->quantity = 4;
    await(record->save());
    QCOMPARE(again->get(8)->quantity, int64_t{4});
  }

  // A resolved link list whose box closes keeps its members' keys and
  // resolves them again in the box opened next, instead of holding records
  // of a box that is gone.
  void linkListOfClosedBoxResolvesAgain() {
    registerCodecs();
    auto people = open("people");
    auto a = std::make_shared<Item>("a", 0), b = std::make_shared<Item>("b", 0);
    await(people->putAll({{1, a}, {2, b}}));
    // The same record may appear more than once, and each appearance counts as a link: b has two
    // links and a has one. Closing the box must bring these counts back to 0.
    VessaListImpl list(*people, {b, a, b});
    await(people->close());
    people.reset();
    QCOMPARE(a->linkCount(&list), 0);
    QCOMPARE(vessaErrorOfCall([&] { list.length(); }),
             QString("To use this list, you have to open the box \"people\" first."));
    QCOMPARE(keysOf(list.storedKeys().value_or(std::vector<Key>{})), (QStringList{"2", "1", "2"}));

    people = open("people");
    QCOMPARE(namesOf(list), (QStringList{"b", "a", "b"}));
    // Compares addresses: the list must hand out the very object the reopened box holds for key 1,
    // not a second copy or the earlier a.
    QCOMPARE(list.at(1).get(), static_cast<VessaObject*>(people->get(1).get()));
    QCOMPARE(people->get(2)->linkCount(&list), 2);
  }

  void bindingErrors_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("error");
    QTest::newRow("second box")
        << "other box" << "The same instance of an VessaObject cannot be stored in two different boxes.";
    QTest::newRow("second key")
        << "other key"
        << "The same instance of an VessaObject cannot be stored with two different keys (\"1\" and \"2\").";
    QTest::newRow("two keys in one batch")
        << "batch" << "The same instance of an VessaObject cannot be stored with two different keys (\"1\" and \"b\").";
  }
  void bindingErrors() {
    QFETCH(QString, where);
    QFETCH(QString, error);
    registerCodecs();
    auto box = open("first");
    auto other = open("second");
    auto record = std::make_shared<Item>("x", 0);
    // The first entry, "a", is valid by itself and the clash only shows between keys 1 and "b". An
    // unchanged length shows that the whole batch is checked before any of it is stored.
    if (where == "batch") {
      auto sizeBefore = box->length();
      QCOMPARE(vessaErrorOf(box->putAll({{"a", std::make_shared<Item>("y", 0)}, {1, record}, {"b", record}})), error);
      // The refused batch changed nothing.
      QCOMPARE(box->length(), sizeBefore);
      QVERIFY(!record->box());
      return;
    }
    await(box->put(1, record));
    // The key is the same as in the first box, so only the difference of boxes can cause this
    // refusal.
    if (where == "other box") QCOMPARE(vessaErrorOf(other->put(1, record)), error);
    if (where == "other key") QCOMPARE(vessaErrorOf(box->put(2, record)), error);
    // After either refusal the first binding stands: nothing under key 2, nothing in the second
    // box, and the record still has key 1.
    QVERIFY(!box->get(2));
    QVERIFY(other->isEmpty());
    QCOMPARE(record->key()->asInt(), int64_t{1});
  }

  // A link list read from a file whose box lost some of its keys resolves to
  // the records still there, in stored order, and writing it back stores
  // only their keys.
  void linkListResolvedWithKeysGone() {
    registerCodecs();
    auto people = open("people");
    std::vector<std::shared_ptr<VessaObject>> members;
    // Keys are handed out from 0 upwards: ann 0, bob 1, cid 2, dan 3.
    for (const char* name : {"ann", "bob", "cid", "dan"}) {
      auto p = std::make_shared<Item>(name, 0);
      await(people->add(p));
      members.push_back(p);
    }
    auto groups = open<Group>("groups");
    auto group = std::make_shared<Group>();
    group->title = "team";
    group->members = std::make_shared<VessaListImpl>(*people, members);
    await(groups->put("team", group));
    // The deletion comes after the group was written, so the group's file still lists keys 0 to 3
    // while the people box has lost bob (1) and dan (3).
    await(people->deleteAll({1, 3}));
    await(groups->close());
    await(people->close());

    newVessa();
    registerCodecs();
    groups = open<Group>("groups");
    auto stored = std::dynamic_pointer_cast<VessaListImpl>(groups->get("team")->members);
    QVERIFY(stored);
    QVERIFY(!stored->isResolved());
    QCOMPARE(keysOf(*stored->storedKeys()), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(vessaErrorOfCall([&] { stored->length(); }),
             QString("To use this list, you have to open the box \"people\" first."));
    // Opened with a capital on purpose: box names are matched without regard to case, so the list
    // that asks for "people" finds this box.
    people = open("People");
    QCOMPARE(namesOf(*stored), (QStringList{"ann", "cid"}));

    // Saving after the list was resolved writes the keys of the remaining members, 0 and 2. The
    // next engine reads them without opening the people box, so they can only come from the file.
    await(groups->get("team")->save());
    await(groups->close());
    newVessa();
    registerCodecs();
    groups = open<Group>("groups");
    auto rewritten = std::dynamic_pointer_cast<VessaListImpl>(groups->get("team")->members);
    QCOMPARE(keysOf(*rewritten->storedKeys()), (QStringList{"0", "2"}));
  }

  // A member deleted from its box is gone from every resolved list at the
  // list's next use; members must belong to the list's box.
  void linkListFollowsItsBox() {
    registerCodecs();
    auto people = open("people");
    auto others = open("others");
    auto a = std::make_shared<Item>("a", 0), b = std::make_shared<Item>("b", 0), c = std::make_shared<Item>("c", 0);
    await(people->putAll({{1, a}, {2, b}, {3, c}}));
    auto stranger = std::make_shared<Item>("s", 0);
    await(others->put(1, stranger));

    VessaListImpl list(*people, {a, b, c, b});
    QCOMPARE(b->linkCount(&list), 2);
    // One deletion removes both appearances of b, leaving a and c out of the original four
    // entries.
    await(people->remove(2));
    QCOMPARE(namesOf(list), (QStringList{"a", "c"}));

    QCOMPARE(vessaErrorOfCall([&] { list.add(stranger); }),
             QString("VessaObjects needs to be in the box \"people\"."));
    QCOMPARE(vessaErrorOfCall([&] { list.add(std::make_shared<Item>("loose", 0)); }),
             QString("VessaObjects needs to be in the box \"people\"."));
    // addAll checks everything before changing anything.
    QCOMPARE(vessaErrorOfCall([&] { list.addAll({a, stranger}); }),
             QString("VessaObjects needs to be in the box \"people\"."));
    QCOMPARE(list.length(), size_t{2});
    QCOMPARE(a->linkCount(&list), 1);

    // The list goes from {a, c} to {c, c}, so a loses its link and c gains a second one. Cutting
    // the length to 1 then takes one of c's links away again.
    list.set(0, c);
    QCOMPARE(a->linkCount(&list), 0);
    QCOMPARE(c->linkCount(&list), 2);
    list.setLength(1);
    QCOMPARE(c->linkCount(&list), 1);
    QVERIFY_THROWS_EXCEPTION(RangeError, list.at(1));

    // Replacing a member's entry by another object releases the member.
    await(people->put(3, std::make_shared<Item>("c2", 0)));
    QCOMPARE(list.length(), size_t{0});
  }

  void castVessaListKeepsMembersOrKeys() {
    registerCodecs();
    auto people = open("people");
    auto a = std::make_shared<Item>("a", 0);
    await(people->put(5, a));
    VessaListImpl resolved(*people, {a});
    auto typed = castVessaList<Item>(resolved);
    QCOMPARE(typed.length(), size_t{1});
    QCOMPARE(typed.at(0).get(), a.get());
    QCOMPARE(a->linkCount(typed.list().get()), 1);

    // Built from keys alone, of which 6 was never stored. The cast keeps both keys without
    // resolving them; toVector() then resolves the list and only the record under 5 remains.
    VessaListImpl fromFile(*vessa_, "people", {Key(5), Key(6)});
    auto typedFromFile = castVessaList<Item>(fromFile);
    QVERIFY(!typedFromFile.list()->isResolved());
    QCOMPARE(keysOf(*typedFromFile.list()->storedKeys()), (QStringList{"5", "6"}));
    QCOMPARE(typedFromFile.toVector().size(), size_t{1});
  }
};

QTEST_GUILESS_MAIN(TestRegistryRecords)
#include "tst_registry_records.moc"
