// The key index of a box: insertion with events and counters, automatic
// keys, record binding, write batches and how a failed batch is undone while
// later batches are still pending.

#include <QtTest>

#include <algorithm>

#include "errors.h"
#include "frame.h"
#include "keystore.h"
#include "tst_format_records.h"
#include "vessa_object.h"

using namespace vessa;

namespace {

// Only text that converts in full becomes an integer key: "10" gives the integer 10, while "x" or
// "1a" gives a string key. A string key made only of digits cannot be written in this notation.
Key keyFrom(const QString& text) {
  bool isNumber = false;
  const qint64 n = text.toLongLong(&isNumber);
  return isNumber ? Key(int64_t{n}) : Key(text.toStdString());
}

FramePtr put(const Key& k, Value v) { return std::make_shared<Frame>(k, std::move(v)); }
FramePtr del(const Key& k) { return std::make_shared<Frame>(Frame::deletion(k)); }

// "k=v" puts the string v under k ("k=~" a null); "!k" deletes k; ops of a batch are
// separated by commas.
std::vector<FramePtr> batchFrom(const QString& spec) {
  std::vector<FramePtr> frames;
  // Dropping empty parts turns an empty spec into a batch without frames. An empty op would
  // otherwise reach the split at '=' and index a second part that does not exist.
  for (const QString& op : spec.split(',', Qt::SkipEmptyParts)) {
    if (op.startsWith('!')) {
      frames.push_back(del(keyFrom(op.mid(1))));
    } else {
      const auto parts = op.split('=');
      // The value is stored as a string even when it looks like a number, so "1=2" holds the text
      // "2". Text after a second '=' is lost.
      frames.push_back(put(keyFrom(parts[0]), parts[1] == "~" ? Value() : Value(parts[1].toStdString())));
    }
  }
  return frames;
}

// Events and contents are both rendered here, so a deletion event and the event of a stored null
// look the same, "n=null". Only the content of the index tells them apart.
QString text(const Key& k, const Value& v) {
  return QString::fromStdString(k.toString() + "=" + v.toString());
}

struct Recorder {
  QStringList events;
  // The channel keeps a pointer to this recorder, so the recorder has to stay in place and outlive
  // the keystore that sends to it. The tests declare it first for that order of destruction.
  std::shared_ptr<ChangeChannel> channel() {
    return std::make_shared<FunctionChangeChannel>(
        [this](const Key& k, const Value& v) { events << text(k, v); });
  }
};

QStringList contentOf(const Keystore& ks) {
  QStringList out;
  for (const auto& node : ks.frames()) out << text(node.key, node.value->value);
  return out;
}

// Distinct addresses standing for two open boxes.
int boxA, boxB;
// The target is an int and no BoxBase, so the pointer may be stored and compared but not
// dereferenced.
BoxBase* const kBoxA = reinterpret_cast<BoxBase*>(&boxA);
BoxBase* const kBoxB = reinterpret_cast<BoxBase*>(&boxB);

std::shared_ptr<testrecords::Staff> newStaff(const std::string& nom) {
  auto s = std::make_shared<testrecords::Staff>();
  s->nom = nom;
  return s;
}

// The text "none" stands for a call that returned normally. Something thrown that does not derive
// from std::exception is not caught here.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
  return QStringLiteral("none");
}

}  // namespace

// Qt Test runs each private slot as a test, once per row if a slot of the same name plus _data
// exists. The tests build their own keystore each time, so no entry, count or pending batch
// carries over.
class TestKeystore : public QObject {
  Q_OBJECT

 private slots:
  // ---- Insertion ----

