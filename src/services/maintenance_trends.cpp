/*
 * Sums interventions and breakdowns into twelve monthly buckets, then derives averages, shares and
 * downtime on request. Records are added in any order; each updates its month directly, and
 * breakdowns that may touch the period are also kept as intervals for the downtime. The result
 * works on a copy of the sums, so it can be asked for again after more records. A separate helper
 * picks round tick steps for a chart axis.
 */
#include "maintenance_trends.h"

#include <algorithm>
#include <cmath>

namespace trends {

namespace {

const QString kPreventive = QStringLiteral("Préventive");

}  // namespace

TrendsBuilder::TrendsBuilder(const QDateTime& now, Scope scope) : now_(now), scope_(scope) {
  // Starting from the first of the month keeps the month arithmetic exact. With now in March 2026,
  // going back 11 months gives 1 April 2025.
  const QDate first = QDate(now.date().year(), now.date().month(), 1).addMonths(1 - kMonths);
  start_ = QDateTime(first, QTime(0, 0));
  nowMs_ = instants_.of(now);
  figures_.months.resize(kMonths);
  for (int i = 0; i < kMonths; ++i) figures_.months[i].month = first.addMonths(i);
}

int TrendsBuilder::monthIndex(const QDate& date) const {
  const QDate& first = figures_.months.front().month;
  // Counts whole months, ignoring the day. With a period starting in April 2025, February 2026
  // gives 12 + 2 - 4 = 10, and March 2025 gives -1.
  const int index = (date.year() - first.year()) * 12 + date.month() - first.month();
  return index >= 0 && index < kMonths ? index : -1;
}

void TrendsBuilder::addEquipement(const QString& id, const QString& name) {
  names_.insert(id, name);
}

void TrendsBuilder::addIntervention(const QDateTime& start, double cost, const QString& type) {
  // date() reads the written date: no time zone lookup per record.
  const int index = monthIndex(start.date());
  if (index < 0) return;
  MonthFigures& month = figures_.months[index];
  if (type == kPreventive) {
    month.preventiveCost += cost;
    ++month.preventiveCount;
  } else {
    month.correctiveCost += cost;
    ++month.correctiveCount;
  }
}

void TrendsBuilder::addBreakdown(const QString& equipementId, const QDateTime& start,
                                 const std::optional<QDateTime>& repaired) {
  if (!start.isValid()) return;
  const QDate day = start.date();
  const int index = monthIndex(day);
  // A start outside the twelve months skips the counts but not the downtime below, since a
  // breakdown begun before the period can still run into it.
  if (index >= 0) {
    MonthFigures& month = figures_.months[index];
    ++month.breakdowns;
    const reliability::Breakdown breakdown{start, repaired};
    // Breakdowns without a repair time are left out of both the sum and its count, so they do not
    // pull the average down.
    if (const auto took = reliability::timeToRepairMs(
            instants_.of(start), reliability::repairedAt(breakdown, nowMs_, instants_))) {
      repairSumMs_[index] += *took;
      ++repairedCount_[index];
    }
  }

  // Downtime: only a breakdown that may overlap the period, judged on its
  // written dates with a day to spare for time zone offsets.
  if (day > now_.date().addDays(1)) return;
  if (repaired && repaired->isValid() && repaired->date() < start_.date().addDays(-1)) return;
  // For a single machine all breakdowns share the empty key, which is the one result() looks up.
  downtime_[scope_ == Scope::Register ? equipementId : QString()].push_back({start, repaired});
}

Figures TrendsBuilder::result() const {
  Figures f = figures_;
  for (int i = 0; i < kMonths; ++i) {
    MonthFigures& month = f.months[i];
    if (repairedCount_[i] > 0) month.mttrMs = double(repairSumMs_[i]) / repairedCount_[i];
    f.totalCost += month.preventiveCost + month.correctiveCost;
    f.interventionCount += month.preventiveCount + month.correctiveCount;
    f.preventiveCount += month.preventiveCount;
    f.breakdownCount += month.breakdowns;
  }
  double preventiveCost = 0.0;
  for (const MonthFigures& month : f.months) preventiveCost += month.preventiveCost;
  if (f.totalCost > 0.0) f.preventiveCostShare = preventiveCost / f.totalCost;
  if (f.interventionCount > 0) f.preventiveCountShare = double(f.preventiveCount) / f.interventionCount;

  if (scope_ == Scope::Equipement) {
    const auto found = downtime_.constFind(QString());
    if (found == downtime_.constEnd()) return f;
    f.downtimeMs = reliability::compute(*found, start_, now_, instants_).downtimeMs;
    for (int i = 0; i < kMonths; ++i) {
      const QDateTime from(f.months[i].month, QTime(0, 0));
      // Later months have not begun and keep zero downtime; the current month is cut at now by the
      // std::min below.
      if (from >= now_) break;
      const QDateTime next(f.months[i].month.addMonths(1), QTime(0, 0));
      f.months[i].downtimeMs = reliability::compute(*found, from, std::min(next, now_), instants_).downtimeMs;
    }
    return f;
  }

  for (auto it = downtime_.constBegin(); it != downtime_.constEnd(); ++it) {
    // A breakdown of deleted equipment has no detail to open: not ranked.
    if (!names_.contains(it.key())) continue;
    const qint64 down = reliability::compute(it.value(), start_, now_, instants_).downtimeMs;
    if (down > 0) f.ranking.push_back({it.key(), names_.value(it.key()), down});
  }
  // Falling back to the id makes the order complete, so the ranking does not depend on the hash's
  // iteration order even when downtime and name are equal.
  const auto before = [](const DowntimeEntry& a, const DowntimeEntry& b) {
    if (a.downtimeMs != b.downtimeMs) return a.downtimeMs > b.downtimeMs;
    if (a.name != b.name) return a.name < b.name;
    return a.equipementId < b.equipementId;
  };
  if (f.ranking.size() > size_t(kRankingSize)) {
    std::partial_sort(f.ranking.begin(), f.ranking.begin() + kRankingSize, f.ranking.end(), before);
    f.ranking.resize(kRankingSize);
  } else {
    std::sort(f.ranking.begin(), f.ranking.end(), before);
  }
  return f;
}

AxisScale axisScale(double highest, double minStep) {
  // Written as a negation so that NaN takes this exit too, along with zero and negative values,
  // before the logarithm.
  if (!(highest > 0.0)) return {minStep, minStep};
  const double rough = highest / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // Used when even 5 times the power is too small: a highest value of 3500 gives a rough step of
  // 700, so the step becomes 1000 and the axis ends at 4000. For 1234 the rough step is 246.8,
  // which gives a step of 500 and an end at 1500.
  double step = 10.0 * power;
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= rough * (1.0 - 1e-12)) {
      step = m * power;
      break;
    }
  step = std::max(step, minStep);
  // The tiny reduction keeps a rounding error from adding a tick: 100 with a step of 20 ends at
  // 100, not 120.
  return {std::ceil(highest / step * (1.0 - 1e-12)) * step, step};
}

}  // namespace trends
