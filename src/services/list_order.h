#pragma once
// A date-time as one number that sorts as the dates are shown to the user.
//
// Two QDateTime in local time compare without a time-zone conversion only
// when both sit on the same side of a daylight-saving change; otherwise Qt
// converts each one through the C library's mktime, which costs more than
// the rest of a long list's rebuild. Sorting on this number never converts
// a local time.

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace list_order {

// Milliseconds of local wall-clock time; an invalid date counts as the
// earliest of all.
inline qint64 localSortKey(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return std::numeric_limits<qint64>::min();
  const QDateTime local = dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
  // Days far beyond any real date are held where the product cannot overflow.
  constexpr qint64 kFarDays = 100'000'000'000;
  const qint64 day = std::clamp<qint64>(local.date().toJulianDay(), -kFarDays, kFarDays);
  return day * 86'400'000 + local.time().msecsSinceStartOfDay();
}

// A record with the sort key of its date.
template <class Record>
struct Dated {
  std::shared_ptr<Record> record;
  qint64 key;
};

// The records, latest date first, through their sort keys, each with its
// key; records of the same moment keep their order in `records` (the box's
// key order). Null records are left out. `dateOf` may return a reference:
// then no date is copied.
template <class Record, class DateOf>
std::vector<Dated<Record>> latestFirstWithKeys(std::vector<std::shared_ptr<Record>> records,
                                               DateOf dateOf) {
  struct Order {
    qint64 date;
    quint32 position;
  };
  std::vector<Order> order;
  order.reserve(records.size());
  // Records in key order lie anywhere in memory: the ones a few steps ahead
  // are asked for before their dates are read.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i + kAhead < records.size() && records[i + kAhead]) {
      const char* ahead = reinterpret_cast<const char*>(records[i + kAhead].get());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (records[i]) order.push_back({localSortKey(dateOf(*records[i])), quint32(i)});
  }
  std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
    return a.date != b.date ? a.date > b.date : a.position < b.position;
  });
  std::vector<Dated<Record>> sorted;
  sorted.reserve(order.size());
  for (const Order& o : order) sorted.push_back({std::move(records[o.position]), o.date});
  return sorted;
}

// The same, the records alone.
template <class Record, class DateOf>
std::vector<std::shared_ptr<Record>> latestFirst(std::vector<std::shared_ptr<Record>> records,
                                                 DateOf dateOf) {
  std::vector<std::shared_ptr<Record>> sorted;
  auto dated = latestFirstWithKeys(std::move(records), std::move(dateOf));
  sorted.reserve(dated.size());
  for (auto& d : dated) sorted.push_back(std::move(d.record));
  return sorted;
}

}  // namespace list_order
