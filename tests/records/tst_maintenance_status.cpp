// Next maintenance date and maintenance state: the calendar boundaries, exact
// midnight, 29 February and the daylight-saving days, with the clock pinned.

#include "tz_paris.h"

#include <QTest>

#include "clock.h"
#include "equipement.h"
#include "maintenance_status.h"

// Tests the yearly maintenance date and state of an Equipement, which takes the current time from
// the global Clock. nextDateAndState pins that clock for each table row, builds an Equipement from
// the commissioning date alone and checks both results. stateThresholds bypasses the clock and
// gives maintenanceStatusFor exact millisecond gaps. Other slots check the clock itself, its
// local-time output and its return to system time. The expected values rely on the Paris time
// zone, which zoneIsParis confirms.
Q_DECLARE_METATYPE(MaintenanceStatus)

namespace {

QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

}  // namespace

class TestMaintenanceStatus : public QObject {
  Q_OBJECT

 private slots:
  // If this slot fails, failures in the daylight-saving and UTC rows say little about the
  // maintenance code, since their expected values assume these offsets.
  void zoneIsParis() {
    // A winter and a summer instant differ by the one-hour shift.
    QCOMPARE(local(2025, 1, 15).offsetFromUtc(), 3600);
    QCOMPARE(local(2025, 7, 15).offsetFromUtc(), 7200);
  }

  void nextDateAndState_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("commissioned");
    QTest::addColumn<QDateTime>("expectedNext");
    QTest::addColumn<MaintenanceStatus>("expectedState");

    QTest::newRow("anniversary today, 10:00")
        << local(2025, 6, 15, 10) << local(2019, 6, 15) << local(2025, 6, 15)
        << MaintenanceStatus::bientot;
    // The 14:30 of commissioning must not leak into the result: the next date is midnight, so the
    // gap to now is exactly zero.
    QTest::newRow("anniversary today, exactly midnight")
        << local(2025, 6, 15) << local(2019, 6, 15, 14, 30) << local(2025, 6, 15)
        << MaintenanceStatus::bientot;
    QTest::newRow("anniversary today, one minute before its end")
        << local(2025, 6, 15, 23, 59) << local(2019, 6, 15) << local(2025, 6, 15)
        << MaintenanceStatus::bientot;
    // Only a day before today moves to next year. An anniversary falling today keeps this year's
    // date, as the rows before show.
    QTest::newRow("anniversary yesterday goes to next year")
        << local(2025, 6, 15, 10) << local(2020, 6, 14) << local(2026, 6, 14)
        << MaintenanceStatus::aJour;
    QTest::newRow("earlier month goes to next year")
        << local(2025, 6, 15, 10) << local(2020, 1, 20) << local(2026, 1, 20)
        << MaintenanceStatus::aJour;
    // The gap is elapsed time, not a count of calendar days: midnight on 11 July is 31 days minus
    // 10 hours away, under the 31-day limit.
    QTest::newRow("31 days ahead at 10:00 is 30 days 14 h")
        << local(2025, 6, 10, 10) << local(2010, 7, 11) << local(2025, 7, 11)
        << MaintenanceStatus::bientot;
    QTest::newRow("32 days ahead at 10:00 is 31 days 14 h")
        << local(2025, 6, 10, 10) << local(2010, 7, 12) << local(2025, 7, 12)
        << MaintenanceStatus::aJour;
    QTest::newRow("30 days ahead at exactly midnight")
        << local(2025, 6, 10) << local(2010, 7, 10) << local(2025, 7, 10)
        << MaintenanceStatus::bientot;
    QTest::newRow("31 days ahead at exactly midnight")
        << local(2025, 6, 10) << local(2010, 7, 11) << local(2025, 7, 11)
        << MaintenanceStatus::aJour;
    QTest::newRow("next year across the new year")
        << local(2025, 12, 31, 10) << local(2001, 1, 1) << local(2026, 1, 1)
        << MaintenanceStatus::bientot;

