// The maintenance rule that follows the work done: next date and state from
// the latest preventive intervention and the periodicity, the month ends, and
// the anniversary rule back when it is chosen again.

#include "tz_paris.h"

#include <QTest>

#include <optional>

#include "maintenance_rule.h"

// Table-driven Qt tests for maintenanceDue, plus one direct check of addMaintenanceMonths. Each
// row of nextDateAndState_data holds a rule, a current time, a commissioning date, an optional
// last preventive date and a number of months; nextDateAndState passes them to maintenanceDue and
// checks the date and state that come back. The current time is an argument here, so no clock has
// to be pinned. The metatype declarations let the table columns store these types.
Q_DECLARE_METATYPE(MaintenanceStatus)
Q_DECLARE_METATYPE(MaintenanceRule)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Hour and minute default to 0, so a date alone means local midnight, the form every expected next
// date takes.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// An empty optional of the column's own type; a bare std::nullopt has another type and could not
// fill the lastPreventive column.
const std::optional<QDateTime> kNone;

}  // namespace

class TestMaintenanceRule : public QObject {
  Q_OBJECT

 private slots:
  void nextDateAndState_data() {
    QTest::addColumn<MaintenanceRule>("rule");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("commissioned");
    QTest::addColumn<std::optional<QDateTime>>("lastPreventive");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDateTime>("expectedNext");
    QTest::addColumn<MaintenanceStatus>("expectedState");

    const auto work = MaintenanceRule::derniereIntervention;
    const auto anniversary = MaintenanceRule::anniversaire;
    const QDateTime now = local(2025, 6, 15, 10);

    // With no work done, the count starts at commissioning and stops after one period: 10 March
    // 2020, not the next 10 March to come.
    QTest::newRow("no preventive: commissioning plus the periodicity, long past")
        << work << now << local(2019, 3, 10) << kNone << 12 << local(2020, 3, 10)
        << MaintenanceStatus::enRetard;
    QTest::newRow("no preventive, commissioned last month")
        << work << now << local(2025, 5, 20) << kNone << 12 << local(2026, 5, 20)
        << MaintenanceStatus::aJour;
    // The 17:00 is dropped: 12 May 2025 17:00 plus 12 months gives midnight on 12 May 2026.
    QTest::newRow("one preventive last month, yearly")
        << work << now << local(2019, 3, 10) << std::optional(local(2025, 5, 12, 17)) << 12
        << local(2026, 5, 12) << MaintenanceStatus::aJour;
    QTest::newRow("periodicity 6")
        << work << now << local(2019, 3, 10) << std::optional(local(2025, 1, 5)) << 6
        << local(2025, 7, 5) << MaintenanceStatus::bientot;
    QTest::newRow("periodicity 1, due yesterday")
        << work << now << local(2019, 3, 10) << std::optional(local(2025, 5, 14)) << 1
        << local(2025, 6, 14) << MaintenanceStatus::enRetard;
    // Midnight of 15 June is already 10 hours past, yet the state is still bientot; the row
    // before, 34 hours past, is enRetard.
    QTest::newRow("periodicity 1, due today")
        << work << now << local(2019, 3, 10) << std::optional(local(2025, 5, 15, 16)) << 1
        << local(2025, 6, 15) << MaintenanceStatus::bientot;
    // The anniversary rule would move on to 16 June 2025. Counting from the work keeps the missed
    // date, 16 June 2024, until a new preventive is recorded.
    QTest::newRow("a year overdue stays late (no anniversary reset)")
        << work << now << local(2019, 6, 16) << std::optional(local(2023, 6, 16)) << 12
        << local(2024, 6, 16) << MaintenanceStatus::enRetard;
    QTest::newRow("a preventive after the late date clears it")
        << work << now << local(2019, 6, 16) << std::optional(local(2025, 6, 15, 9)) << 12
        << local(2026, 6, 15) << MaintenanceStatus::aJour;
    QTest::newRow("31 January plus one month: last day of February")
        << work << local(2025, 2, 1, 10) << local(2019, 3, 10) << std::optional(local(2025, 1, 31))
        << 1 << local(2025, 2, 28) << MaintenanceStatus::bientot;
    QTest::newRow("31 January plus one month in a leap year: 29 February")
        << work << local(2024, 2, 1, 10) << local(2019, 3, 10) << std::optional(local(2024, 1, 31))
        << 1 << local(2024, 2, 29) << MaintenanceStatus::bientot;
    QTest::newRow("31 August plus one month: 30 September")
        << work << now << local(2019, 3, 10) << std::optional(local(2024, 8, 31)) << 1
        << local(2024, 9, 30) << MaintenanceStatus::enRetard;
    // A day missing from the target month is cut back to that month's last day, so 29 February
    // 2024 plus 12 months is 28 February 2025, not 1 March.
    QTest::newRow("29 February plus a year: 28 February")
        << work << local(2025, 2, 20, 10) << local(2019, 3, 10) << std::optional(local(2024, 2, 29))
        << 12 << local(2025, 2, 28) << MaintenanceStatus::bientot;
    QTest::newRow("29 February plus four years: 29 February")
        << work << now << local(2019, 3, 10) << std::optional(local(2024, 2, 29)) << 48
        << local(2028, 2, 29) << MaintenanceStatus::aJour;
    QTest::newRow("commissioned on 29 February, no preventive")
        << work << local(2021, 2, 20, 10) << local(2020, 2, 29) << kNone << 12
        << local(2021, 2, 28) << MaintenanceStatus::bientot;
    QTest::newRow("a preventive dated in the future counts from its end")
        << work << now << local(2019, 3, 10) << std::optional(local(2025, 9, 1)) << 12
        << local(2026, 9, 1) << MaintenanceStatus::aJour;
    QTest::newRow("120 months")
        << work << now << local(2019, 3, 10) << std::optional(local(2016, 6, 20)) << 120
        << local(2026, 6, 20) << MaintenanceStatus::aJour;
    // The last preventive and the periodicity of 1 are filled in to show that this rule ignores
    // both: the next 16 June is 14 hours ahead.
    QTest::newRow("rule switched back: the anniversary, whatever the work")
        << anniversary << now << local(2019, 6, 16) << std::optional(local(2023, 6, 16)) << 1
        << local(2025, 6, 16) << MaintenanceStatus::bientot;
    // Here a missing 29 February becomes 1 March, unlike the cut to 28 February under the work
    // rule. 1 March 2025 has passed, hence 2026.
    QTest::newRow("rule switched back: 29 February anniversary rolls into March")
        << anniversary << now << local(2020, 2, 29) << kNone << 12 << local(2026, 3, 1)
        << MaintenanceStatus::aJour;
  }

  void nextDateAndState() {
    QFETCH(MaintenanceRule, rule);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, commissioned);
    QFETCH(std::optional<QDateTime>, lastPreventive);
    QFETCH(int, months);
    QFETCH(QDateTime, expectedNext);
    QFETCH(MaintenanceStatus, expectedState);

    // The braces fill the third argument by position: commissioning, last preventive, months.
    const MaintenanceDue due = maintenanceDue(rule, now, {commissioned, lastPreventive, months});
    QCOMPARE(due.next(), expectedNext);
    QCOMPARE(due.status, expectedState);
  }

  void nextDateIsLocalMidnightAcrossTheClockChange() {
    // 30 March 2025 is the spring change in Paris: still midnight, 23 h day.
    const QDateTime next = addMaintenanceMonths(local(2025, 2, 28, 18), 1);
    // 28 February is a month end, but the day number is what carries over: the result is 28 March,
    // not 31 March.
    QCOMPARE(next, local(2025, 3, 28));
    QCOMPARE(next.time(), QTime(0, 0));
  }
};

// Runs the private slots without a GUI application. The .moc include below is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestMaintenanceRule)
#include "tst_maintenance_rule.moc"
