/*
 * Turns entries and days into positions, cells and indices through free functions that keep no
 * state between calls. For a timeline row, the days from visibleDays go to layoutRow, which cuts
 * each entry to the shown hours with clipToDay and then has assignLanes split the overlaps.
 * hiddenInRow applies the same clipToDay test to collect what the row leaves out. The month grid
 * and the day list go by whole days instead, through daysOf. Results name entries by index, so
 * they hold only for the list they were computed from.
 */
#include "calendar_geometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace calendar {

namespace {

QDateTime at(QDate day, int hour) { return QDateTime(day, QTime(hour, 0)); }

// Seconds from a to b, as a fraction of an hour.
double hoursBetween(const QDateTime& a, const QDateTime& b) {
  return double(a.secsTo(b)) / 3600.0;
}

// The first and last day an entry touches, from its fields alone (no time
// zone arithmetic: a page reads thousands of entries). An entry that ends at
// midnight does not touch the day it ends on.
std::pair<QDate, QDate> daysOf(const CalendarEntry& e) {
  const QDate first = e.start.date();
  QDate last = e.end.date();
  if (last > first && e.end.time() == QTime(0, 0)) last = last.addDays(-1);
  // An end before the start would give a reversed range; such an entry counts on its start day
  // alone.
  return {first, std::max(first, last)};
}

void sortByStart(QList<int>& indices, const QList<CalendarEntry>& entries) {
  // The stable sort keeps list order among entries with equal starts.
  std::stable_sort(indices.begin(), indices.end(), [&entries](int a, int b) {
    return entries[a].start < entries[b].start;
  });
}

}  // namespace

QString viewLabel(View view) {
  switch (view) {
    case View::Day: return QStringLiteral("Jour");
    case View::Week: return QStringLiteral("Semaine");
    case View::Month: return QStringLiteral("Mois");
    case View::Schedule: return QStringLiteral("Liste (Tous)");
  }
  return {};
}

QString initials(const QString& name) {
  const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  QString result = words.first().left(1);
  if (words.size() >= 2) result += words.last().left(1);
  return result.toUpper();
}

QDate monthGridStart(QDate display) {
  const QDate first(display.year(), display.month(), 1);
  // dayOfWeek runs from 1 for Monday to 7 for Sunday. 1 December 2026 is a Tuesday, so the grid
  // starts one day earlier, on 30 November.
  return first.addDays(1 - first.dayOfWeek());
}

QList<QDate> visibleDays(View view, QDate display) {
  QList<QDate> days;
  switch (view) {
    case View::Day:
      days << display;
      break;
    case View::Week: {
      const QDate monday = display.addDays(1 - display.dayOfWeek());
      for (int i = 0; i < 5; ++i) days << monday.addDays(i);
      break;
    }
    case View::Month: {
      const QDate start = monthGridStart(display);
      for (int i = 0; i < kMonthGridDays; ++i) days << start.addDays(i);
      break;
    }
    case View::Schedule:
      break;
  }
  return days;
}

QDate pageStep(View view, QDate display, int direction) {
  switch (view) {
    case View::Day: return display.addDays(direction);
    case View::Week: return display.addDays(7 * direction);
    // addMonths shortens the day to fit the target month: 31 January steps to 28 February in a
    // common year, and stepping back then gives 28 January.
    case View::Month: return display.addMonths(direction);
    case View::Schedule: return display;
  }
  return display;
}

std::optional<SlotSpan> clipToDay(const QDateTime& start, const QDateTime& end, QDate day) {
  const QDateTime first = at(day, kFirstHour);
  const QDateTime last = at(day, kLastHour);
  // An entry with no length, or with its end before its start, is treated as a point at its start.
  // A point at 08:00 is kept, one at 18:00 is not.
  if (end <= start) {
    if (start < first || start >= last) return std::nullopt;
    const double p = hoursBetween(first, start);
    return SlotSpan{p, p};
  }
  if (start >= last || end <= first) return std::nullopt;
  const QDateTime from = std::max(start, first);
  const QDateTime to = std::min(end, last);
  // 07:00 to 09:30 gives 0 to 1.5.
  return SlotSpan{hoursBetween(first, from), hoursBetween(first, to)};
}

