#pragma once
// How reliable one piece of equipment has been over a period: the number of
// breakdowns, the mean time to repair, the mean time between failures and the
// availability, computed from its breakdowns. The equipment detail's reliability card shows
// them; the maintenance trends count downtime and repair times by the same rules.
//
// Definitions (the screen writes them under the card):
//  - the period ends now and starts 90 or 365 days earlier, or, for
//    "everything", at the commissioning date or the first breakdown, whichever
//    is earlier; never before that origin (an equipment commissioned 30 days
//    ago is judged over those 30 days);
//  - a breakdown is down from its breakdown date to its repair date, or up to
//    now while it is not repaired (a repair date still to come counts as not
//    repaired); a repair date before the breakdown date gives no downtime;
//  - downtime is the union of those intervals cut at the period's edges:
//    breakdowns that overlap count once, and one that began before the period
//    counts for its part inside it;
//  - "Pannes" counts the breakdowns whose breakdown date falls in the period;
//  - MTTR is the mean of (repair − breakdown) over those of them that are
//    repaired with a repair date not before the breakdown date;
//  - MTBF is (period length − downtime) / "Pannes";
//  - availability is (period length − downtime) / period length.
// MTTR and MTBF have no value ("—") without a breakdown to average over.

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace reliability {

struct Breakdown {
  QDateTime start;
  std::optional<QDateTime> repaired;
};

enum class Period { Days90, Days365, Everything };

struct Figures {
  int breakdowns = 0;
  qint64 periodMs = 0;
  qint64 downtimeMs = 0;
  std::optional<double> mttrMs;
  std::optional<double> mtbfMs;
  // 0 to 1; none for a period of no length.
  std::optional<double> availability;
};

// The first instant of the period that ends at `now`. `commissioning` may be
// invalid; "everything" with neither a commissioning date nor a breakdown
// starts at `now` (a period of no length), as does an equipment commissioned
// after `now` with no breakdown.
QDateTime periodStart(Period period, const QDateTime& now, const QDateTime& commissioning,
                      const std::vector<Breakdown>& breakdowns);

// Local dates and times turned into instants (milliseconds since the epoch)
// exactly as QDateTime::toMSecsSinceEpoch() does, but asking the time zone
// about a month, then about the days of a month whose offset changes, rather
// than about every date: each conversion of a local time goes through
// mktime(), which reads the zone file again when TZ is not set. A day with a
// change of offset is converted date by date. (A month that starts and ends
// on the same offset is taken to keep it throughout: no zone this program
// meets changes twice within a month.)
class Instants {
 public:
  qint64 of(const QDateTime& dateTime);

 private:
  // The offset over [first, last], none when it changes in between.
  static std::optional<qint64> steadyOffset(const QDateTime& first, const QDateTime& last);

  QHash<qint64, std::optional<qint64>> monthOffsets_;  // year * 12 + month
  QHash<qint64, std::optional<qint64>> dayOffsets_;    // Julian day
};

// When a breakdown was repaired, in milliseconds since the epoch, if it was
// repaired by `untilMs`: a repair date still to come is no repair yet.
std::optional<qint64> repairedAt(const Breakdown& breakdown, qint64 untilMs,
                                 Instants& instants);
// The time a repair took, as MTTR averages it: none while not repaired, and
// none for a repair dated before its breakdown.
std::optional<qint64> timeToRepairMs(qint64 startMs, std::optional<qint64> repairedMs);

// The figures over [start, now]. Breakdowns with an invalid date are ignored.
Figures compute(const std::vector<Breakdown>& breakdowns, const QDateTime& start,
                const QDateTime& now);
// The same, converting dates through `instants`, shared by many calls.
Figures compute(const std::vector<Breakdown>& breakdowns, const QDateTime& start,
                const QDateTime& now, Instants& instants);

// "5,5 h" under two days, "3,2 j" from two days on; "—" for none.
QString durationText(std::optional<double> ms);
// "99,2 %" (a no-break space before the sign); "—" for none.
QString percentText(std::optional<double> ratio);

}  // namespace reliability
