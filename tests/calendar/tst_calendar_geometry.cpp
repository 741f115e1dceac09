// The calendar's arithmetic: initials, pages, clipping to the shown hours,
// lanes, slots under a position, slot widths, the entries the time views
// leave out, the proposed start of a new appointment and the month grid.

#include <QtTest>

#include "calendar_geometry.h"

using namespace calendar;

// Checks the calendar's free functions against fixed dates around Tuesday 16 December 2025,
// without opening a window. Input goes in as date texts, pixel positions or plain numbers, and
// results come back as days, hour offsets, lanes, or indices into the list of entries that was
// passed in. Table-driven checks take their rows from a function of the same name ending in _data;
// the others build their entries in place. No check leaves state behind for another, so each can
// be run alone. CalendarEntry is declared a metatype so that lists of entries can be table
// columns.
Q_DECLARE_METATYPE(CalendarEntry)

namespace {

// The texts carry no offset, so the result is in local time. A text that does not parse gives an
// invalid QDateTime without any failure here.
QDateTime dt(const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate); }

// The id doubles as the subject. Resource 1 is the default because the row checks ask for resource
// 1, so an entry counts there unless its test names other resources.
CalendarEntry entry(const char* id, const char* start, const char* end, QList<qint64> resources = {1}) {
  CalendarEntry e;
  e.id = QLatin1String(id);
  e.start = dt(start);
  e.end = dt(end);
  e.subject = e.id;
  e.resourceIds = resources;
  return e;
}

// Tuesday 16 December 2025 and its week.
const QDate kTuesday(2025, 12, 16);

}  // namespace

// Qt Test finds the private slots through the meta-object. It does not run a slot ending in _data
// as a test of its own, but calls it first to fill the table, then calls the matching slot once
// per row.
class TestCalendarGeometry : public QObject {
  Q_OBJECT

