// The maintenance trends: which month a record counts in, the preventive
// share, the month's repair time and the downtime ranking, on small registers
// whose every figure can be worked out by hand.

#include "../records/tz_paris.h"

#include <QtTest>

#include "maintenance_trends.h"

namespace {

using trends::Scope;
using trends::TrendsBuilder;

// Times are local, so the daylight-saving rows only hold in a zone where the clocks go forward on
// 29 March 2026 and back on 25 October 2026.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Milliseconds, the unit of the durations in Figures; the tables give hours and are multiplied by
// this before comparing.
constexpr qint64 kHour = 3600LL * 1000;

struct Intervention {
  QDateTime start;
  double cost;
  QString type;
};

// An empty repaired means the breakdown is still open; a date later than the builder's now has the
// same effect on the repair time.
struct Breakdown {
  QString equipementId;
  QDateTime start;
  std::optional<QDateTime> repaired;
};

// The accent and the capital are part of the match: the row that passes "preventive" expects its
// cost among the corrective ones.
const QString kPrev = QStringLiteral("Préventive");
const QString kCorr = QStringLiteral("Corrective");

}  // namespace

// QFETCH and addColumn carry these types through Qt's metatype system; the declarations have to
// stand outside any namespace, even for types from the unnamed one.
Q_DECLARE_METATYPE(QList<Intervention>)
Q_DECLARE_METATYPE(QList<Breakdown>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestMaintenanceTrends : public QObject {
  Q_OBJECT

 private slots:
  // The first month is the current one minus eleven: June 2026 gives July 2025. The two other rows
  // take the last minute of a year and the first instant of the next, where one minute moves the
  // window by a month.
  void theTwelveMonthsEndWithTheCurrentOne_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("first");
    QTest::newRow("mid-year") << at(2026, 6, 15, 10) << QDate(2025, 7, 1);
    QTest::newRow("December: one calendar year") << at(2026, 12, 31, 23, 59) << QDate(2026, 1, 1);
    QTest::newRow("January: across the year boundary") << at(2027, 1, 1) << QDate(2026, 2, 1);
  }
  // No record is added: the twelve months exist from construction on, empty or not, so a chart can
  // index them without a check.
  void theTwelveMonthsEndWithTheCurrentOne() {
    QFETCH(QDateTime, now);
    QFETCH(QDate, first);
    const TrendsBuilder builder(now, Scope::Register);
    const trends::Figures f = builder.result();
    QCOMPARE(int(f.months.size()), trends::kMonths);
    QCOMPARE(f.months.front().month, first);
    QCOMPARE(f.months.back().month, QDate(now.date().year(), now.date().month(), 1));
    // The period opens at local midnight of the first month's first day, the same bound that the
    // cost and downtime tests rely on.
    QCOMPARE(builder.periodStart(), QDateTime(first, QTime(0, 0)));
  }

  // Where each intervention's cost lands; now is 10 January 2027, so the
  // months run from February 2026 (index 0) to January 2027 (index 11).
  void costsCountInTheMonthOfTheStart_data() {
    QTest::addColumn<QList<Intervention>>("interventions");
    QTest::addColumn<QList<int>>("months");  // index of each non-empty month
    // Entry k of this list and of the next belongs to month months[k], so the three lists need the
    // same length.
    QTest::addColumn<QList<double>>("preventive");
    QTest::addColumn<QList<double>>("corrective");
    QTest::addColumn<double>("total");

    QTest::newRow("empty register") << QList<Intervention>{} << QList<int>{} << QList<double>{}
                                    << QList<double>{} << 0.0;
    // The builder is given only a start, so 31 March 22:00 is March, index 1, however long the
    // work went on.
    QTest::newRow("across a month end stays in its first month")
        << QList<Intervention>{{at(2026, 3, 31, 22), 500.0, kCorr}} << QList<int>{1}
        << QList<double>{0.0} << QList<double>{500.0} << 500.0;
    // Thirty minutes apart, yet in two months: indexes 10 and 11.
    QTest::newRow("year boundary: December and January apart")
        << QList<Intervention>{{at(2026, 12, 31, 23, 30), 100.0, kPrev},
                               {at(2027, 1, 1, 0, 0), 40.0, kPrev}}
        << QList<int>{10, 11} << QList<double>{100.0, 40.0} << QList<double>{0.0, 0.0} << 140.0;
    // May is index 3 counted from February. The two preventive costs add up to 300.5, and the
    // total takes both kinds: 1500.5.
    QTest::newRow("same month, both kinds stacked")
        << QList<Intervention>{{at(2026, 5, 2), 300.0, kPrev},
                               {at(2026, 5, 20), 1200.0, kCorr},
                               {at(2026, 5, 21), 0.5, kPrev}}
        << QList<int>{3} << QList<double>{300.5} << QList<double>{1200.0} << 1500.5;
    // The lower bound is inclusive: midnight on 1 February counts, one minute earlier does not.
    // The 900 is missing from the total too, not just from the months.
    QTest::newRow("before the first month and a year ago are left out")
        << QList<Intervention>{{at(2026, 1, 31, 23, 59), 900.0, kPrev},
                               {at(2026, 2, 1, 0, 0), 10.0, kPrev}}
        << QList<int>{0} << QList<double>{10.0} << QList<double>{0.0} << 10.0;
    // The upper bound is the end of the current month, not now: 28 January is eighteen days ahead
    // and counts, 1 February does not.
    QTest::newRow("later this month still counts, next month does not")
        << QList<Intervention>{{at(2027, 1, 28), 70.0, kCorr}, {at(2027, 2, 1), 80.0, kCorr}}
        << QList<int>{11} << QList<double>{0.0} << QList<double>{70.0} << 70.0;
    QTest::newRow("a type other than Préventive is corrective")
        << QList<Intervention>{{at(2026, 8, 1), 25.0, QStringLiteral("preventive")}}
        << QList<int>{6} << QList<double>{0.0} << QList<double>{25.0} << 25.0;
  }
  void costsCountInTheMonthOfTheStart() {
    QFETCH(QList<Intervention>, interventions);
    QFETCH(QList<int>, months);
    QFETCH(QList<double>, preventive);
    QFETCH(QList<double>, corrective);
    QFETCH(double, total);
    TrendsBuilder builder(at(2027, 1, 10, 12), Scope::Register);
    for (const Intervention& i : interventions) builder.addIntervention(i.start, i.cost, i.type);
    const trends::Figures f = builder.result();
    // All twelve months are compared, so a cost put in a wrong month fails even when the total is
    // right.
    for (int m = 0; m < trends::kMonths; ++m) {
      // indexOf gives -1 for a month the row does not list, which then has to hold zero in both
      // kinds.
      const qsizetype k = months.indexOf(m);
      const auto& month = f.months[m];
      QCOMPARE(month.preventiveCost, k < 0 ? 0.0 : preventive[k]);
      QCOMPARE(month.correctiveCost, k < 0 ? 0.0 : corrective[k]);
    }
    QCOMPARE(f.totalCost, total);
  }

  void preventiveShare_data() {
    QTest::addColumn<QList<Intervention>>("interventions");
    QTest::addColumn<std::optional<double>>("costShare");
    QTest::addColumn<std::optional<double>>("countShare");
    // With no intervention there is nothing to divide by, so both shares are absent rather than 0,
    // which would read as "all corrective".
    QTest::newRow("nothing to share") << QList<Intervention>{} << std::optional<double>()
                                      << std::optional<double>();
    // By cost 620 / (620 + 380) = 0.62; by count 2 of 4 = 0.5. The free interventions only weigh
    // in the second.
    QTest::newRow("by cost and by count differ")
        << QList<Intervention>{{at(2026, 6, 1), 620.0, kPrev},
                               {at(2026, 6, 2), 0.0, kPrev},
                               {at(2026, 7, 1), 380.0, kCorr},
                               {at(2026, 7, 2), 0.0, kCorr}}
        << std::optional<double>(0.62) << std::optional<double>(0.5);
    // The costs add up to zero, so the cost share has no denominator, while 1 of 4 still gives a
    // count share.
    QTest::newRow("free interventions: a count share, no cost share")
        << QList<Intervention>{{at(2026, 6, 1), 0.0, kPrev}, {at(2026, 6, 1), 0.0, kCorr},
                               {at(2026, 6, 1), 0.0, kCorr}, {at(2026, 6, 1), 0.0, kCorr}}
        << std::optional<double>() << std::optional<double>(0.25);
    // Were the 2020 record let in, the shares would be 10 / 1010 and 1 / 2 instead of 1.
    QTest::newRow("only what falls in the twelve months")
        << QList<Intervention>{{at(2020, 6, 1), 1000.0, kCorr}, {at(2026, 6, 1), 10.0, kPrev}}
        << std::optional<double>(1.0) << std::optional<double>(1.0);
  }
  void preventiveShare() {
    QFETCH(QList<Intervention>, interventions);
    QFETCH(std::optional<double>, costShare);
    QFETCH(std::optional<double>, countShare);
    TrendsBuilder builder(at(2027, 1, 10, 12), Scope::Register);
    for (const Intervention& i : interventions) builder.addIntervention(i.start, i.cost, i.type);
    const trends::Figures f = builder.result();
    // Presence is compared first: QCOMPARE leaves the test on a mismatch, so the dereference below
    // never meets an empty optional.
    QCOMPARE(f.preventiveCostShare.has_value(), costShare.has_value());
    if (costShare) QVERIFY(qFuzzyCompare(*f.preventiveCostShare, *costShare));
    QCOMPARE(f.preventiveCountShare.has_value(), countShare.has_value());
    if (countShare) QVERIFY(qFuzzyCompare(*f.preventiveCountShare, *countShare));
  }

  // Breakdowns per month and the month's MTTR; now is 10 January 2027 12:00.
  void breakdownsAndRepairTimePerMonth_data() {
    QTest::addColumn<QList<Breakdown>>("breakdowns");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::optional<double>>("mttrHours");

    QTest::newRow("a month without data") << QList<Breakdown>{} << 4 << 0 << std::optional<double>();
    // 20:00 to 08:00 is 12 h, credited whole to March (index 1) and not split at midnight.
    QTest::newRow("repaired across the month end counts in the month of the breakdown")
        << QList<Breakdown>{{"A", at(2026, 3, 31, 20), at(2026, 4, 1, 8)}} << 1 << 1
        << std::optional<double>(12.0);
    // (2 h + 6 h) / 2 = 4 h. C raises the count to 3 but stays out of the mean's divisor.
    QTest::newRow("mean of the repaired only; an open one counts as a breakdown")
        << QList<Breakdown>{{"A", at(2026, 5, 3, 8), at(2026, 5, 3, 10)},
                            {"B", at(2026, 5, 4, 8), at(2026, 5, 4, 14)},
                            {"C", at(2026, 5, 5, 8), std::nullopt}}
        << 3 << 3 << std::optional<double>(4.0);
    // The repair is dated ten days after now, so the breakdown is treated as open: counted,
    // without a mean.
    QTest::newRow("a repair still to come is no repair yet")
        << QList<Breakdown>{{"A", at(2027, 1, 9), at(2027, 1, 20)}} << 11 << 1
        << std::optional<double>();
    // The repair is four hours before the start; a negative duration would pull the month's mean
    // down, so it is left out while the breakdown still counts.
    QTest::newRow("a repair dated before its breakdown gives no repair time")
        << QList<Breakdown>{{"A", at(2026, 9, 10, 12), at(2026, 9, 10, 8)}} << 7 << 1
        << std::optional<double>();
    QTest::newRow("year boundary: 31 December is December's")
        << QList<Breakdown>{{"A", at(2026, 12, 31, 23), at(2027, 1, 1, 1)}} << 10 << 1
        << std::optional<double>(2.0);
    // The clock jumps from 02:00 to 03:00 that night, so 01:00 to 04:00 is 2 h elapsed;
    // subtracting clock times would give 3.
    QTest::newRow("daylight-saving night: elapsed time, not the clock's")
        << QList<Breakdown>{{"A", at(2026, 3, 29, 1), at(2026, 3, 29, 4)}} << 1 << 1
        << std::optional<double>(2.0);
  }
  void breakdownsAndRepairTimePerMonth() {
    QFETCH(QList<Breakdown>, breakdowns);
    QFETCH(int, month);
    QFETCH(int, count);
    QFETCH(std::optional<double>, mttrHours);
    TrendsBuilder builder(at(2027, 1, 10, 12), Scope::Register);
    for (const Breakdown& b : breakdowns) builder.addBreakdown(b.equipementId, b.start, b.repaired);
    const trends::Figures f = builder.result();
    QCOMPARE(f.months[month].breakdowns, count);
    QCOMPARE(f.months[month].mttrMs.has_value(), mttrHours.has_value());
    if (mttrHours) QCOMPARE(*f.months[month].mttrMs, *mttrHours * kHour);
    // Every breakdown in the table starts within the twelve months, so the period's count equals
    // the list's size.
    QCOMPARE(f.breakdownCount, int(breakdowns.size()));
  }

  // The top five: downtime as the reliability card counts it, over the
  // period; now is 10 January 2027 12:00, the period starts 1 February 2026.
  void downtimeRanking() {
    TrendsBuilder builder(at(2027, 1, 10, 12), Scope::Register);
    // Breakdowns may come before their equipment.
    builder.addBreakdown("E1", at(2026, 6, 1, 8), at(2026, 6, 1, 18));  // 10 h
    // The two intervals merge into 08:00 to 20:00, 12 h; adding them up separately would give 18.
    builder.addBreakdown("E1", at(2026, 6, 1, 12), at(2026, 6, 1, 20)); // overlaps: +2 h
    builder.addBreakdown("E2", at(2027, 1, 10, 0), std::nullopt);       // open: 12 h so far
    // The interval is clipped at the period's start: of its 18 h only midnight to 06:00 on 1
    // February counts.
    builder.addBreakdown("E3", at(2026, 1, 31, 12), at(2026, 2, 1, 6)); // 6 h inside the period
    builder.addBreakdown("E4", at(2025, 6, 1), at(2025, 6, 3));         // before the period
    builder.addBreakdown("E5", at(2026, 7, 1, 8), at(2026, 7, 1, 9));   // 1 h
    builder.addBreakdown("E6", at(2026, 7, 2, 8), at(2026, 7, 2, 10));  // 2 h
    builder.addBreakdown("E7", at(2026, 7, 3, 8), at(2026, 7, 3, 11));  // 3 h
    // Nineteen days would lead the ranking, but no addEquipement follows for this id, so it must
    // not appear.
    builder.addBreakdown("GONE", at(2026, 8, 1), at(2026, 8, 20));      // deleted equipment
    for (const char* id : {"E1", "E2", "E3", "E4", "E5", "E6", "E7"})
      builder.addEquipement(QString::fromLatin1(id), QStringLiteral("Machine %1").arg(id));
    const trends::Figures f = builder.result();
    // E1 and E2 tie at 12 h and are expected in that order. E5, sixth with 1 h, falls off the
    // five, and E4 has no downtime inside the period.
    const std::vector<trends::DowntimeEntry> expected{
        {"E1", "Machine E1", 12 * kHour}, {"E2", "Machine E2", 12 * kHour},
        {"E3", "Machine E3", 6 * kHour},  {"E7", "Machine E7", 3 * kHour},
        {"E6", "Machine E6", 2 * kHour}};
    QCOMPARE(f.ranking, expected);
  }

  // Downtime is shared out between the months it spans, unlike the breakdown count and the repair
  // time, which go whole to the month of the start.
  void oneMachineDowntimePerMonth() {
    TrendsBuilder builder(at(2027, 1, 10, 12), Scope::Equipement);
    // 30 April 20:00 to 2 May 08:00: 4 h in April, 32 h in May.
    builder.addBreakdown("E1", at(2026, 4, 30, 20), at(2026, 5, 2, 8));
    // Open since 31 December 18:00: 6 h in December, then up to now.
    builder.addBreakdown("E1", at(2026, 12, 31, 18), std::nullopt);
    const trends::Figures f = builder.result();
    QCOMPARE(f.months[2].downtimeMs, 4 * kHour);
    QCOMPARE(f.months[3].downtimeMs, 32 * kHour);
    QCOMPARE(f.months[4].downtimeMs, 0);
    QCOMPARE(f.months[10].downtimeMs, 6 * kHour);
    // From 1 January 00:00 to now, 10 January 12:00: nine full days and 12 h, 228 h.
    QCOMPARE(f.months[11].downtimeMs, (9 * 24 + 12) * kHour);
    // The months' shares add up to the period's figure, 270 h: nothing is lost or counted twice at
    // a month boundary.
    QCOMPARE(f.downtimeMs, (4 + 32 + 6 + 9 * 24 + 12) * kHour);
    QVERIFY(f.ranking.empty());
  }

  // Axes end on a tick, with round steps and at most five of them.
  void axisScale_data() {
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("minStep");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    // Even with nothing to show the axis keeps a height of one step, so scaling a value by the
    // maximum never divides by zero.
    QTest::newRow("nothing") << 0.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("one breakdown") << 1.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("counts never step by halves") << 2.0 << 1.0 << 2.0 << 1.0;
    // Steps of 1 would need seven ticks, over the limit of five; steps of 2 reach 8 in four.
    QTest::newRow("seven") << 7.0 << 1.0 << 8.0 << 2.0;
    QTest::newRow("exactly on a tick") << 1500.0 << 1.0 << 1500.0 << 500.0;
    // Half a unit above 1500 takes one more step of 500, so the highest value never passes the
    // axis end.
    QTest::newRow("just above a tick") << 1500.5 << 1.0 << 2000.0 << 500.0;
    // Steps of 20000 would need seven ticks to cover 123456; 50000 needs three.
    QTest::newRow("large amounts") << 123456.0 << 1.0 << 150000.0 << 50000.0;
    QTest::newRow("under the smallest step") << 0.3 << 1.0 << 1.0 << 1.0;
  }
  void axisScale() {
    QFETCH(double, highest);
    QFETCH(double, minStep);
    QFETCH(double, max);
    QFETCH(double, step);
    const trends::AxisScale scale = trends::axisScale(highest, minStep);
    QCOMPARE(scale.max, max);
    QCOMPARE(scale.step, step);
    // The margin absorbs rounding in the division, so that exactly five steps still pass.
    QVERIFY(scale.max / scale.step <= 5.0 + 1e-9);
  }

  // The cached conversion gives QDateTime's own instant, also on the days
  // the clock changes and in the hours that do not exist or come twice.
  void instantsAgreeWithQDateTime_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::newRow("winter") << at(2026, 1, 15, 10, 30);
    QTest::newRow("summer") << at(2026, 7, 15, 23, 59);
    QTest::newRow("spring forward, before") << at(2026, 3, 29, 1, 59);
    // 02:30 does not exist on this day. The row fixes no instant of its own, only that both
    // conversions settle on the same one.
    QTest::newRow("spring forward, the missing hour") << at(2026, 3, 29, 2, 30);
    QTest::newRow("spring forward, after") << at(2026, 3, 29, 3, 0);
    QTest::newRow("fall back, the hour twice") << at(2026, 10, 25, 2, 30);
    QTest::newRow("fall back, after") << at(2026, 10, 25, 12, 0);
    QTest::newRow("midnight") << at(2026, 10, 26, 0, 0);
    // A value in UTC must not be shifted by the local day's offset, even when local values of the
    // same date are.
    QTest::newRow("in UTC") << QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
  }
  void instantsAgreeWithQDateTime() {
    QFETCH(QDateTime, local);
    // A new object for each row starts with an empty cache, so the first call has to work the
    // offset out.
    reliability::Instants instants;
    // Twice: the second answer comes from the day's cached offset.
    QCOMPARE(instants.of(local), local.toMSecsSinceEpoch());
    QCOMPARE(instants.of(local), local.toMSecsSinceEpoch());
  }

  void emptyRegisterHasNothingToShow() {
    const trends::Figures f = TrendsBuilder(at(2027, 1, 10), Scope::Register).result();
    QCOMPARE(f.totalCost, 0.0);
    QCOMPARE(f.breakdownCount, 0);
    QVERIFY(f.ranking.empty());
    QVERIFY(!f.preventiveCostShare);
    // A month without a repair has no mean at all; 0 would claim instant repairs.
    for (const auto& month : f.months) QVERIFY(!month.mttrMs);
  }
};

// Only figures are computed, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestMaintenanceTrends)
#include "tst_maintenance_trends.moc"
