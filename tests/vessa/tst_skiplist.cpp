// The key order and the indexable skip list: ordering, positions, widths
// and height under random operations checked against a plain ordered map.

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>

#include "errors.h"
#include "indexable_skip_list.h"
#include "key.h"

using namespace vessa;

// Lets Key travel through the test data table, whose columns are stored as QVariant. The macro has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(vessa::Key)

namespace {

// Gives the list its order as a type. The result is three-way: negative, zero or positive.
struct Cmp {
  int operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b); }
};
using List = IndexableSkipList<Key, int, Cmp>;

// The same comparator turned into the strict "less than" that std::map needs. List and model thus
// share one order, so the random test checks the list's structure, while the comparator itself is
// checked by the tests on its own.
struct KeyOrder {
  bool operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b) < 0; }
};

// Integer keys get a "#" in front, so that Key(7) and Key("7") do not look alike in a comparison.
QStringList keysOf(const List& list) {
  QStringList out;
  for (const auto& n : list) out << QString::fromStdString(n.key.isInt() ? "#" + n.key.toString() : n.key.toString());
  return out;
}

}  // namespace

class TestSkipList : public QObject {
  Q_OBJECT

 private slots:
  void comparator_data() {
    QTest::addColumn<Key>("a");
    QTest::addColumn<Key>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("integers by value") << Key(2) << Key(10) << -1;
    QTest::newRow("equal integers") << Key(7) << Key(7) << 0;
    // The kind of key decides before its content: every integer precedes every string, however
    // large it is. The next row shows the same from the other side, with "0" after the integer 0.
    QTest::newRow("integer before string") << Key(int64_t{4294967295}) << Key("") << -1;
    QTest::newRow("string after integer") << Key("0") << Key(0) << 1;
    // Compared by code unit, "B" (0x42) comes before "a" (0x61).
    QTest::newRow("no case folding") << Key("B") << Key("a") << -1;
    QTest::newRow("prefix first") << Key("ab") << Key("abc") << -1;
    QTest::newRow("empty first") << Key("") << Key("a") << -1;
    QTest::newRow("equal strings") << Key("été") << Key("été") << 0;
    QTest::newRow("accented after ASCII") << Key("é") << Key("z") << 1;
    // Code units, not code points: U+1F600 is D83D DE00 in UTF-16, below
    // U+FFFF and U+E000, though its UTF-8 bytes sort after theirs.
    QTest::newRow("astral below U+FFFF") << Key("\xF0\x9F\x98\x80") << Key("\xEF\xBF\xBF") << -1;
    // These bytes are U+10000, which is D800 DC00 in UTF-16. D800 lies just below E000 and just
    // above D7FF, so this row and the next pin down both edges of the surrogate range.
    QTest::newRow("astral below U+E000") << Key("\xF0\x90\x80\x80") << Key("\xEE\x80\x80") << -1;
    QTest::newRow("astral above U+D7FF") << Key("\xF0\x90\x80\x80") << Key("\xED\x9F\xBF") << 1;
    // Both share the high surrogate D83D, so the low ones decide: DE00 against DE01.
    QTest::newRow("two astral characters") << Key("\xF0\x9F\x98\x80") << Key("\xF0\x9F\x98\x81") << -1;
    QTest::newRow("difference after a shared prefix") << Key("x\xF0\x9F\x98\x80") << Key("x\xEF\xBF\xBF") << -1;
    // U+FFFF against U+FF01: both UTF-8 forms begin with EF, so the order has to come from the
    // later bytes.
    QTest::newRow("shared lead byte") << Key("\xEF\xBF\xBF") << Key("\xEF\xBC\x81") << 1;
  }

  void comparator() {
    QFETCH(Key, a);
    QFETCH(Key, b);
    QFETCH(int, sign);
    const int r = defaultKeyComparator(a, b);
    // Reduces the result to -1, 0 or 1, because only its sign matters. Swapping the arguments must
    // flip that sign, or a search would go different ways depending on which key is passed first.
    QCOMPARE((r > 0) - (r < 0), sign);
    const int back = defaultKeyComparator(b, a);
    QCOMPARE((back > 0) - (back < 0), -sign);
  }

  // The comparator agrees with comparing UTF-16 code units directly.
  void comparatorMatchesUtf16() {
    // The samples lie on both sides of the surrogate range and include shared prefixes. All 18 are
    // paired with each other and with themselves, 324 comparisons in total.
    const QStringList samples = {"", "a", "B", "ab", "é", "ü", "\u00ff", "\u0100", "\u4e2d",
                                 "\ud7ff", "\ue000", "\uffff", "\U0001F600", "\U00010000",
                                 "a\U0001F600", "a\uffff", "\U0010FFFF", "z"};
    for (const auto& x : samples) {
      for (const auto& y : samples) {
        const int expected = (x < y) ? -1 : (y < x ? 1 : 0);  // QString compares code units
        const int r = defaultKeyComparator(Key(x.toStdString()), Key(y.toStdString()));
        QVERIFY2(((r > 0) - (r < 0)) == expected, qPrintable(x + " vs " + y));
      }
    }
  }