 private slots:
  // The initials are the first letters of the first and last words, so "Jean Paul Martin" gives JM
  // and not JPM. Leading, trailing and repeated spaces must not count as words, and a name without
  // words gives "?".
  void initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three words") << "Jean Paul Martin" << "JM";
    QTest::newRow("one word") << "Alice" << "A";
    QTest::newRow("only spaces") << "   " << "?";
    QTest::newRow("empty") << "" << "?";
    // Qt Test turns the char literals into QString as UTF-8, so this row also requires that
    // upper-casing handles accented letters.
    QTest::newRow("lower case") << "élodie durand" << "ÉD";
    QTest::newRow("double spaces") << "  Marc  Petit " << "MP";
  }
  void initials() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The namespace is needed: inside the class, plain initials would name this slot and not the
    // function being checked.
    QCOMPARE(calendar::initials(name), expected);
  }

  // firstShown and shownDays describe visibleDays, the last two columns pageStep. A month step
  // keeps the day number where it can and otherwise takes the month's last day: 31 March goes to
  // 30 April and back to 28 February.
  void pages_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QDate>("display");
    QTest::addColumn<QDate>("firstShown");
    QTest::addColumn<int>("shownDays");
    QTest::addColumn<QDate>("nextDisplay");
    QTest::addColumn<QDate>("previousDisplay");
    QTest::newRow("day") << int(View::Day) << kTuesday << kTuesday << 1 << QDate(2025, 12, 17)
                         << QDate(2025, 12, 15);
    QTest::newRow("week from a Tuesday") << int(View::Week) << kTuesday << QDate(2025, 12, 15) << 5
                                         << QDate(2025, 12, 23) << QDate(2025, 12, 9);
    // Sunday belongs to the week that began on the Monday before it, although only Monday to
    // Friday are shown. Paging moves the display date by seven days and keeps it a Sunday.
    QTest::newRow("week from a Sunday") << int(View::Week) << QDate(2025, 12, 21) << QDate(2025, 12, 15)
                                        << 5 << QDate(2025, 12, 28) << QDate(2025, 12, 14);
    // December 2025 starts on a Monday: the grid starts on the 1st.
    QTest::newRow("month starting Monday") << int(View::Month) << kTuesday << QDate(2025, 12, 1) << 42
                                           << QDate(2026, 1, 16) << QDate(2025, 11, 16);
    // March 2026 starts on a Sunday: six days of February first.
    QTest::newRow("month starting Sunday") << int(View::Month) << QDate(2026, 3, 31)
                                           << QDate(2026, 2, 23) << 42 << QDate(2026, 4, 30)
                                           << QDate(2026, 2, 28);
    // The schedule has no pages: no visible days, and a step leaves the date as it is. The invalid
    // QDate is a filler that is not compared, because shownDays is 0.
    QTest::newRow("schedule list") << int(View::Schedule) << kTuesday << QDate() << 0 << kTuesday
                                   << kTuesday;
  }
  void pages() {
    QFETCH(int, view);
    QFETCH(QDate, display);
    QFETCH(QDate, firstShown);
    QFETCH(int, shownDays);
    QFETCH(QDate, nextDisplay);
    QFETCH(QDate, previousDisplay);
    const QList<QDate> days = visibleDays(View(view), display);
    // A failed QCOMPARE returns from the slot, so a wrongly empty list does not reach first() and
    // last() below.
    QCOMPARE(days.size(), shownDays);
    if (shownDays) {
      QCOMPARE(days.first(), firstShown);
      QCOMPARE(days.last(), firstShown.addDays(shownDays - 1));
      // The upper bound is the 42 days of the month grid and not the last visible day, because a
      // display date of Sunday 21 December lies outside its own shown week, the 15th to the 19th.
      QVERIFY(days.first() <= display && display < days.first().addDays(42));
    }
    QCOMPARE(pageStep(View(view), display, +1), nextDisplay);
    QCOMPARE(pageStep(View(view), display, -1), previousDisplay);
  }

  // from and to are hours after 08:00 on kTuesday, so 09:30 to 11:00 is 1.5 to 3.0 and 18:00 is
  // 10.0. In rows with shown false the two zeros are fillers.
  void clipping_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("inside") << dt("2025-12-16T09:30:00") << dt("2025-12-16T11:00:00") << true << 1.5 << 3.0;
    QTest::newRow("whole day 00:00-23:59") << dt("2025-12-16T00:00:00") << dt("2025-12-16T23:59:00")
                                          << true << 0.0 << 10.0;
    QTest::newRow("starts before 08:00") << dt("2025-12-16T06:00:00") << dt("2025-12-16T09:00:00")
                                         << true << 0.0 << 1.0;
    QTest::newRow("ends after 18:00") << dt("2025-12-16T17:00:00") << dt("2025-12-16T20:00:00") << true
                                      << 9.0 << 10.0;
    QTest::newRow("from the day before") << dt("2025-12-15T15:00:00") << dt("2025-12-16T10:00:00")
                                         << true << 0.0 << 2.0;
    QTest::newRow("evening only") << dt("2025-12-16T19:00:00") << dt("2025-12-16T21:00:00") << false
                                  << 0.0 << 0.0;
    // Touching the edge of the shown hours is not enough: an entry ending at 08:00 or starting at
    // 18:00 has no part inside.
    QTest::newRow("ends at 08:00") << dt("2025-12-16T07:00:00") << dt("2025-12-16T08:00:00") << false
                                   << 0.0 << 0.0;
    QTest::newRow("starts at 18:00") << dt("2025-12-16T18:00:00") << dt("2025-12-16T19:00:00") << false
                                     << 0.0 << 0.0;
    // An entry without length inside the hours is kept as the point 4.0 to 4.0. Dropping every
    // span whose clipped length is zero would lose it.
    QTest::newRow("no length inside") << dt("2025-12-16T12:00:00") << dt("2025-12-16T12:00:00") << true
                                      << 4.0 << 4.0;
    QTest::newRow("another day") << dt("2025-12-17T09:00:00") << dt("2025-12-17T10:00:00") << false
                                 << 0.0 << 0.0;
  }
  void clipping() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, shown);
    QFETCH(double, from);
    QFETCH(double, to);
    const auto span = clipToDay(start, end, kTuesday);
    // Compared before the span is dereferenced: if the optional is empty where a span is expected,
    // the slot ends here.
    QCOMPARE(span.has_value(), shown);
    if (shown) {
      // QCOMPARE on doubles allows a small relative difference, which shrinks to nothing at zero,
      // so an expected 0.0 has to be met exactly.
      QCOMPARE(span->from, from);
      QCOMPARE(span->to, to);
    }
  }

  // Several days: each day of an entry is a block of its own, at its day's
  // place in the row.
  void weekRowSplitsEntriesByDay() {
    const QList<QDate> week = visibleDays(View::Week, kTuesday);
    const QList<CalendarEntry> entries{
        entry("multi", "2025-12-15T14:00:00", "2025-12-17T10:00:00"),
        entry("other resource", "2025-12-15T09:00:00", "2025-12-15T10:00:00", {2}),
        entry("weekend", "2025-12-20T09:00:00", "2025-12-20T10:00:00"),
        entry("friday", "2025-12-19T17:30:00", "2025-12-19T23:00:00", {3, 1}),
    };
    // Only entries 0 and 3 remain for resource 1. Entry 1 belongs to resource 2 and entry 2 falls
    // on a Saturday, while entry 3 lists resource 1 second, so the whole resource list must be
    // searched.
    const QList<TimelineBlock> blocks = layoutRow(entries, 1, week);
    QCOMPARE(blocks.size(), 4);
    QList<std::tuple<int, int, double, double>> got;
    for (const auto& b : blocks) got << std::tuple{b.entry, b.day, b.from, b.to};
    // Sorting by entry, then day, leaves the order in which layoutRow returns its blocks open.
    std::sort(got.begin(), got.end());
    // Positions run on across the row at ten hours a day: day index times 10 plus hours after
    // 08:00. Friday 17:30 is 4 * 10 + 9.5 = 49.5, and the entry is cut at 50, Friday 18:00. The
    // entry from Monday to Wednesday fills all of Tuesday, 10 to 20.
    const QList<std::tuple<int, int, double, double>> expected{
        {0, 0, 6.0, 10.0}, {0, 1, 10.0, 20.0}, {0, 2, 20.0, 22.0}, {3, 4, 49.5, 50.0}};
    QCOMPARE(got, expected);
  }

  // Both expected lists follow the order in which the spans are given. laneCounts is the number of
  // lanes in a block's whole group of linked overlaps, which can be more than the blocks it
  // overlaps itself would need.
  void lanes_data() {
    QTest::addColumn<QList<double>>("spans");  // from, to pairs
    QTest::addColumn<QList<int>>("lanes");
    QTest::addColumn<QList<int>>("laneCounts");
    QTest::newRow("apart") << QList<double>{0, 1, 2, 3} << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("touching") << QList<double>{0, 1, 1, 2} << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("two overlap") << QList<double>{0, 2, 1, 3} << QList<int>{0, 1} << QList<int>{2, 2};
    QTest::newRow("three nested") << QList<double>{0, 5, 1, 2, 3, 4}
                                  << QList<int>{0, 1, 1} << QList<int>{2, 2, 2};
    // The third block starts at 3, after the first ended at 2, so it takes lane 0 again. The first
    // and third never meet, but the second links them into one group, and all three report two
    // lanes.
    QTest::newRow("chain reuses a lane") << QList<double>{0, 2, 1, 4, 3, 5}
                                         << QList<int>{0, 1, 0} << QList<int>{2, 2, 2};
    // The block from 6 to 7 overlaps nothing, so it starts a new group: lane 0 of 1, unaffected by
    // the three lanes before it.
    QTest::newRow("three at once then alone") << QList<double>{0, 3, 0, 3, 1, 2, 6, 7}
                                              << QList<int>{0, 1, 2, 0} << QList<int>{3, 3, 3, 1};
    // Lanes are given out by start, so the span from 0 to 5 gets lane 0 although it comes second.
    // The blocks must also keep their places in the list, or the lanes would read 0, 1.
    QTest::newRow("given late first") << QList<double>{4, 6, 0, 5} << QList<int>{1, 0}
                                      << QList<int>{2, 2};
    // Two points at 3 must get separate lanes. The pairwise check at the end of lanes() does not
    // see this case, because 3 < 3 is false; only the expected lists cover it.
    QTest::newRow("points at one place") << QList<double>{3, 3, 3, 3} << QList<int>{0, 1}
                                         << QList<int>{2, 2};
  }
  void lanes() {
    QFETCH(QList<double>, spans);
    QFETCH(QList<int>, lanes);
    QFETCH(QList<int>, laneCounts);
    QList<TimelineBlock> blocks;
    // Each pair becomes one block, with the pair's number as its entry and day 0.
    for (int i = 0; i < spans.size(); i += 2) blocks << TimelineBlock{i / 2, 0, spans[i], spans[i + 1]};
    assignLanes(blocks);
    QList<int> gotLanes, gotCounts;
    for (const auto& b : blocks) {
      gotLanes << b.lane;
      gotCounts << b.lanes;
    }
    QCOMPARE(gotLanes, lanes);
    QCOMPARE(gotCounts, laneCounts);
    // Whatever the case: overlapping blocks never share a lane.
    for (int i = 0; i < blocks.size(); ++i)
      for (int j = i + 1; j < blocks.size(); ++j)
        if (blocks[i].from < blocks[j].to && blocks[j].from < blocks[i].to)
          QVERIFY(blocks[i].lane != blocks[j].lane);
  }

  void slotUnderPosition_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<double>("x");
    QTest::addColumn<QDateTime>("expected");
    // 50 px a slot. The week row: Monday 08:00 at 0, Tuesday 08:00 at 500.
    QTest::newRow("Tuesday 14:00 in the week") << int(View::Week) << 500.0 + 6 * 50 + 10
                                               << dt("2025-12-16T14:00:00");
    // 800 / 50 is slot 16: ten slots of Monday, then the seventh of Tuesday, 14:00. A slot
    // includes its left edge, and 799.9 still belongs to slot 15.
    QTest::newRow("slot's left edge") << int(View::Week) << 800.0 << dt("2025-12-16T14:00:00");
    QTest::newRow("just before it") << int(View::Week) << 799.9 << dt("2025-12-16T13:00:00");
    QTest::newRow("first slot") << int(View::Week) << 0.0 << dt("2025-12-15T08:00:00");
    QTest::newRow("last slot") << int(View::Week) << 2499.0 << dt("2025-12-19T17:00:00");
    // Five days of ten slots end at 50 * 50 = 2500, which is already outside. Positions off the
    // row give an invalid QDateTime, which compares equal to the default one here.
    QTest::newRow("past the row") << int(View::Week) << 2500.0 << QDateTime();
    // Truncating -1 / 50 to an integer would give slot 0, Monday 08:00, so negative positions need
    // their own handling.
    QTest::newRow("before the row") << int(View::Week) << -1.0 << QDateTime();
    QTest::newRow("Tuesday 14:00 in the day") << int(View::Day) << 6 * 50 + 49.0
                                              << dt("2025-12-16T14:00:00");
  }
  void slotUnderPosition() {
    QFETCH(int, view);
    QFETCH(double, x);
    QFETCH(QDateTime, expected);
    QCOMPARE(slotAt(visibleDays(View(view), kTuesday), x, 50), expected);
  }

  // Results are indices into entries: 0 to 4 are the appointments at 15, 9, 11, 8 and 13 o'clock,
  // 5 the overnight one, 6 the one ending at midnight, and 7 the one outside the grid. The grid
  // starts on 1 December, so cells[n] is n days after it.
  void monthCellsCountAndClip() {
    QList<CalendarEntry> entries;
    // Five on 16 December, given out of start order.
    for (int h : {15, 9, 11, 8, 13})
      entries << entry(qPrintable(QStringLiteral("t%1").arg(h)),
                       qPrintable(QStringLiteral("2025-12-16T%1:00:00").arg(h, 2, 10, QLatin1Char('0'))),
                       qPrintable(QStringLiteral("2025-12-16T%1:30:00").arg(h, 2, 10, QLatin1Char('0'))));
    entries << entry("overnight", "2025-12-31T22:00:00", "2026-01-01T02:00:00");
    // The end is exclusive: midnight on the 3rd does not put the entry into the cell of the 3rd.
    entries << entry("ends at midnight", "2025-12-02T20:00:00", "2025-12-03T00:00:00");
    // The 42 cells end on 11 January 2026, so this entry must not appear anywhere.
    entries << entry("outside the grid", "2026-02-20T09:00:00", "2026-02-20T10:00:00");
    const QList<MonthCell> cells = monthCells(entries, kTuesday);
    QCOMPARE(cells.size(), 42);
    QCOMPARE(cells.first().date, QDate(2025, 12, 1));
    QVERIFY(cells.first().inMonth);
    QVERIFY(!cells[31].inMonth);  // 1 January
    const MonthCell& tuesday = cells[15];
    QCOMPARE(tuesday.date, kTuesday);
    QCOMPARE(tuesday.shown, (QList<int>{3, 1, 2}));  // 08:00, 09:00, 11:00
    // A cell lists at most three entries, the earliest by start, and counts the rest: five on the
    // 16th leave two.
    QCOMPARE(tuesday.more, 2);
    QCOMPARE(cells[30].shown, QList<int>{5});  // 31 December
    QCOMPARE(cells[31].shown, QList<int>{5});  // and 1 January
    QCOMPARE(cells[1].shown, QList<int>{6});   // 2 December only
    QVERIFY(cells[2].shown.isEmpty());
    // Summing over every cell also catches an entry drawn in a cell not checked above: five on the
    // 16th, the overnight one twice, the midnight one once.
    int drawn = 0;
    for (const auto& c : cells) drawn += c.shown.size() + c.more;
    QCOMPARE(drawn, 5 + 2 + 1);
    // Unlike the cell, the day's own list is not cut at three; it holds all five in order of
    // start.
    QCOMPARE(entriesOfDay(entries, kTuesday), (QList<int>{3, 1, 2, 4, 0}));
  }

  // The width is an equal share of the available space, but not less than the minimum: 1152 / 50 =
  // 23.04 is kept, while 800 / 50 = 16 is raised to 20 and the row becomes wider than the space.
  void slotWidths_data() {
    QTest::addColumn<double>("available");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("expected");
    // The default window: 1280 px less the resource heads, five days of ten hours.
    QTest::newRow("week in the default window") << 1152.0 << 50 << 20.0 << 23.04;
    QTest::newRow("week too narrow: the minimum") << 800.0 << 50 << 20.0 << 20.0;
    QTest::newRow("day shares the whole width") << 1152.0 << 10 << 20.0 << 115.2;
    QTest::newRow("no width yet") << 0.0 << 50 << 20.0 << 20.0;
    // Without slots there is nothing to divide by, and the available width comes back unchanged.
    QTest::newRow("no slots") << 300.0 << 0 << 20.0 << 300.0;
  }
  void slotWidths() {
    QFETCH(double, available);
    QFETCH(int, slotCount);
    QFETCH(double, minimum);
    QFETCH(double, expected);
    QCOMPARE(fitSlotWidth(available, slotCount, minimum), expected);
    // The week fits without sideways scrolling whenever the minimum allows.
    if (slotCount > 0 && available >= slotCount * minimum)
      QVERIFY(slotCount * fitSlotWidth(available, slotCount, minimum) <= available + 1e-9);
  }

  // The step is how many slots lie between two hour labels, for labels 40 px wide. At 23 px two
  // slots give 46 px, which is enough.
  void hourLabelSteps_data() {
    QTest::addColumn<double>("slotWidth");
    QTest::addColumn<int>("expected");
    QTest::newRow("wide slots: every hour") << 115.0 << 1;
    QTest::newRow("exactly the label") << 40.0 << 1;
    QTest::newRow("week at 1280 px: every other hour") << 23.0 << 2;
    // Four slots would already give 40 px, but the expected step is 5. The steps 1, 2, 5 and a
    // whole day divide the ten slots of a day evenly, so the labels fall on the same hours each
    // day.
    QTest::newRow("very narrow: every five hours") << 10.0 << 5;
    QTest::newRow("narrower still: once a day") << 5.0 << kSlotsPerDay;
  }
  void hourLabelSteps() {
    QFETCH(double, slotWidth);
    QFETCH(int, expected);
    QCOMPARE(hourLabelStep(slotWidth, 40.0), expected);
  }

  void hiddenEntries_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QList<CalendarEntry>>("entries");
    // column:day:entry indices, one group a string, in column order.
    QTest::addColumn<QStringList>("expected");
    // Every entry gets the same id, so the expected strings can tell them apart only by index.
    const auto e = [](const char* start, const char* end, QList<qint64> res = {1}) {
      return entry("x", start, end, res);
    };
    QTest::newRow("inside the hours: nothing hidden")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-16T09:00:00", "2025-12-16T10:00:00")} << QStringList{};
    QTest::newRow("partly inside is drawn")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-16T17:00:00", "2025-12-16T20:00:00"),
                                e("2025-12-16T06:00:00", "2025-12-16T08:30:00")}
        << QStringList{};
    // The indices in a group follow the start, not the list: 06:00 is entry 1 and comes before
    // 19:00, entry 0.
    QTest::newRow("evening and early morning on one day, by start")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-16T19:00:00", "2025-12-16T20:00:00"),
                                e("2025-12-16T06:00:00", "2025-12-16T07:00:00")}
        << QStringList{"1:2025-12-16:1,0"};
    QTest::newRow("ends exactly at 08:00, starts exactly at 18:00")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-15T07:00:00", "2025-12-15T08:00:00"),
                                e("2025-12-19T18:00:00", "2025-12-19T19:00:00")}
        << QStringList{"0:2025-12-15:0", "4:2025-12-19:1"};
    // The weekend has no column in the week view, so its entries go to Friday's, column 4. The
    // group's day is that of its earliest hidden entry, Saturday the 20th, and not the date of the
    // column.
    QTest::newRow("weekend on the last column, its first day to open")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-21T10:00:00", "2025-12-21T11:00:00"),
                                e("2025-12-20T10:00:00", "2025-12-20T11:00:00")}
        << QStringList{"4:2025-12-20:1,0"};
    // One column gets one group: Friday evening and Saturday are merged, and the day is Friday
    // because the earliest hidden entry is on it.
    QTest::newRow("friday night and saturday share friday's marker")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-20T09:00:00", "2025-12-20T10:00:00"),
                                e("2025-12-19T20:00:00", "2025-12-19T21:00:00")}
        << QStringList{"4:2025-12-19:1,0"};
    // Sunday the 14th belongs to the week before, so only the weekend after the shown Friday is
    // added to the last column.
    QTest::newRow("another resource's and another week's are not counted")
        << int(View::Week)
        << QList<CalendarEntry>{e("2025-12-16T20:00:00", "2025-12-16T21:00:00", {2}),
                                e("2025-12-22T06:00:00", "2025-12-22T07:00:00"),
                                e("2025-12-14T10:00:00", "2025-12-14T11:00:00")}
        << QStringList{};
    QTest::newRow("the day view does not count the weekend")
        << int(View::Day)
        << QList<CalendarEntry>{e("2025-12-16T22:00:00", "2025-12-16T23:00:00"),
                                e("2025-12-20T10:00:00", "2025-12-20T11:00:00")}
        << QStringList{"0:2025-12-16:0"};
    QTest::newRow("the month view draws every entry")
        << int(View::Month)
        << QList<CalendarEntry>{e("2025-12-16T22:00:00", "2025-12-16T23:00:00")} << QStringList{};
  }
  void hiddenEntries() {
    QFETCH(int, view);
    QFETCH(QList<CalendarEntry>, entries);
    QFETCH(QStringList, expected);
    QStringList groups;
    for (const HiddenGroup& g : hiddenInRow(entries, 1, View(view), visibleDays(View(view), kTuesday))) {
      QStringList indices;
      for (int i : g.entries) indices << QString::number(i);
      groups << QStringLiteral("%1:%2:%3").arg(g.column).arg(g.day.toString(Qt::ISODate), indices.join(u','));
    }
    // Comparing the whole list also checks the order of the groups and that no extra group
    // appears.
    QCOMPARE(groups, expected);
  }

  // The time is rounded up to a full hour, then moved to 08:00 of a working day if it falls
  // outside the slots. The last slot starts at 17:00, so 17:01 rounds to 18:00 and goes to the
  // next morning.
  void proposedStart_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    // Tuesday 16 December 2025; Friday 19; Monday 22.
    QTest::newRow("inside the hours: the next hour") << dt("2025-12-16T10:20:35") << dt("2025-12-16T11:00:00");
    QTest::newRow("a whole hour is taken as it is") << dt("2025-12-16T09:00:00") << dt("2025-12-16T09:00:00");
    QTest::newRow("a second past the hour") << dt("2025-12-16T09:00:01") << dt("2025-12-16T10:00:00");
    QTest::newRow("early morning: 08:00") << dt("2025-12-16T07:10:00") << dt("2025-12-16T08:00:00");
    QTest::newRow("midnight: 08:00") << dt("2025-12-16T00:00:00") << dt("2025-12-16T08:00:00");
    QTest::newRow("16:59: the last slot") << dt("2025-12-16T16:59:00") << dt("2025-12-16T17:00:00");
    QTest::newRow("17:01: next morning") << dt("2025-12-16T17:01:00") << dt("2025-12-17T08:00:00");
    QTest::newRow("evening: next morning") << dt("2025-12-16T21:30:00") << dt("2025-12-17T08:00:00");
    QTest::newRow("friday 17:20: monday") << dt("2025-12-19T17:20:00") << dt("2025-12-22T08:00:00");
    QTest::newRow("saturday noon: monday") << dt("2025-12-20T12:00:00") << dt("2025-12-22T08:00:00");
    // Rounding up here crosses midnight into Monday, and the result must be that same Monday at
    // 08:00, not a day later.
    QTest::newRow("sunday 23:59: monday") << dt("2025-12-21T23:59:59") << dt("2025-12-22T08:00:00");
  }
  void proposedStart() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);
    const QDateTime proposed = nextWorkingHour(now);
    QCOMPARE(proposed, expected);
    QCOMPARE(proposed.time().minute(), 0);
    QCOMPARE(proposed.time().second(), 0);
  }

  // Entries 0 and 2 start together and keep their given order, although entry 2 ends earlier: the
  // end must not break ties, and the sort has to be stable.
  void scheduleOrderIsStableByStart() {
    const QList<CalendarEntry> entries{
        entry("b", "2026-01-05T09:00:00", "2026-01-05T10:00:00"),
        entry("a", "2025-12-16T09:00:00", "2025-12-16T10:00:00"),
        entry("b2", "2026-01-05T09:00:00", "2026-01-05T09:30:00"),
    };
    QCOMPARE(scheduleOrder(entries), (QList<int>{1, 0, 2}));
  }
};

// The guiless main creates a QCoreApplication, so no display is needed. Because the Q_OBJECT class
// is defined in a .cpp file, its moc output is included below, after the class it refers to.
QTEST_GUILESS_MAIN(TestCalendarGeometry)
#include "tst_calendar_geometry.moc"