  void insertCountsAndNotifies_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QStringList>("content");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("deleted");
    QTest::newRow("new key") << "1=a" << "2=b" << QStringList{"1=a", "2=b"} << QStringList{"2=b"} << 0;
    // The frame 1=a is superseded, which raises the count to 1 although no key left the index.
    QTest::newRow("replacing keeps the length") << "1=a,2=b" << "1=c" << QStringList{"1=c", "2=b"}
                                                << QStringList{"1=c"} << 1;
    QTest::newRow("replacing with an equal value still counts")
        << "1=a" << "1=a" << QStringList{"1=a"} << QStringList{"1=a"} << 1;
    QTest::newRow("deleting a present key") << "1=a,x=b" << "!x" << QStringList{"1=a"}
                                            << QStringList{"x=null"} << 1;
    QTest::newRow("deleting an absent key") << "1=a" << "!2" << QStringList{"1=a"} << QStringList{} << 0;
    QTest::newRow("storing null is an entry") << "" << "n=~" << QStringList{"n=null"} << QStringList{"n=null"} << 0;
  }

  void insertCountsAndNotifies() {
    QFETCH(QString, initial);
    QFETCH(QString, batch);
    QFETCH(QStringList, content);
    QFETCH(QStringList, events);
    QFETCH(int, deleted);
    Recorder rec;
    Keystore ks(nullptr, rec.channel());
    // Loading silently keeps the setup out of the recorded events, so what is compared later comes
    // from the batch alone.
    for (const auto& f : batchFrom(initial)) ks.insert(f, /*notify=*/false);
    QVERIFY(rec.events.isEmpty());
    for (const auto& f : batchFrom(batch)) ks.insert(f);
    QCOMPARE(contentOf(ks), content);
    QCOMPARE(rec.events, events);
    QCOMPARE(ks.deletedEntries(), size_t(deleted));
    ks.resetDeletedEntries();
    QCOMPARE(ks.deletedEntries(), size_t(0));
  }

  void insertReturnsTheDisplacedFrame() {
    Keystore ks(nullptr, nullptr);
    const FramePtr first = put(Key(1), Value("a"));
    QVERIFY(!ks.insert(first));
    const FramePtr displaced = ks.insert(put(Key(1), Value("b")));
    QVERIFY(displaced);
    QVERIFY(*displaced == *first);
    QVERIFY(!ks.insert(del(Key(9))));
  }

  void positionsAndValues() {
    Keystore ks(nullptr, nullptr);
    // Sorted, the keys are 2, 7, 10, a, b: integers by number, then strings. Position 3 is
    // therefore "a" with value d, position 5 is one past the end, and the last value is c.
    for (const auto& f : batchFrom("10=a,2=b,b=c,a=d,7=e")) ks.insert(f);
    QCOMPARE(ks.getAt(3)->value, Value("d"));
    QVERIFY(ks.keyAt(0) == Key(2));
    QVERIFY_THROWS_EXCEPTION(RangeError, ks.getAt(5));
    QCOMPARE(ks.getValues().size(), size_t(5));
    QCOMPARE(ks.getValues().back(), Value("c"));
    QVERIFY(ks.keys().front() == Key(2));
    QVERIFY(!ks.get(Key(3)));
  }

  void autoIncrement_data() {
    QTest::addColumn<QString>("frames");
    QTest::addColumn<qint64>("next");
    QTest::newRow("empty box") << "" << qint64(0);
    QTest::newRow("after put 10") << "10=a" << qint64(11);
    QTest::newRow("string keys only") << "a=x,b=y" << qint64(0);
    QTest::newRow("highest, not last") << "5=a,3=b" << qint64(6);
    // The entry is gone, but its number stays used, so the next key is 5 and not 0.
    QTest::newRow("deletions do not lower it") << "4=a,!4" << qint64(5);
  }

  void autoIncrement() {
    QFETCH(QString, frames);
    QFETCH(qint64, next);
    Keystore ks(nullptr, nullptr);
    for (const auto& f : batchFrom(frames)) ks.insert(f);
    QCOMPARE(ks.autoIncrement(), int64_t{next});
    // The second call moves on without an insert in between: handing out a key already reserves
    // it.
    QCOMPARE(ks.autoIncrement(), int64_t{next + 1});
  }

  void autoIncrementStopsAtTheLastKey() {
    Keystore ks(nullptr, nullptr);
    // This is one below the largest key, so exactly one call can still succeed. That call uses up
    // 4294967295 without storing anything, and the next one must throw rather than wrap round.
    ks.insert(put(Key(int64_t{4294967294}), Value(1)));
    QCOMPARE(ks.autoIncrement(), int64_t{4294967295});
    QCOMPARE(errorOf([&] { ks.autoIncrement(); }),
             "VessaError: No integer key left: the highest integer key 4294967295 is in use.");
  }

  void closedChannelSendsNothing() {
    Recorder rec;
    bool closed = false;
    Keystore ks(nullptr, std::make_shared<FunctionChangeChannel>(
                            [&](const Key& k, const Value& v) { rec.events << text(k, v); },
                            [&] { closed = true; }));
    // Closing runs the channel's second function. The insert below must still be accepted, but its
    // event goes nowhere.
    ks.close();
    QVERIFY(closed);
    ks.insert(put(Key(1), Value("a")));
    QVERIFY(rec.events.isEmpty());
  }

  // ---- Records ----

  void recordsAreBoundAndReleased() {
    Keystore ks(kBoxA, nullptr);
    auto first = newStaff("A");
    auto second = newStaff("B");
    ks.insert(put(Key(3), Value(first)));
    QCOMPARE(first->box(), kBoxA);
    QVERIFY(first->key() == std::optional<Key>(Key(3)));

    // The same object again under its key stays bound.
    ks.insert(put(Key(3), Value(first)));
    QCOMPARE(first->box(), kBoxA);

    // Replaced by another object: the first forgets box and key.
    ks.insert(put(Key(3), Value(second)));
    QVERIFY(first->box() == nullptr);
    QVERIFY(!first->key());
    QCOMPARE(second->box(), kBoxA);

    // Deleted: released, and may then go anywhere.
    ks.insert(del(Key(3)));
    QVERIFY(second->box() == nullptr);
    // Had the deletion not released the record, the insert into this box would be refused as
    // storing one instance in two boxes.
    Keystore other(kBoxB, nullptr);
    other.insert(put(Key("k"), Value(second)));
    QCOMPARE(second->box(), kBoxB);
  }

  void releasingInvalidatesLinkLists() {
    Keystore ks(kBoxA, nullptr);
    auto s = newStaff("A");
    ks.insert(put(Key(1), Value(s)));
    VessaList list("staff");
    s->linkVessaList(&list);
    s->linkVessaList(&list);
    QCOMPARE(s->linkCount(&list), 2);
    s->unlinkVessaList(&list);
    QCOMPARE(s->linkCount(&list), 1);
    // Deleting the entry releases the record, which marks the linked list invalid and drops its
    // one remaining link. While the record is in no box it refuses new links.
    ks.insert(del(Key(1)));
    QVERIFY(list.isInvalidated());
    QCOMPARE(s->linkCount(&list), 0);
    QCOMPARE(errorOf([&] { s->linkVessaList(&list); }),
             "VessaError: This object is currently not in a box.");
  }

  void bindingErrors_data() {
    // The number selects a setup in the switch of the test, so rows and cases must be changed
    // together.
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second key in the same box")
        << 0 << "VessaError: The same instance of an VessaObject cannot be stored with two different keys (\"1\" and \"two\").";
    QTest::newRow("second box")
        << 1 << "VessaError: The same instance of an VessaObject cannot be stored in two different boxes.";
    // Neither key is in the index beforehand, so the check has to take account of the earlier
    // frame of the same batch.
    QTest::newRow("two keys within one batch")
        << 2 << "VessaError: The same instance of an VessaObject cannot be stored with two different keys (\"5\" and \"6\").";
    QTest::newRow("key the format cannot store")
        << 3 << "VessaError: Integer keys must be between 0 and 4294967295, got -1.";
  }

  // A refused batch changes nothing: no entry, no event, no count, nothing
  // pending, even for the frames before the refused one.
  void bindingErrors() {
    QFETCH(int, scenario);
    QFETCH(QString, expected);
    Recorder rec;
    Keystore ks(kBoxA, rec.channel());
    Keystore other(kBoxB, nullptr);
    auto s = newStaff("A");
    // A valid frame leads the batch, so the refusal comes after something that could already have
    // been applied.
    std::vector<FramePtr> batch{put(Key("first"), Value("x"))};
    switch (scenario) {
      case 0:
        ks.insert(put(Key(1), Value(s)), false);
        batch.push_back(put(Key("two"), Value(s)));
        break;
      case 1:
        other.insert(put(Key(1), Value(s)), false);
        batch.push_back(put(Key(1), Value(s)));
        break;
      case 2:
        batch.push_back(put(Key(5), Value(s)));
        batch.push_back(put(Key(6), Value(s)));
        break;
      case 3:
        batch.push_back(put(Key(-1), Value("y")));
        break;
    }
    const QStringList before = contentOf(ks);
    QCOMPARE(errorOf([&] { ks.beginTransaction(batch); }), expected);
    QCOMPARE(contentOf(ks), before);
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(ks.deletedEntries(), size_t(0));
    QCOMPARE(ks.pendingTransactions(), size_t(0));
    // In case 2 the frame for key 5 is acceptable by itself, yet the highest key must be -1
    // afterwards and not stay at 5.
    QCOMPARE(ks.highestIntKey(), scenario == 0 ? int64_t(1) : int64_t(-1));
  }

  // A single insert refused by the binding changes nothing either.
  void refusedInsertChangesNothing() {
    Keystore ks(kBoxA, nullptr);
    auto s = newStaff("A");
    ks.insert(put(Key(1), Value(s)));
    QVERIFY_THROWS_EXCEPTION(VessaError, ks.insert(put(Key(7), Value(s))));
    QCOMPARE(ks.length(), size_t(1));
    QCOMPARE(ks.highestIntKey(), int64_t(1));
    QVERIFY(s->key() == std::optional<Key>(Key(1)));
  }

  // ---- Write batches ----

  void emptyOrIneffectiveBatch() {
    Recorder rec;
    Keystore ks(nullptr, rec.channel());
    // False means that nothing changed and no batch was queued. The caller must then neither
    // commit nor cancel, since both calls take no argument and settle the oldest pending batch,
    // which would be another one.
    QVERIFY(!ks.beginTransaction({}));
    QVERIFY(!ks.beginTransaction(batchFrom("!1,!x")));
    QCOMPARE(ks.pendingTransactions(), size_t(0));
    QVERIFY(rec.events.isEmpty());
    QVERIFY(ks.beginTransaction(batchFrom("1=a")));
    QCOMPARE(ks.pendingTransactions(), size_t(1));
    ks.commitTransaction();
    QCOMPARE(ks.pendingTransactions(), size_t(0));
    QCOMPARE(contentOf(ks), QStringList{"1=a"});
  }

  // Batches begin in order; then, oldest first, each write fails (F) or
  // succeeds (C). The events listed are those sent while undoing.
  void pendingBatches_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("batches");
    QTest::addColumn<QString>("outcomes");
    QTest::addColumn<QStringList>("content");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("new key fails alone")
        << "" << QStringList{"5=x"} << "F" << QStringList{} << QStringList{"5=null"};
    QTest::newRow("replacement fails alone")
        << "1=a" << QStringList{"1=b"} << "F" << QStringList{"1=a"} << QStringList{"1=a"};
    QTest::newRow("deletion fails alone")
        << "1=a" << QStringList{"!1"} << "F" << QStringList{"1=a"} << QStringList{"1=a"};
    // Key 1 shows c when the first batch fails. The undo leaves c visible and passes a on to the
    // second batch, so listeners hear nothing.
    QTest::newRow("first of two writes fails, second succeeds")
        << "1=a" << QStringList{"1=b", "1=c"} << "FC" << QStringList{"1=c"} << QStringList{};
    // The second batch inherited a when the first failed. Its own undo therefore brings back a,
    // not the b it displaced, and that step sends the one event.
    QTest::newRow("both writes fail: the value from before both returns")
        << "1=a" << QStringList{"1=b", "1=c"} << "FF" << QStringList{"1=a"} << QStringList{"1=a"};
    QTest::newRow("first succeeds, second fails")
        << "1=a" << QStringList{"1=b", "1=c"} << "CF" << QStringList{"1=b"} << QStringList{"1=b"};
    QTest::newRow("new key, then replaced; first fails")
        << "" << QStringList{"1=b", "1=c"} << "FC" << QStringList{"1=c"} << QStringList{};
    // After the first failure the second batch has no earlier value to restore, so its undo
    // removes the key and reports null.
    QTest::newRow("new key, then replaced; both fail")
        << "" << QStringList{"1=b", "1=c"} << "FF" << QStringList{} << QStringList{"1=null"};
    QTest::newRow("new key, then deleted; put fails")
        << "" << QStringList{"1=b", "!1"} << "FC" << QStringList{} << QStringList{};
    // The deletion displaced b, but b was never written. Key 1 is absent before and after both
    // undo steps, so neither sends an event.
    QTest::newRow("new key, then deleted; both fail")
        << "" << QStringList{"1=b", "!1"} << "FF" << QStringList{} << QStringList{};
    QTest::newRow("deletion, then put; deletion fails")
        << "1=a" << QStringList{"!1", "1=c"} << "FC" << QStringList{"1=c"} << QStringList{};
    // The failed deletion cannot show a again while c is visible, so a waits in the second batch
    // and returns when that one fails too.
    QTest::newRow("deletion, then put; both fail")
        << "1=a" << QStringList{"!1", "1=c"} << "FF" << QStringList{"1=a"} << QStringList{"1=a"};
    QTest::newRow("key written twice in the failed batch")
        << "1=a" << QStringList{"1=b,1=c"} << "F" << QStringList{"1=a"} << QStringList{"1=a"};
    QTest::newRow("new key written and deleted in the failed batch")
        << "" << QStringList{"1=b,!1"} << "F" << QStringList{} << QStringList{};
    QTest::newRow("deleted and written again in the failed batch")
        << "1=a" << QStringList{"!1,1=b"} << "F" << QStringList{"1=a"} << QStringList{"1=a"};
    QTest::newRow("unrelated keys")
        << "1=a,2=x" << QStringList{"1=b", "2=y"} << "FC" << QStringList{"1=a", "2=y"} << QStringList{"1=a"};
    // The first failure hands a past the second batch to the third. The second failure removes key
    // 2, and only the third puts a back, which gives the order of the events.
    QTest::newRow("hand-over skips a batch that does not mention the key")
        << "1=a" << QStringList{"1=b", "2=z", "1=c"} << "FFF" << QStringList{"1=a"}
        << QStringList{"2=null", "1=a"};
    // The events follow the order of the batch, 3, 1, 2, whereas the content is sorted by key.
    QTest::newRow("several keys restored in batch order")
        << "1=a,2=b,3=c" << QStringList{"3=x,1=y,!2"} << "F" << QStringList{"1=a", "2=b", "3=c"}
        << QStringList{"3=c", "1=a", "2=b"};
  }

  void pendingBatches() {
    QFETCH(QString, initial);
    QFETCH(QStringList, batches);
    QFETCH(QString, outcomes);
    QFETCH(QStringList, content);
    QFETCH(QStringList, events);
    Recorder rec;
    Keystore ks(nullptr, rec.channel());
    // Every frame that reaches the "file" gets an offset of its own, as the
    // backend gives it before the batch is committed.
    std::vector<FramePtr> written;
    for (const auto& f : batchFrom(initial)) {
      // The number of frames written so far makes each offset unique: 1000, 1010 and so on here,
      // from 5000 up for batches. The final check relies on this to find a frame by its offset.
      f->offset = 1000 + int64_t(written.size()) * 10;
      f->length = 10;
      written.push_back(f);
      ks.insert(f, false);
    }
    std::vector<std::vector<FramePtr>> pending;
    for (const auto& b : batches) {
      // The test keeps the same shared frames it hands over, so an offset set later is visible to
      // the keystore at the commit.
      pending.push_back(batchFrom(b));
      QVERIFY(ks.beginTransaction(pending.back()));
    }
    rec.events.clear();
    size_t oldest = 0;
    for (const QChar outcome : outcomes) {
      if (outcome == 'F') {
        ks.cancelTransaction();
      } else {
        // The offsets must be set before the commit, because afterwards the entries are expected
        // to carry them.
        for (const FramePtr& f : pending[oldest]) {
          f->offset = 5000 + int64_t(written.size()) * 10;
          f->length = 10;
          written.push_back(f);
        }
        ks.commitTransaction();
      }
      ++oldest;
    }
    QCOMPARE(ks.pendingTransactions(), size_t(0));
    QCOMPARE(contentOf(ks), content);
    QCOMPARE(rec.events, events);
    // Every entry points at the written frame that holds its key and value.
    for (size_t i = 0; i < ks.length(); ++i) {
      const Keystore::Entry* entry = ks.getAt(i);
      QVERIFY(!entry->pending);
      // An entry left on a cancelled frame would find nothing here, because such a frame never got
      // an offset. One on the wrong written frame would differ in key or value below.
      const auto frame = std::find_if(written.begin(), written.end(), [&](const FramePtr& f) {
        return f->offset == entry->offset;
      });
      QVERIFY2(frame != written.end(), qPrintable(contentOf(ks).at(int(i))));
      QVERIFY((*frame)->key == ks.keyAt(i));
      QCOMPARE((*frame)->value, entry->value);
      QCOMPARE(*entry->length, uint32_t(10));
    }
  }

  // Compaction keeps the written entries and what pending batches displaced,
  // and moves all of them; a batch not yet written keeps no offset.
  void compactionRangesAndRenumbering() {
    Keystore ks(nullptr, nullptr);
    const auto initial = batchFrom("1=a,2=b,3=c,4=d");
    int64_t at = 0;
    for (const auto& f : initial) {
      f->offset = at;
      f->length = 10;
      at += 10;
      ks.insert(f, false);
    }
    // 2 is replaced and 4 deleted by a pending batch; 5 is new and pending.
    QVERIFY(ks.beginTransaction(batchFrom("2=x,!4,5=y")));
    // Offsets 0 and 20 belong to keys 1 and 3; 10 and 30 are the old frames of 2 and 4, which a
    // failed batch would need again. The pending frames have no place in the file yet and are left
    // out.
    std::vector<FrameRange> ranges = ks.liveRanges();
    std::sort(ranges.begin(), ranges.end(),
              [](const FrameRange& a, const FrameRange& b) { return a.offset < b.offset; });
    std::vector<uint64_t> offsets;
    for (const auto& r : ranges) offsets.push_back(r.offset);
    QCOMPARE(offsets, (std::vector<uint64_t>{0, 10, 20, 30}));

    // 3 was never kept: the other three close up.
    const std::vector<FrameRange> kept{{0, 10}, {10, 10}, {30, 10}};
    // Offsets 0 and 10 stay, and 30 becomes 20, the sum of the two lengths kept before it.
    ks.renumber(OffsetMap(kept));
    QCOMPARE(ks.get(Key(1))->offset, int64_t(0));
    QCOMPARE(ks.get(Key(2))->offset, int64_t(-1));  // the pending batch's own frame
    QCOMPARE(ks.get(Key(5))->offset, int64_t(-1));
    // The failed batch puts back the frames it displaced, at their new places.
    ks.cancelTransaction();
    QCOMPARE(contentOf(ks), (QStringList{"1=a", "2=b", "3=c", "4=d"}));
    QCOMPARE(ks.get(Key(2))->offset, int64_t(10));
    // Only the pending batch still held this frame when the offsets changed, so 20 instead of 30
    // shows that renumbering reaches displaced frames too.
    QCOMPARE(ks.get(Key(4))->offset, int64_t(20));
  }

  void offsetMap_data() {
    QTest::addColumn<QList<qint64>>("asked");
    QTest::addColumn<QList<qint64>>("expected");
    // Kept: 0 (5 bytes), 20 (7), 40 (3), 100 (1) -> 0, 5, 12, 15.
    QTest::newRow("ascending") << QList<qint64>{0, 20, 40, 100} << QList<qint64>{0, 5, 12, 15};
    QTest::newRow("descending") << QList<qint64>{100, 40, 20, 0} << QList<qint64>{15, 12, 5, 0};
    QTest::newRow("skipping and repeating") << QList<qint64>{40, 40, 0, 100} << QList<qint64>{12, 12, 0, 15};
    // Only the exact start of a kept range has a new place. 10 lies in a gap and 101 behind the
    // last start, so both give -1, and the 20 after them must still be found.
    QTest::newRow("not kept or unwritten") << QList<qint64>{10, -1, 101, 20} << QList<qint64>{-1, -1, -1, 5};
  }
  void offsetMap() {
    QFETCH(QList<qint64>, asked);
    QFETCH(QList<qint64>, expected);
    const OffsetMap map({{0, 5}, {20, 7}, {40, 3}, {100, 1}});
    QList<qint64> got;
    for (qint64 old : asked) got << map.newOffset(old);
    QCOMPARE(got, expected);
  }

  // A record displaced by a failed batch returns to the index able to save
  // itself again: bound to its box and key.
  void restoredRecordIsBoundAgain() {
    Keystore ks(kBoxA, nullptr);
    auto original = newStaff("A");
    auto replacement = newStaff("B");
    ks.insert(put(Key(1), Value(original)), false);
    // Beginning the batch releases the original at once, before the outcome of the write is known,
    // so the cancel has to bind it again.
    QVERIFY(ks.beginTransaction({put(Key(1), Value(replacement))}));
    QVERIFY(original->box() == nullptr);
    ks.cancelTransaction();
    QCOMPARE(ks.get(Key(1))->value.as<testrecords::Staff>(), original);
    QCOMPARE(original->box(), kBoxA);
    QVERIFY(original->key() == std::optional<Key>(Key(1)));
  }

  // Undoing touches neither the deleted-entry count nor the highest key.
  void cancelLeavesCountersAlone() {
    Keystore ks(nullptr, nullptr);
    ks.insert(put(Key(1), Value("a")), false);
    // 1=b displaces a and raises the count to 1, and 9=c raises the highest key to 9. Both remain
    // after the cancel, so 10 is next although 9 is gone. A batch refused at its start, by
    // contrast, leaves both as they were.
    QVERIFY(ks.beginTransaction(batchFrom("1=b,9=c")));
    ks.cancelTransaction();
    QCOMPARE(ks.deletedEntries(), size_t(1));
    QCOMPARE(ks.autoIncrement(), int64_t(10));
  }
};

// The guiless main runs the tests on a QCoreApplication, without a display. The moc file has to
// come after the class, because its generated code needs the definition above.
QTEST_GUILESS_MAIN(TestKeystore)
#include "tst_keystore.moc"