void assignLanes(QList<TimelineBlock>& blocks) {
  QList<int> order(blocks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&blocks](int a, int b) {
    return blocks[a].from < blocks[b].from;
  });
  QList<double> laneEnds;  // where each lane of the current group is free again
  QList<int> group;
  double groupEnd = -1;
  // The lane count is known only once the group is complete, so it is written back to the members
  // here.
  auto closeGroup = [&] {
    for (int i : group) blocks[i].lanes = int(laneEnds.size());
    group.clear();
    laneEnds.clear();
  };
  for (int i : order) {
    TimelineBlock& b = blocks[i];
    // Blocks come by start, so one starting at or after the furthest end so far cannot overlap the
    // group. Blocks 0–2, 1–3 and 2–4 stay one group: the third starts before 3 and reuses lane 0,
    // free again at 2, so all three get two lanes.
    if (!group.isEmpty() && b.from >= groupEnd) closeGroup();
    // A block of no length still occupies its point: a later block that
    // starts there overlaps it.
    const double end = std::max(b.to, b.from + 1e-9);
    int lane = 0;
    while (lane < laneEnds.size() && laneEnds[lane] > b.from) ++lane;
    if (lane == laneEnds.size()) laneEnds << end;
    else laneEnds[lane] = end;
    b.lane = lane;
    group << i;
    groupEnd = group.size() == 1 ? end : std::max(groupEnd, end);
  }
  // No later block closes the last group, so its lane counts are set here.
  closeGroup();
}

QList<int> entriesWithin(const QList<CalendarEntry>& entries, const QList<QDate>& days) {
  QList<int> result;
  if (days.isEmpty()) return result;
  const QDateTime rangeStart = days.first().startOfDay();
  const QDateTime rangeEnd = days.last().addDays(1).startOfDay();
  for (int i = 0; i < entries.size(); ++i) {
    const CalendarEntry& e = entries[i];
    // Taking the later of start and end places an entry with a reversed end by its start.
    if (e.start >= rangeEnd || std::max(e.start, e.end) < rangeStart) continue;
    result << i;
  }
  return result;
}

QList<TimelineBlock> layoutRow(const QList<CalendarEntry>& entries, qint64 resourceId,
                               const QList<QDate>& days, const QList<int>* candidates) {
  QList<TimelineBlock> blocks;
  if (days.isEmpty()) return blocks;
  const QList<int> all = candidates ? QList<int>() : entriesWithin(entries, days);
  for (int i : candidates ? *candidates : all) {
    const CalendarEntry& e = entries[i];
    if (!e.resourceIds.contains(resourceId)) continue;
    for (int d = 0; d < days.size(); ++d) {
      // An entry over several days gives a block for each. From Monday 16:00 to Tuesday 10:00 on a
      // week page, it gives 8–10 and 10–12.
      if (const auto span = clipToDay(e.start, e.end, days[d])) {
        blocks << TimelineBlock{i, d, d * kSlotsPerDay + span->from, d * kSlotsPerDay + span->to};
      }
    }
  }
  assignLanes(blocks);
  return blocks;
}

QDateTime slotAt(const QList<QDate>& days, double x, double slotWidth) {
  if (slotWidth <= 0 || x < 0 || days.isEmpty()) return {};
  // With slots 40 wide, x = 510 falls in slot 12: the second day, third slot, 10:00.
  const int slot = int(std::floor(x / slotWidth));
  const int day = slot / kSlotsPerDay;
  if (day >= days.size()) return {};
  return at(days[day], kFirstHour + slot % kSlotsPerDay);
}

double fitSlotWidth(double available, int slotCount, double minimum) {
  return std::max(minimum, available / std::max(1, slotCount));
}

int hourLabelStep(double slotWidth, double labelWidth) {
  // These steps divide the ten slots of a day, so labels fall on the same hours in each column.
  // Slots 30 wide with labels 50 wide give step 2; when even 5 is too narrow, one label per day
  // remains.
  for (int step : {1, 2, 5})
    if (step * slotWidth >= labelWidth) return step;
  return kSlotsPerDay;
}

