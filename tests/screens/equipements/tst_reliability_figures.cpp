// Reliability figures of one piece of equipment: downtime as a union cut at
// the period's edges, the counts and means built on it, the period's start,
// the French texts, and the backend that reads the register and follows it.

#include "../../records/tz_paris.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

#include "equipements_test_support.h"
#include "reliability_figures.h"

using namespace equipements_test;
using reliability::Breakdown;
using reliability::Period;

namespace {

// The figures are tested at two levels. First the plain reliability functions get breakdowns
// written as hours around a fixed now, so each expected value can be worked out by hand from a
// 100-hour period. Then the backend is tied to a live register, given an equipment and a period,
// and its texts are read back after awaited writes. Those tests freeze the clock before the
// register or the backend exists, because the downtime of a breakdown still in progress grows with
// now.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Milliseconds, as a 64-bit value: 100 * kHour is 360,000,000 and compares directly with the
// qint64 fields of the result.
constexpr qint64 kHour = 3600LL * 1000;
const QChar kNoBreakSpace(0x00A0);

// Breakdowns as (start, repair) in hours from now; a NaN repair is one still
// in progress.
using Spans = QList<QPair<double, double>>;

// Keeps the order of the spans, which the order test relies on. Negative hours lie in the past:
// -50 gives a start 180,000,000 ms before now.
std::vector<Breakdown> breakdowns(const Spans& spans, const QDateTime& now) {
  std::vector<Breakdown> out;
  for (const auto& [start, repair] : spans) {
    Breakdown b{now.addMSecs(qint64(start * kHour)), std::nullopt};
    // The NaN test has to come before the cast, since converting NaN to an integer is undefined in
    // C++. Without a repair the field stays nullopt.
    if (!std::isnan(repair)) b.repaired = now.addMSecs(qint64(repair * kHour));
    out.push_back(b);
  }
  return out;
}

// The division is done in double, so part hours survive: 1,800,000 ms gives 0.5. An absent value
// becomes NaN, the same mark the tables use for "no figure".
double hoursOf(const std::optional<double>& ms) { return ms ? *ms / kHour : kNone; }

// Joins number and unit with U+00A0, so a text built with an ordinary space would not match.
// withUnit("43,9", 'j') is "43,9", the no-break space, then "j".
QString withUnit(const char* number, char unit) {
  return QString::fromUtf8(number) + kNoBreakSpace + QLatin1Char(unit);
}

}  // namespace

// Qt Test runs each private slot once per row of the slot of the same name ending in _data, and
// QFETCH finds a column by its name and type. Renaming a column therefore means changing both
// slots.
class TestReliabilityFigures : public QObject {
  Q_OBJECT