    // 29 February anniversaries.
    QTest::newRow("29 Feb seen on 28 Feb of a common year falls on 1 March")
        << local(2025, 2, 28, 10) << local(2020, 2, 29) << local(2025, 3, 1)
        << MaintenanceStatus::bientot;
    // The date would roll to 1 March 2025, which is today, yet 2026 is expected. So "passed" is
    // judged on 29 February itself, before the roll into March.
    QTest::newRow("29 Feb seen on 1 March of a common year has passed")
        << local(2025, 3, 1, 10) << local(2020, 2, 29) << local(2026, 3, 1)
        << MaintenanceStatus::aJour;
    QTest::newRow("29 Feb passed, next year is a leap year")
        << local(2027, 3, 1, 10) << local(2020, 2, 29) << local(2028, 2, 29)
        << MaintenanceStatus::aJour;
    QTest::newRow("29 Feb seen on 28 Feb of a leap year")
        << local(2024, 2, 28, 10) << local(2020, 2, 29) << local(2024, 2, 29)
        << MaintenanceStatus::bientot;
    QTest::newRow("29 Feb seen on 29 Feb itself")
        << local(2024, 2, 29, 10) << local(2020, 2, 29) << local(2024, 2, 29)
        << MaintenanceStatus::bientot;

    // The commissioning day is taken in local time, not in the zone it was given in.
    QTest::newRow("UTC instant late in the evening is the next local day")
        << local(2025, 6, 15, 10)
        << QDateTime(QDate(2019, 6, 14), QTime(23, 30), Qt::UTC) << local(2025, 6, 15)
        << MaintenanceStatus::bientot;

