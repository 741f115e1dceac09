#pragma once
// The maintenance trends over the 12 calendar months that end with the
// current one: costs per month split preventive / corrective, breakdowns per
// month with that month's mean time to repair, the preventive share of the
// period, and the machines with the most downtime (or, for one machine, its
// downtime per month).
//
// Fed one record at a time with plain values, so that tests and the benchmark
// need no register. The counting rules:
//  - an intervention counts, whole, in the month of its start date (one that
//    runs over a month end stays in its first month); "Préventive" is
//    preventive, any other type corrective;
//  - a breakdown counts in the month of its breakdown date; the month's MTTR
//    averages the repair times of those breakdowns, repaired by now, as the
//    reliability card does (reliability.h);
//  - downtime is the reliability card's: the union of breakdown-to-repair
//    intervals (open ones up to now), cut at the period's edges, from the
//    first day of the first month to now.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "reliability.h"

namespace trends {

inline constexpr int kMonths = 12;
inline constexpr int kRankingSize = 5;

struct MonthFigures {
  QDate month;  // its first day
  double preventiveCost = 0.0;
  double correctiveCost = 0.0;
  int preventiveCount = 0;
  int correctiveCount = 0;
  int breakdowns = 0;
  std::optional<double> mttrMs;  // none without a repaired breakdown
  qint64 downtimeMs = 0;         // one machine only (Scope::Equipement)
};

struct DowntimeEntry {
  QString equipementId;
  QString name;
  qint64 downtimeMs = 0;

  bool operator==(const DowntimeEntry&) const = default;
};

struct Figures {
  std::vector<MonthFigures> months;  // kMonths of them, oldest first
  double totalCost = 0.0;
  // Preventive share of the period's cost and count; none when there is
  // nothing to share (no cost, no intervention).
  std::optional<double> preventiveCostShare;
  std::optional<double> preventiveCountShare;
  int interventionCount = 0;
  int preventiveCount = 0;
  int breakdownCount = 0;
  qint64 downtimeMs = 0;  // one machine: its downtime over the period
  // Most downtime first, at most kRankingSize, none without downtime; ties by
  // name. The whole register only (Scope::Register).
  std::vector<DowntimeEntry> ranking;
};

enum class Scope { Register, Equipement };

class TrendsBuilder {
 public:
  // The months end with the month of `now`. With Scope::Equipement every
  // breakdown given is the one machine's, and its downtime is counted per
  // month; with Scope::Register breakdowns are ranked by their equipment,
  // and only equipment given with addEquipement (in any order) is ranked.
  TrendsBuilder(const QDateTime& now, Scope scope);

  void addEquipement(const QString& id, const QString& name);
  void addIntervention(const QDateTime& start, double cost, const QString& type);
  void addBreakdown(const QString& equipementId, const QDateTime& start,
                    const std::optional<QDateTime>& repaired);

  Figures result() const;

  // The first instant of the period: midnight on the first day of its first month.
  QDateTime periodStart() const { return start_; }

 private:
  // The month's position in the period, or -1 outside it.
  int monthIndex(const QDate& date) const;

  QDateTime now_;
  QDateTime start_;
  Scope scope_;
  qint64 nowMs_ = 0;
  Figures figures_;
  std::vector<qint64> repairSumMs_ = std::vector<qint64>(kMonths, 0);
  std::vector<int> repairedCount_ = std::vector<int>(kMonths, 0);
  mutable reliability::Instants instants_;
  QHash<QString, QString> names_;  // equipment id -> name
  // Breakdowns that may overlap the period, by equipment (one list for one machine).
  QHash<QString, std::vector<reliability::Breakdown>> downtime_;
};

// A chart's value axis from zero: ticks every `step` (1, 2 or 5 times a power
// of ten, never below `minStep`), at most five of them above zero, and the
// last tick, `max`, at or above the highest value.
struct AxisScale {
  double max = 1.0;
  double step = 1.0;
};
AxisScale axisScale(double highest, double minStep = 1.0);

}  // namespace trends
