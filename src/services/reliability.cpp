#include "reliability.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace reliability {

namespace {

constexpr qint64 kHourMs = 3600LL * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;

const QLocale& french() {
  static const QLocale locale = [] {
    QLocale l(QLocale::French, QLocale::France);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
  }();
  return locale;
}

const QString kNone = QStringLiteral("—");

// The date and time as written, read as if it were UTC: no time zone lookup,
// and never more than a day from the true instant (offsets stay within ±14 h).
qint64 wallClockMs(const QDateTime& dt) {
  return (dt.date().toJulianDay() - 2440588) * kDayMs + dt.time().msecsSinceStartOfDay();
}
const QChar kNoBreakSpace(0x00A0);

}  // namespace

QDateTime periodStart(Period period, const QDateTime& now, const QDateTime& commissioning,
                      const std::vector<Breakdown>& breakdowns) {
  // Nothing is down before it is in service: the history starts at the
  // commissioning date, or at a breakdown recorded before it.
  QDateTime origin = commissioning;
  for (const Breakdown& b : breakdowns)
    if (b.start.isValid() && (!origin.isValid() || b.start < origin)) origin = b.start;
  if (origin.isValid() && origin > now) origin = now;

  QDateTime start;
  switch (period) {
    case Period::Days90: start = now.addDays(-90); break;
    case Period::Days365: start = now.addDays(-365); break;
    case Period::Everything: return origin.isValid() ? origin : now;
  }
  return origin.isValid() && origin > start ? origin : start;
}

std::optional<qint64> Instants::steadyOffset(const QDateTime& first, const QDateTime& last) {
  const qint64 atFirst = wallClockMs(first) - first.toMSecsSinceEpoch();
  const qint64 atLast = wallClockMs(last) - last.toMSecsSinceEpoch();
  return atFirst == atLast ? std::optional<qint64>(atFirst) : std::nullopt;
}

qint64 Instants::of(const QDateTime& dateTime) {
  if (dateTime.timeSpec() != Qt::LocalTime) return dateTime.toMSecsSinceEpoch();
  const QDate day = dateTime.date();
  const QTime lastMs(23, 59, 59, 999);
  const qint64 monthKey = qint64(day.year()) * 12 + day.month();
  auto month = monthOffsets_.constFind(monthKey);
  if (month == monthOffsets_.constEnd()) {
    const QDate first(day.year(), day.month(), 1);
    month = monthOffsets_.insert(
        monthKey, steadyOffset(QDateTime(first, QTime(0, 0)),
                               QDateTime(first.addDays(first.daysInMonth() - 1), lastMs)));
  }
  if (*month) return wallClockMs(dateTime) - **month;
  auto found = dayOffsets_.constFind(day.toJulianDay());
  if (found == dayOffsets_.constEnd())
    found = dayOffsets_.insert(day.toJulianDay(),
                               steadyOffset(QDateTime(day, QTime(0, 0)), QDateTime(day, lastMs)));
  return *found ? wallClockMs(dateTime) - **found : dateTime.toMSecsSinceEpoch();
}

std::optional<qint64> repairedAt(const Breakdown& breakdown, qint64 untilMs, Instants& instants) {
  if (!breakdown.repaired || !breakdown.repaired->isValid()) return std::nullopt;
  const qint64 at = instants.of(*breakdown.repaired);
  if (at > untilMs) return std::nullopt;
  return at;
}

std::optional<qint64> timeToRepairMs(qint64 startMs, std::optional<qint64> repairedMs) {
  if (!repairedMs || *repairedMs < startMs) return std::nullopt;
  return *repairedMs - startMs;
}

Figures compute(const std::vector<Breakdown>& breakdowns, const QDateTime& start,
                const QDateTime& now) {
  Instants instants;
  return compute(breakdowns, start, now, instants);
}

Figures compute(const std::vector<Breakdown>& breakdowns, const QDateTime& start,
                const QDateTime& now, Instants& instants) {
  Figures f;
  // Milliseconds since the epoch: one conversion per date, then plain sums.
  // A local date's conversion asks the time zone each time, the most costly
  // step here: a breakdown repaired well before the period, or reported well
  // after now, is passed over on its written date and time alone.
  const qint64 from = instants.of(start);
  const qint64 to = instants.of(now);
  const qint64 earliest = wallClockMs(start) - 2 * kDayMs;
  const qint64 latest = wallClockMs(now) + 2 * kDayMs;
  f.periodMs = std::max<qint64>(0, to - from);

  std::vector<std::pair<qint64, qint64>> down;
  down.reserve(breakdowns.size());
  qint64 repairSum = 0;
  int repaired = 0;
  for (const Breakdown& b : breakdowns) {
    if (!b.start.isValid()) continue;
    const qint64 written = wallClockMs(b.start);
    if (written > latest) continue;
    if (written < earliest && b.repaired && b.repaired->isValid() &&
        wallClockMs(*b.repaired) < earliest)
      continue;
    const qint64 s = instants.of(b.start);
    const std::optional<qint64> r = repairedAt(b, to, instants);
    const bool backwards = r && *r < s;
    if (s >= from && s <= to) {
      ++f.breakdowns;
      if (const auto took = timeToRepairMs(s, r)) {
        repairSum += *took;
        ++repaired;
      }
    }
    if (backwards) continue;
    const qint64 a = std::max(s, from);
    const qint64 e = std::min(r.value_or(to), to);
    if (e > a) down.emplace_back(a, e);
  }

  // The union of the intervals: overlapping breakdowns are down once.
  std::sort(down.begin(), down.end());
  qint64 covered = 0;
  qint64 reach = from;
  for (const auto& [a, e] : down) {
    const qint64 begin = std::max(a, reach);
    if (e > begin) {
      covered += e - begin;
      reach = e;
    }
  }
  f.downtimeMs = covered;

  const qint64 up = f.periodMs - f.downtimeMs;
  if (repaired > 0) f.mttrMs = double(repairSum) / repaired;
  if (f.breakdowns > 0) f.mtbfMs = double(up) / f.breakdowns;
  if (f.periodMs > 0) f.availability = double(up) / double(f.periodMs);
  return f;
}

QString durationText(std::optional<double> ms) {
  if (!ms) return kNone;
  if (*ms < 2 * kDayMs)
    return french().toString(*ms / kHourMs, 'f', 1) + kNoBreakSpace + QLatin1Char('h');
  return french().toString(*ms / kDayMs, 'f', 1) + kNoBreakSpace + QLatin1Char('j');
}

QString percentText(std::optional<double> ratio) {
  if (!ratio) return kNone;
  return french().toString(*ratio * 100.0, 'f', 1) + kNoBreakSpace + QLatin1Char('%');
}

}  // namespace reliability