  void orderAndPosition() {
    List list;
    for (const Key& k : {Key(10), Key(2), Key("b"), Key("a"), Key(7)}) list.insert(k, 0);
    QCOMPARE(keysOf(list), QStringList({"#2", "#7", "#10", "a", "b"}));
    QVERIFY(list.at(3).key == Key("a"));
    QCOMPARE(list.checkInvariants(), std::string());
  }

  void replaceKeepsLengthAndPositions() {
    List list;
    for (int k : {5, 1, 3}) list.insert(Key(k), k);
    // Inserting a key that is present swaps the value and returns the old one. Key 3 keeps
    // position 1 among 1, 3, 5, and the length stays 3.
    const auto old = list.insert(Key(3), 33);
    QCOMPARE(old, std::optional<int>(3));
    QCOMPARE(list.length(), size_t(3));
    QCOMPARE(list.at(1).value, 33);
    QCOMPARE(list.find(Key(3))->value, 33);
    QCOMPARE(list.checkInvariants(), std::string());
  }

  void removeAbsentAndOnly() {
    List list;
    QCOMPARE(list.remove(Key(1)), std::optional<int>());
    list.insert(Key("k"), 9);
    QCOMPARE(list.remove(Key("k")), std::optional<int>(9));
    QCOMPARE(list.length(), size_t(0));
    // An empty list still has one level, so the height never falls to 0.
    QCOMPARE(list.height(), 1);
    QVERIFY(list.find(Key("k")) == nullptr);
    QVERIFY_THROWS_EXCEPTION(RangeError, list.at(0));
  }