 private slots:
  // A period of 100 hours that ends now; every figure in hours.
  void computesOverThePeriod_data() {
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("downtime");
    QTest::addColumn<double>("mttr");
    QTest::addColumn<double>("mtbf");
    QTest::addColumn<double>("availability");

    // With nothing counted there is no mean to give, so both are absent rather than zero, while
    // availability is still known: 100 hours up out of 100.
    QTest::newRow("no breakdown") << Spans{} << 0 << 0.0 << kNone << kNone << 1.0;
    // The base case: 10 hours down leave 90 up, so the MTBF is 90 / 1 and the availability 90 /
    // 100.
    QTest::newRow("one repaired") << Spans{{-50, -40}} << 1 << 10.0 << 10.0 << 90.0 << 0.9;
    QTest::newRow("one in progress, down up to now")
        << Spans{{-20, kNone}} << 1 << 20.0 << kNone << 80.0 << 0.8;
    // Downtime takes both, 6 + 20 = 26. The MTTR rests on the finished repair alone, 6, while the
    // MTBF divides the 74 hours up by both breakdowns, 37.
    QTest::newRow("repaired and in progress")
        << Spans{{-90, -84}, {-20, kNone}} << 2 << 26.0 << 6.0 << 37.0 << 0.74;
    // Cut at -100, the span leaves 10 hours of downtime. Its start is outside the period, so the
    // count is 0 and neither mean exists, though the availability still drops to 0.9.
    QTest::newRow("started before the period: its part inside, not counted")
        << Spans{{-110, -90}} << 0 << 10.0 << kNone << kNone << 0.9;
    QTest::newRow("started before the period and still down")
        << Spans{{-200, kNone}} << 0 << 100.0 << kNone << kNone << 0.0;
    // The union runs from -60 to -30, 30 hours and not 40. The MTTR uses each repair's full
    // length, (20 + 20) / 2, so the overlap shortens the downtime without touching the mean.
    QTest::newRow("overlapping breakdowns are down once")
        << Spans{{-60, -40}, {-50, -30}} << 2 << 30.0 << 20.0 << 35.0 << 0.7;
    // The inner span adds nothing to the 40 hours down, yet it counts as a breakdown: MTTR (40 +
    // 10) / 2 = 25, MTBF 60 / 2 = 30.
    QTest::newRow("one inside another")
        << Spans{{-60, -20}, {-50, -40}} << 2 << 40.0 << 25.0 << 30.0 << 0.6;
    QTest::newRow("one ends as the next begins")
        << Spans{{-60, -50}, {-50, -40}} << 2 << 20.0 << 10.0 << 40.0 << 0.8;
    // The open span comes first here though it starts later. Together they cover -40 up to now, 40
    // hours, and only the repaired one gives an MTTR, 30.
    QTest::newRow("overlap with one still in progress")
        << Spans{{-30, kNone}, {-40, -10}} << 2 << 40.0 << 30.0 << 30.0 << 0.6;
    // The breakdown still counts, so the MTBF is 100 / 1. Its negative length must not reach the
    // downtime or the mean.
    QTest::newRow("repair date before the breakdown date: no MTTR, no downtime")
        << Spans{{-30, -40}} << 1 << 0.0 << kNone << 100.0 << 1.0;
    // The MTTR is 10 / 1: the backwards repair is left out of the divisor as well as the sum. The
    // MTBF still divides by two, 90 / 2 = 45.
    QTest::newRow("backwards repair beside a right one")
        << Spans{{-30, -40}, {-80, -70}} << 2 << 10.0 << 10.0 << 45.0 << 0.9;
    // A repair later than now must not add hours that have not passed: downtime stops at now, 10
    // hours, and no repair time is known yet.
    QTest::newRow("repair date still to come: in progress")
        << Spans{{-10, 5}} << 1 << 10.0 << kNone << 90.0 << 0.9;
    QTest::newRow("breakdown date still to come: ignored")
        << Spans{{5, 8}} << 0 << 0.0 << kNone << kNone << 1.0;
    // A repair of no length is a real one, so the MTTR is 0.0 and not absent. This separates it
    // from the backwards repair above.
    QTest::newRow("repaired the instant it broke")
        << Spans{{-10, -10}} << 1 << 0.0 << 0.0 << 100.0 << 1.0;
    // The lower edge belongs to the period: a start exactly at -100 is counted, where -110 was
    // not.
    QTest::newRow("at the period's first instant: counted")
        << Spans{{-100, -95}} << 1 << 5.0 << 5.0 << 95.0 << 0.95;
    QTest::newRow("repaired before the period: nothing")
        << Spans{{-150, -120}} << 0 << 0.0 << kNone << kNone << 1.0;
    // Spans that ended before the period must leave no trace, even when they come first and out of
    // date order in the list.
    QTest::newRow("long before the period, beside one inside")
        << Spans{{-1000, -900}, {-5000, -4999}, {-50, -40}} << 1 << 10.0 << 10.0 << 90.0 << 0.9;
    QTest::newRow("long before the period and never repaired")
        << Spans{{-5000, kNone}} << 0 << 100.0 << kNone << kNone << 0.0;
    QTest::newRow("reported long after now") << Spans{{500, kNone}, {900, 950}} << 0 << 0.0
                                             << kNone << kNone << 1.0;
    // Both edges at once: a repair at exactly now is finished, so the MTTR is 100, and no time up
    // gives an MTBF of 0.0, present and not absent.
    QTest::newRow("the whole period down, repaired now")
        << Spans{{-100, 0}} << 1 << 100.0 << 100.0 << 0.0 << 0.0;
  }

