// The key index's hash index: finds, insertions and removals against a plain
// set, with hashes chosen so that items share home slots, probe past the
// last slot to the first, and move back across it when an item before them
// leaves.

#include <QtTest>

#include <set>
#include <vector>

#include "flat_pointer_set.h"

using vessa::FlatPointerSet;

namespace {

struct Item {
  int id;
  uint64_t hash;
};

}  // namespace

class TestFlatPointerSet : public QObject {
  Q_OBJECT

 private slots:
  // Each step: a positive id inserts that item, a negative one erases it.
  // Items hash to (id % 100) * 1000 + home: `home` is the home slot in a
  // set of 16 slots, so several items can share one, and a home near the
  // end makes probes run past the last slot.
  void againstAPlainSet_data() {
    QTest::addColumn<QList<int>>("homes");  // home slot of item i (index)
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("one home slot for all")
        << QList<int>{0, 3, 3, 3, 3, 3, 3} << QList<int>{1, 2, 3, 4, -2, 5, 6, -1, -4, 2};
    QTest::newRow("past the last slot")
        << QList<int>{0, 14, 15, 15, 14, 15, 0} << QList<int>{1, 2, 3, 4, 5, 6, -2, -3, 3, -1};
    QTest::newRow("followers move back across the end")
        << QList<int>{0, 15, 15, 15, 0, 1, 0} << QList<int>{1, 2, 3, 4, 5, 6, -1, -2, -4};
    QTest::newRow("an item at its home slot stays there")
        << QList<int>{0, 3, 4, 4} << QList<int>{1, 2, 3, -1, -3, 3};
    QTest::newRow("erasing what is not there")
        << QList<int>{0, 5, 5, 6} << QList<int>{1, -2, 2, -3, 3, -3, -3};
    QTest::newRow("growing keeps every item")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -5};
  }

  void againstAPlainSet() {
    QFETCH(QList<int>, homes);
    QFETCH(QList<int>, steps);
    std::vector<Item> items;
    for (int i = 0; i < homes.size(); ++i) items.push_back({i, uint64_t(i % 100) * 1000 * 16 + uint64_t(homes[i])});
    FlatPointerSet<Item> set;
    set.reserve(12);
    QCOMPARE(set.capacity(), size_t(16));
    std::set<int> model;
    for (int step : steps) {
      Item& item = items[size_t(std::abs(step))];
      if (step > 0) {
        set.insert(&item, item.hash);
        model.insert(item.id);
      } else {
        QCOMPARE(set.erase(&item, item.hash), model.erase(item.id) == 1);
      }
      QCOMPARE(set.size(), model.size());
      for (Item& other : items) {
        Item* found = set.find(other.hash, [&](const Item* i) { return i->id == other.id; });
        QCOMPARE(found != nullptr, model.count(other.id) == 1);
        if (found) QCOMPARE(found, &other);
      }
    }
    std::set<int> visited;
    set.forEach([&](const Item* i) { QVERIFY(visited.insert(i->id).second); });
    QVERIFY(visited == model);
  }

  // Items of one hash are told apart by the comparison alone.
  void sameHashDifferentItems() {
    Item a{1, 42}, b{2, 42}, c{3, 42};
    FlatPointerSet<Item> set;
    set.insert(&a, a.hash);
    set.insert(&b, b.hash);
    set.insert(&c, c.hash);
    QVERIFY(set.erase(&b, b.hash));
    QCOMPARE(set.find(42, [](const Item* i) { return i->id == 3; }), &c);
    QCOMPARE(set.find(42, [](const Item* i) { return i->id == 2; }), nullptr);
    QCOMPARE(set.find(42, [](const Item* i) { return i->id == 1; }), &a);
  }
};

QTEST_GUILESS_MAIN(TestFlatPointerSet)
#include "tst_flat_pointer_set.moc"