  void positionOutOfRange_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one past the end") << 5 << 5;
    QTest::newRow("far past the end") << 5 << 1000;
  }

  void positionOutOfRange() {
    QFETCH(int, count);
    QFETCH(int, index);
    List list;
    for (int i = 0; i < count; ++i) list.insert(Key(i), i);
    QVERIFY_THROWS_EXCEPTION(RangeError, list.at(size_t(index)));
  }

  // With a coin that always says "one more level", every node climbs as far
  // as allowed: the height grows by one per insertion and stops at 12.
  void twelveLevelRule() {
    List list(Cmp(), [] { return true; });
    for (int i = 0; i < 30; ++i) {
      list.insert(Key(i), i);
      // The height starts at 1 and the first insertion (i = 0) makes it 2. At i = 10 it reaches 12
      // and stays there for the remaining insertions.
      QCOMPARE(list.height(), std::min(i + 2, 12));
    }
    for (const auto& n : list) QVERIFY(n.levels() <= 12);
    QCOMPARE(list.checkInvariants(), std::string());
    for (int i = 0; i < 30; ++i) QCOMPARE(list.at(size_t(i)).value, i);
  }

  // One deletion lowers the height by at most one level.
  void heightShrinksOneLevelPerDeletion() {
    List list(Cmp(), [] { return true; });
    for (int i = 0; i < 5; ++i) list.insert(Key(i), i);
    QCOMPARE(list.height(), 6);
    int height = list.height();
    // Deletes from the highest key down, so the node added last, which reaches the top level, goes
    // first.
    for (int i = 4; i >= 0; --i) {
      list.remove(Key(i));
      QVERIFY(list.height() >= height - 1);
      height = list.height();
      QCOMPARE(list.checkInvariants(), std::string());
    }
    QCOMPARE(list.length(), size_t(0));
  }

  // Appends in key order take the finger's short path; removing the last
  // entries and inserting in the middle must keep the finger on the last node
  // of every level, so that later appends still land in the right place.
  void appendsAroundTheEnd() {
    // A fixed seed makes each run repeat the same steps. The coin draws from the same generator,
    // so adding or removing a draw changes everything after it.
    std::mt19937 random(4);
    List list(Cmp(), [&random] { return (random() & 1u) == 0; });
    std::vector<int> model;
    int next = 0;
    for (int step = 0; step < 2000; ++step) {
      // Out of ten actions, 0 to 5 append, 6 and 7 remove the last entry, 8 and 9 insert an odd
      // key. An empty model always appends, so model.back() is never called without an entry.
      const unsigned action = random() % 10;
      if (action < 6 || model.empty()) {
        // next only grows, even after removals, so an appended key is always above all keys in the
        // list.
        next += 2;
        list.insert(Key(next), next);
        model.push_back(next);
      } else if (action < 8) {
        list.remove(Key(model.back()));
        model.pop_back();
      } else {
        // With next = 10 this gives an odd number from 1 to 11. It can therefore land past the
        // last key too, but still below 12, the next key to be appended.
        const int odd = 2 * int(random() % unsigned(next / 2 + 1)) + 1;  // between existing keys
        if (!list.find(Key(odd))) {
          list.insert(Key(odd), odd);
          model.insert(std::lower_bound(model.begin(), model.end(), odd), odd);
        }
      }
      QCOMPARE(list.checkInvariants(), std::string());
    }
    QCOMPARE(list.length(), model.size());
    for (size_t i = 0; i < model.size(); ++i) QCOMPARE(list.at(i).value, model[i]);
  }

  // Removals one after the other start from the previous removal's path
  // when the key comes later: runs in ascending order, with gaps, going back,
  // across integer and text keys, and an insertion between two removals.
  void removalRuns_data() {
    QTest::addColumn<QList<int>>("removed");  // positions in the starting order; -1 inserts "m"
    QTest::newRow("ascending, every other key") << QList<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
    QTest::newRow("ascending, far apart") << QList<int>{1, 57, 58, 140, 199};
    QTest::newRow("descending") << QList<int>{199, 150, 149, 3, 0};
    QTest::newRow("ascending, then back") << QList<int>{10, 20, 30, 5, 6, 7};
    QTest::newRow("into the text keys") << QList<int>{150, 180, 190, 195, 199};
    QTest::newRow("an insertion between") << QList<int>{10, 11, -1, 12, 13, 160};
  }

  void removalRuns() {
    QFETCH(QList<int>, removed);
    std::mt19937 random(11);
    List list(Cmp(), [&random] { return (random() & 1u) == 0; });
    std::map<Key, int, KeyOrder> model;
    // 150 integer keys, then 50 text keys ("t000"...), which sort after them.
    std::vector<Key> keys;
    for (int i = 0; i < 200; ++i) {
      char text[8];
      std::snprintf(text, sizeof text, "t%03d", i);
      keys.push_back(i < 150 ? Key(i * 3) : Key(std::string(text)));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      list.insert(keys[i], int(i));
      model[keys[i]] = int(i);
    }
    for (int position : removed) {
      if (position < 0) {
        list.insert(Key("m"), -1);
        model[Key("m")] = -1;
      } else {
        auto* node = list.find(keys[size_t(position)]);
        QVERIFY(node);
        list.removeNode(node);
        model.erase(keys[size_t(position)]);
      }
      QCOMPARE(list.checkInvariants(), std::string());
    }
    QCOMPARE(list.length(), model.size());
    size_t i = 0;
    for (const auto& [k, v] : model) {
      QVERIFY(list.at(i).key == k);
      QCOMPARE(list.at(i).value, v);
      ++i;
    }
  }

  // Random inserts, replacements and deletions against std::map: same order,
  // same values by key and by position, widths always right.
  void randomOperations_data() {
    // One step in three is a deletion in every row. The key space decides how often a key is
    // already present: with 25 or 60 keys over 3000 steps it often is, with 5000 most insertions
    // are new.
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("keySpace");
    QTest::newRow("dense integers") << 1u << 60;
    QTest::newRow("sparse mixed keys") << 2u << 5000;
    QTest::newRow("many deletions") << 3u << 25;
  }

  void randomOperations() {
    QFETCH(uint, seed);
    QFETCH(int, keySpace);
    std::mt19937 random(seed);
    List list(Cmp(), [&random] { return (random() & 1u) == 0; });
    std::map<Key, int, KeyOrder> model;
    auto randomKey = [&] {
      const int n = int(random() % uint(keySpace));
      return (n % 3 == 0) ? Key("s" + std::to_string(n)) : Key(n);
    };
    for (int step = 0; step < 3000; ++step) {
      const Key k = randomKey();
      if (random() % 3 == 0) {
        const auto removed = list.remove(k);
        const auto it = model.find(k);
        QCOMPARE(removed.has_value(), it != model.end());
        if (it != model.end()) {
          QCOMPARE(*removed, it->second);
          model.erase(it);
        }
      } else {
        const auto old = list.insert(k, step);
        const auto it = model.find(k);
        QCOMPARE(old.has_value(), it != model.end());
        model[k] = step;
      }
      if (step % 100 == 0) QCOMPARE(list.checkInvariants(), std::string());
    }
    QCOMPARE(list.checkInvariants(), std::string());
    QCOMPARE(list.length(), model.size());
    size_t i = 0;
    for (const auto& [k, v] : model) {
      QVERIFY(list.at(i).key == k);
      QCOMPARE(list.at(i).value, v);
      QCOMPARE(list.find(k)->value, v);
      ++i;
    }
    QVERIFY(list.height() <= 12);
    // The walk through the slabs steps over freed and reused slots of every
    // size and meets each live node once.
    std::map<Key, int, KeyOrder> visited;
    list.forEachInMemoryOrder([&](const List::Node& n) { QVERIFY(visited.emplace(n.key, n.value).second); });
    QVERIFY(visited == model);
  }
};

QTEST_GUILESS_MAIN(TestSkipList)
#include "tst_skiplist.moc"