  void computesOverThePeriod() {
    QFETCH(Spans, spans);
    QFETCH(int, count);
    QFETCH(double, downtime);
    QFETCH(double, mttr);
    QFETCH(double, mtbf);
    QFETCH(double, availability);
    const QDateTime now = at(2026, 6, 15, 12);
    // The clock is not involved: compute takes both ends of the period as arguments.
    const auto f = reliability::compute(breakdowns(spans, now), now.addMSecs(-100 * kHour), now);
    QCOMPARE(f.periodMs, 100 * kHour);
    QCOMPARE(f.breakdowns, count);
    QCOMPARE(double(f.downtimeMs) / kHour, downtime);
    // Presence is compared before the value, so an absent mean and a mean of zero cannot pass for
    // one another.
    QCOMPARE(f.mttrMs.has_value(), !std::isnan(mttr));
    if (f.mttrMs) QCOMPARE(hoursOf(f.mttrMs), mttr);
    QCOMPARE(f.mtbfMs.has_value(), !std::isnan(mtbf));
    if (f.mtbfMs) QCOMPARE(hoursOf(f.mtbfMs), mtbf);
    QVERIFY(f.availability.has_value());
    // Ratios such as 0.74 have no exact binary form, so a small gap is allowed. The bound is
    // absolute because a relative one would allow nothing at the rows that expect 0.0.
    QVERIFY(qAbs(*f.availability - availability) < 1e-12);
  }

  // Order in the box is the key order, not the date order.
  void downtimeDoesNotDependOnTheOrder() {
    const QDateTime now = at(2026, 6, 15, 12);
    // Three spans chain from -60 to -5, 55 hours, and the last stands apart with 5: a union of 60,
    // where a plain sum would give 75.
    const auto forward = breakdowns({{-60, -40}, {-50, -30}, {-35, -5}, {-90, -85}}, now);
    const std::vector<Breakdown> backward(forward.rbegin(), forward.rend());
    const QDateTime start = now.addMSecs(-100 * kHour);
    QCOMPARE(reliability::compute(backward, start, now).downtimeMs,
             reliability::compute(forward, start, now).downtimeMs);
    // The known total is checked too, since two orders could agree on the same wrong figure.
    QCOMPARE(reliability::compute(forward, start, now).downtimeMs, 60 * kHour);
  }

  void anEmptyPeriodHasNoAvailability() {
    const QDateTime now = at(2026, 6, 15, 12);
    // Start and end are the same instant, so a ratio would divide by zero. The figure is absent
    // instead, and its text is a dash.
    const auto f = reliability::compute({}, now, now);
    QCOMPARE(f.periodMs, qint64(0));
    QVERIFY(!f.availability);
    QCOMPARE(reliability::percentText(f.availability), QStringLiteral("—"));
  }