    // Daylight-saving days in Paris: 27 October 2024 lasts 25 hours, 30 March
    // 2025 lasts 23.
    QTest::newRow("long day, 22:30: 23.5 h gone, still today")
        << local(2024, 10, 27, 22, 30) << local(2000, 10, 27) << local(2024, 10, 27)
        << MaintenanceStatus::bientot;
    // The state turns late at 24 elapsed hours, while the date moves on only at the next midnight.
    // On a 25-hour day that leaves the hour from 23:00 as late.
    QTest::newRow("long day, 23:30: 24.5 h gone, the only late hour")
        << local(2024, 10, 27, 23, 30) << local(2000, 10, 27) << local(2024, 10, 27)
        << MaintenanceStatus::enRetard;
    QTest::newRow("short day, 23:30: only 22.5 h gone")
        << local(2025, 3, 30, 23, 30) << local(2000, 3, 30) << local(2025, 3, 30)
        << MaintenanceStatus::bientot;
    // The lost hour brings the gap just under 31 days, so the state is bientot; the same 31
    // calendar days without a clock change give aJour.
    QTest::newRow("31 days ahead at midnight across the spring change is 30 days 23 h")
        << local(2025, 3, 10) << local(2010, 4, 10) << local(2025, 4, 10)
        << MaintenanceStatus::bientot;
    QTest::newRow("31 days ahead at midnight across the autumn change is 31 days 1 h")
        << local(2024, 10, 10) << local(2010, 11, 10) << local(2024, 11, 10)
        << MaintenanceStatus::aJour;
  }

  void nextDateAndState() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, commissioned);
    QFETCH(QDateTime, expectedNext);
    QFETCH(MaintenanceStatus, expectedState);

    // Pinned before the Equipement is built and kept until the slot returns, so each reading in
    // this row sees the same time.
    ScopedClock clock(now);
    Equipement e(QStringLiteral("EQ"), QStringLiteral("n"), QStringLiteral("t"), commissioned);
    const QDateTime next = e.prochaineMaintenance();
    QCOMPARE(next, expectedNext);
    // QDateTime equality compares instants, so a UTC value of 22:00 the day before would pass the
    // comparison above. The time and spec checks rule that out.
    QCOMPARE(next.time(), QTime(0, 0));
    QCOMPARE(next.timeSpec(), Qt::LocalTime);
    // States are compared through their names, so this check relies on each state having a
    // distinct name.
    QCOMPARE(maintenanceStatusName(e.maintenanceStatus()), maintenanceStatusName(expectedState));
  }

  void stateThresholds_data() {
    QTest::addColumn<qint64>("msecsAhead");
    QTest::addColumn<MaintenanceStatus>("expected");
    // A fixed 24 hours in milliseconds. It must be 64-bit: 31 * day is 2,678,400,000, beyond a
    // signed 32-bit int.
    constexpr qint64 day = 86'400'000;
    // The rows fix which side each limit belongs to: 31 days or more is aJour, minus one day or
    // less is enRetard, and everything between is bientot.
    QTest::newRow("exactly 31 days") << 31 * day << MaintenanceStatus::aJour;
    QTest::newRow("1 ms short of 31 days") << 31 * day - 1 << MaintenanceStatus::bientot;
    QTest::newRow("exactly 30 days") << 30 * day << MaintenanceStatus::bientot;
    // The cast gives the value the column's type; a plain 0 would be an int and not match qint64.
    QTest::newRow("zero") << qint64(0) << MaintenanceStatus::bientot;
    QTest::newRow("1 ms short of minus one day") << -day + 1 << MaintenanceStatus::bientot;
    QTest::newRow("exactly minus one day") << -day << MaintenanceStatus::enRetard;
  }

  void stateThresholds() {
    QFETCH(qint64, msecsAhead);
    QFETCH(MaintenanceStatus, expected);
    const QDateTime now = local(2025, 6, 10, 10);
    // No clock change falls within 31 days of 10 June, and addMSecs adds elapsed time, so the gap
    // is exactly msecsAhead.
    QCOMPARE(maintenanceStatusName(maintenanceStatusFor(now, now.addMSecs(msecsAhead))),
             maintenanceStatusName(expected));
  }

  void stateReadsTheClockTwice() {
    // A clock that moves between the two readings: the state uses the first
    // reading for "now" and the second for the next date.
    int calls = 0;
    // The two readings straddle midnight, so their order shows in the result. Swapped, "now" would
    // be 15 June 00:01 and the next date 14 June 2025, 24 hours and 1 minute past, giving
    // enRetard.
    Clock::setSource([&calls] {
      ++calls;
      return calls == 1 ? local(2025, 6, 14, 23, 59) : local(2025, 6, 15, 0, 1);
    });
    Equipement e(QStringLiteral("EQ"), QStringLiteral("n"), QStringLiteral("t"),
                 local(2019, 6, 14));
    // First reading 14 June 23:59, next date read on 15 June: 14 June 2026.
    QCOMPARE(e.maintenanceStatus(), MaintenanceStatus::aJour);
    // The count also covers the constructor, which therefore must not read the clock.
    QCOMPARE(calls, 2);
    // The source holds a reference to the local calls, so it has to be removed before this slot
    // returns.
    Clock::reset();
  }

  void clockResetFollowsTheSystem() {
    {
      ScopedClock clock(local(2001, 2, 3, 4, 5));
      QCOMPARE(Clock::now(), local(2001, 2, 3, 4, 5));
    }
    // The pinned 2001 time ended with the block above. The margin of 5 seconds allows for the two
    // readings being taken one after the other.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
  }

  void clockGivesLocalTime() {
    ScopedClock clock(QDateTime(QDate(2025, 6, 14), QTime(22, 30), Qt::UTC));
    QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);
    // 22:30 UTC is 00:30 in Paris in summer, so the conversion changes the date as well as the
    // hour.
    QCOMPARE(Clock::now().date(), QDate(2025, 6, 15));
  }

  // Pins the exact value for each state, so a deliberate colour change has to be made here too.
  void stateColours() {
    QCOMPARE(maintenanceStatusColor(MaintenanceStatus::aJour), 0xFF4CAF50u);
    QCOMPARE(maintenanceStatusColor(MaintenanceStatus::bientot), 0xFFFF9800u);
    QCOMPARE(maintenanceStatusColor(MaintenanceStatus::enRetard), 0xFFF44336u);
  }
};

QTEST_GUILESS_MAIN(TestMaintenanceStatus)
#include "tst_maintenance_status.moc"