QList<HiddenGroup> hiddenInRow(const QList<CalendarEntry>& entries, qint64 resourceId, View view,
                               const QList<QDate>& days) {
  QList<HiddenGroup> groups;
  if (days.isEmpty() || (view != View::Day && view != View::Week)) return groups;
  // The week view also answers for its weekend, which it does not draw.
  QList<QDate> looked = days;
  if (view == View::Week) looked << days.last().addDays(1) << days.last().addDays(2);
  QList<int> candidates = entriesWithin(entries, looked);
  // Sorting before grouping puts each group's entries in start order and lets its earliest entry
  // set the group's day.
  sortByStart(candidates, entries);
  for (int i : candidates) {
    const CalendarEntry& e = entries[i];
    if (!e.resourceIds.contains(resourceId)) continue;
    // One visible part on a shown day is enough to leave the entry out, even if the rest lies
    // outside the hours.
    const bool drawn = std::any_of(days.begin(), days.end(), [&e](QDate day) {
      return clipToDay(e.start, e.end, day).has_value();
    });
    if (drawn) continue;
    const QDate first = std::max(daysOf(e).first, looked.first());
    // On a week page Saturday is 5 days from Monday and Sunday 6; both are capped to column 4,
    // Friday's.
    const int column = int(std::min<qint64>(days.first().daysTo(first), days.size() - 1));
    auto group = std::find_if(groups.begin(), groups.end(),
                              [column](const HiddenGroup& g) { return g.column == column; });
    if (group == groups.end()) {
      groups << HiddenGroup{column, first, {}};
      // Appending may move the list's storage, so the iterator is taken again.
      group = groups.end() - 1;
    }
    group->entries << i;
  }
  std::sort(groups.begin(), groups.end(),
            [](const HiddenGroup& a, const HiddenGroup& b) { return a.column < b.column; });
  return groups;
}

QDateTime nextWorkingHour(const QDateTime& instant) {
  const QDateTime local = instant.toLocalTime();
  QDate day = local.date();
  int hour = local.time().hour();
  // Any part of an hour rounds up. 23:30 makes the hour 24, which the check below turns into the
  // next morning before a QTime is built from it.
  if (local.time() != QTime(hour, 0)) ++hour;
  if (hour < kFirstHour) hour = kFirstHour;
  // The slot must end by 18:00; past that, the next morning.
  if (hour > kLastHour - 1) {
    day = day.addDays(1);
    hour = kFirstHour;
  }
  // A weekend day moves on to Monday and drops its own hour: Saturday 11:00 gives Monday 08:00.
  while (day.dayOfWeek() > 5) {
    day = day.addDays(1);
    hour = kFirstHour;
  }
  return QDateTime(day, QTime(hour, 0));
}

QList<int> entriesOfDay(const QList<CalendarEntry>& entries, QDate day) {
  QList<int> result;
  for (int i = 0; i < entries.size(); ++i) {
    const auto [first, last] = daysOf(entries[i]);
    if (first <= day && day <= last) result << i;
  }
  sortByStart(result, entries);
  return result;
}

QList<MonthCell> monthCells(const QList<CalendarEntry>& entries, QDate display) {
  const QDate gridStart = monthGridStart(display);
  QList<MonthCell> cells(kMonthGridDays);
  for (int d = 0; d < kMonthGridDays; ++d) {
    cells[d].date = gridStart.addDays(d);
    // The month alone is enough, since 42 days cannot reach the same month of another year.
    cells[d].inMonth = cells[d].date.month() == display.month();
  }
  // One pass over the entries, each put in the cells of the days it touches.
  QList<QList<int>> perDay(kMonthGridDays);
  const QDate gridEnd = gridStart.addDays(kMonthGridDays - 1);
  for (int i = 0; i < entries.size(); ++i) {
    auto [first, last] = daysOf(entries[i]);
    // Clamping to the grid keeps the perDay index within 0 to 41. An entry wholly outside ends up
    // with first after last, and the loop does not run.
    first = std::max(first, gridStart);
    last = std::min(last, gridEnd);
    for (QDate day = first; day <= last; day = day.addDays(1))
      perDay[gridStart.daysTo(day)] << i;
  }
  for (int d = 0; d < kMonthGridDays; ++d) {
    QList<int>& list = perDay[d];
    sortByStart(list, entries);
    // The list is sorted first so that the earliest entries are the ones drawn. Five entries give
    // three shown and a count of 2.
    cells[d].shown = list.mid(0, kMonthCellEntries);
    cells[d].more = int(std::max<qsizetype>(0, list.size() - kMonthCellEntries));
  }
  return cells;
}

QList<int> scheduleOrder(const QList<CalendarEntry>& entries) {
  QList<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  sortByStart(order, entries);
  return order;
}

}  // namespace calendar