  void periodStart_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<QDateTime>("commissioning");
    QTest::addColumn<QList<QDateTime>>("starts");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime now = at(2026, 6, 15, 12);
    const QDateTime commissioned = at(2020, 5, 4, 8);
    // The start goes back by calendar days and keeps the local hour, noon to noon. Summer time
    // begins in between, so this period lasts 2,159 hours and not 2,160.
    QTest::newRow("90 days") << 0 << commissioned << QList<QDateTime>{} << at(2026, 3, 17, 12);
    QTest::newRow("365 days") << 1 << commissioned << QList<QDateTime>{} << at(2025, 6, 15, 12);
    // With no fixed length, the start is the earliest known date, whichever of the commissioning
    // and the breakdowns that is.
    QTest::newRow("everything: commissioning first")
        << 2 << commissioned << QList<QDateTime>{at(2022, 1, 1), at(2021, 2, 3)} << commissioned;
    QTest::newRow("everything: a breakdown before the commissioning date")
        << 2 << commissioned << QList<QDateTime>{at(2022, 1, 1), at(2019, 2, 3)}
        << at(2019, 2, 3);
    QTest::newRow("everything: no breakdown") << 2 << commissioned << QList<QDateTime>{}
                                              << commissioned;
    // A start after now would make the period negative, so it falls back to now and the period is
    // empty.
    QTest::newRow("everything: commissioned later, nothing before")
        << 2 << at(2027, 1, 1) << QList<QDateTime>{} << now;
    QTest::newRow("everything: no date at all") << 2 << QDateTime() << QList<QDateTime>{} << now;
    QTest::newRow("everything: an invalid breakdown date is no start")
        << 2 << commissioned << QList<QDateTime>{QDateTime()} << commissioned;
    // A fixed period is shortened when the equipment is younger than it, otherwise days before it
    // existed would count as time up.
    QTest::newRow("90 days: commissioned 30 days ago")
        << 0 << at(2026, 5, 16, 12) << QList<QDateTime>{} << at(2026, 5, 16, 12);
    // The recorded breakdown shows it was in use before its commissioning date, so the earlier of
    // the two dates bounds the period.
    QTest::newRow("365 days: commissioned 30 days ago, a breakdown recorded before")
        << 1 << at(2026, 5, 16, 12) << QList<QDateTime>{at(2026, 2, 1, 9)} << at(2026, 2, 1, 9);
    // The earliest date, in 2019, lies outside the 365 days, so the fixed length wins. The start
    // is the later of that limit and the earliest known date.
    QTest::newRow("365 days: a breakdown recorded long before the commissioning date")
        << 1 << at(2026, 5, 16, 12) << QList<QDateTime>{at(2019, 2, 1, 9)} << at(2025, 6, 15, 12);
    QTest::newRow("90 days: commissioned later, nothing before")
        << 0 << at(2027, 1, 1) << QList<QDateTime>{} << now;
  }

  void periodStart() {
    QFETCH(int, period);
    QFETCH(QDateTime, commissioning);
    QFETCH(QList<QDateTime>, starts);
    QFETCH(QDateTime, expected);
    std::vector<Breakdown> list;
    // Repairs are left out, as the rows describe breakdowns by their start alone.
    for (const QDateTime& s : starts) list.push_back({s, std::nullopt});
    // The cast relies on the numbering 0 for 90 days, 1 for 365 days and 2 for everything.
    QCOMPARE(reliability::periodStart(Period(period), at(2026, 6, 15, 12), commissioning, list),
             expected);
  }

  void durationText_data() {
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << kNone << "—";
    QTest::newRow("zero") << 0.0 << withUnit("0,0", 'h');
    QTest::newRow("half an hour") << 0.5 << withUnit("0,5", 'h');
    QTest::newRow("five and a half hours") << 5.5 << withUnit("5,5", 'h');
    // With the next row this pins the change of unit: 47.9 hours stay in hours, and 48 are already
    // written as 2,0 days.
    QTest::newRow("just under two days") << 47.9 << withUnit("47,9", 'h');
    QTest::newRow("two days") << 48.0 << withUnit("2,0", 'j');
    QTest::newRow("three days and a bit") << 3.2 * 24 << withUnit("3,2", 'j');
    // 1234.5 days are written without a group separator, which number formatting in a French
    // locale could otherwise insert.
    QTest::newRow("no thousands separator") << 1234.5 * 24 << withUnit("1234,5", 'j');
  }

  void durationText() {
    QFETCH(double, hours);
    QFETCH(QString, expected);
    // The milliseconds stay a double, as a mean need not be a whole number of them.
    const std::optional<double> ms =
        std::isnan(hours) ? std::nullopt : std::optional<double>(hours * kHour);
    QCOMPARE(reliability::durationText(ms), expected);
  }

  void percentText_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << kNone << "—";
    QTest::newRow("all the time up") << 1.0 << withUnit("100,0", '%');
    QTest::newRow("one decimal, decimal comma") << 0.992 << withUnit("99,2", '%');
    // 99.949 gives 99,9, so a little downtime is not shown as a full 100,0 here.
    QTest::newRow("rounded down") << 0.99949 << withUnit("99,9", '%');
    // 12.351 rather than 12.35, to stay clear of a tie that binary rounding could settle either
    // way.
    QTest::newRow("rounded up") << 0.12351 << withUnit("12,4", '%');
    QTest::newRow("never up") << 0.0 << withUnit("0,0", '%');
  }

  void percentText() {
    QFETCH(double, ratio);
    QFETCH(QString, expected);
    QCOMPARE(reliability::percentText(std::isnan(ratio) ? std::nullopt
                                                         : std::optional<double>(ratio)),
             expected);
  }

  // ---- The backend over the register ----

  void showsTheEquipmentsFiguresForEachPeriod_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("pannes");
    QTest::addColumn<QString>("mttr");
    QTest::addColumn<QString>("mtbf");
    QTest::addColumn<QString>("availability");
    QTest::addColumn<QString>("periodText");
    // Within 90 days (2,159 hours: the spring change is in them): a 6-hour
    // repair and one in progress for 2 days. Within 365 days: also a 36-hour
    // repair 200 days ago. Everything, from the 2020 commissioning: also a
    // 1-day repair in 2021.
    QTest::newRow("90 days") << 0 << "2" << withUnit("6,0", 'h') << withUnit("43,9", 'j')
                             << withUnit("97,5", '%') << "Du 17/03/2026 au 15/06/2026";
    // 8,760 hours less 90 down leave 8,670: over three breakdowns 2,890 hours, or 120,4 days. The
    // MTTR is (6 + 36) / 2 = 21.
    QTest::newRow("365 days") << 1 << "3" << withUnit("21,0", 'h') << withUnit("120,4", 'j')
                              << withUnit("99,0", '%') << "Du 15/06/2025 au 15/06/2026";
    // Some 2,233 days less 4.75 down, over four breakdowns, give 557,1 days. The MTTR is (6 + 36 +
    // 24) / 3 = 22.
    QTest::newRow("everything") << 2 << "4" << withUnit("22,0", 'h') << withUnit("557,1", 'j')
                                << withUnit("99,8", '%') << "Du 04/05/2020 au 15/06/2026";
  }

  void showsTheEquipmentsFiguresForEachPeriod() {
    QFETCH(int, period);
    QFETCH(QString, pannes);
    QFETCH(QString, mttr);
    QFETCH(QString, mtbf);
    QFETCH(QString, availability);
    QFETCH(QString, periodText);
    const QDateTime now = at(2026, 6, 15, 12);
    ScopedClock clock(now);
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E", QDate(2020, 5, 4)), equipement("F", QDate(2020, 5, 4))});
    VessaService& s = *reg.service;
    const auto breakdown = [&](const QString& id, const QString& on, const QDateTime& start,
                               std::optional<QDateTime> repaired) {
      // Each write is awaited, so the register already holds all five breakdowns when the backend
      // is tied to it.
      await(s.addOrUpdatePanne(
          std::make_shared<Panne>(id, on, start, repaired, QStringLiteral("Fuite"))));
    };
    breakdown("P1", "E", now.addDays(-30), now.addDays(-30).addSecs(6 * 3600));
    breakdown("P2", "E", now.addDays(-2), std::nullopt);
    breakdown("P3", "E", now.addDays(-200), now.addDays(-200).addSecs(36 * 3600));
    breakdown("P4", "E", at(2021, 9, 1, 8), at(2021, 9, 2, 8));
    // Another machine's breakdown counts nowhere here.
    breakdown("P5", "F", now.addDays(-10), std::nullopt);

    // Declared after the register, so it is destroyed before the service it was given.
    ReliabilityFigures figures;
    figures.setService(&s);
    figures.setEquipementId("E");
    figures.setPeriod(period);
    QCOMPARE(figures.pannesText(), pannes);
    QCOMPARE(figures.mttrText(), mttr);
    QCOMPARE(figures.mtbfText(), mtbf);
    QCOMPARE(figures.availabilityText(), availability);
    QCOMPARE(figures.periodText(), periodText);
  }

  void anEquipmentWithNoBreakdownShowsDashes() {
    ScopedClock clock(at(2026, 6, 15, 12));
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E", QDate(2020, 5, 4))});
    ReliabilityFigures figures;
    figures.setService(reg.service.get());
    figures.setEquipementId("E");
    QCOMPARE(figures.period(), 1);  // 365 days when the screen opens
    QCOMPARE(figures.pannesText(), QStringLiteral("0"));
    QCOMPARE(figures.mttrText(), QStringLiteral("—"));
    QCOMPARE(figures.mtbfText(), QStringLiteral("—"));
    // Figures without a breakdown differ: the two means are dashes, but the availability is a true
    // 100,0 over a period that is not empty.
    QCOMPARE(figures.availabilityText(), withUnit("100,0", '%'));
  }

  // The card follows the register as the histories do: a breakdown added,
  // then repaired, then deleted, each shows at the next notification.
  void followsTheRegister() {
    const QDateTime now = at(2026, 6, 15, 12);
    ScopedClock clock(now);
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E", QDate(2020, 5, 4))});
    VessaService& s = *reg.service;
    ReliabilityFigures figures;
    figures.setService(&s);
    figures.setEquipementId("E");
    // Created once the backend is set up, so the signals of the setters are not mistaken for the
    // register's.
    QSignalSpy spy(&figures, &ReliabilityFigures::figuresChanged);

    auto p = std::make_shared<Panne>("P1", "E", now.addSecs(-5 * 3600), std::nullopt,
                                     QStringLiteral("Fuite"));
    await(s.addOrUpdatePanne(p));
    // At least one signal: how many a single write sends is left open.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(figures.pannesText(), QStringLiteral("1"));
    QCOMPARE(figures.mttrText(), QStringLiteral("—"));
    // Exactly 5 hours, which holds because the clock stands still between the write and the
    // reading.
    QCOMPARE(figures.figures().downtimeMs, 5 * kHour);

    // The same id replaces the stored breakdown. Broken 5 hours ago and repaired 2 hours ago, it
    // gives an MTTR of 3 hours.
    await(s.addOrUpdatePanne(std::make_shared<Panne>("P1", "E", now.addSecs(-5 * 3600),
                                                     now.addSecs(-2 * 3600),
                                                     QStringLiteral("Fuite"))));
    QCOMPARE(figures.mttrText(), withUnit("3,0", 'h'));

    await(s.deletePanne("P1"));
    QCOMPARE(figures.pannesText(), QStringLiteral("0"));
    QCOMPARE(figures.mttrText(), QStringLiteral("—"));
  }

  void refusesAnUnknownPeriod_data() {
    QTest::addColumn<int>("period");
    // The two values just outside 0 to 2, where a bound off by one would show.
    QTest::newRow("below") << -1;
    QTest::newRow("above") << 3;
  }

  void refusesAnUnknownPeriod() {
    QFETCH(int, period);
    ReliabilityFigures figures;
    QSignalSpy spy(&figures, &ReliabilityFigures::periodChanged);
    figures.setPeriod(period);
    // A refused value leaves the default in place and sends no signal, so nothing bound to the
    // period is worked out again for it.
    QCOMPARE(figures.period(), 1);
    QCOMPARE(spy.count(), 0);
  }
};

// No window is needed, but the awaited writes need an event loop, which the core application
// provides.
QTEST_GUILESS_MAIN(TestReliabilityFigures)
#include "tst_reliability_figures.moc"
