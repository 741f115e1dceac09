// The calendar controller: paging and the visible dates signal, what each
// tap reports, the page's layout as the views read it, and the "+N" markers
// of the entries the time views leave out, which open the day's list.

#include <QSignalSpy>
#include <QtTest>

#include "calendar_controller.h"
#include "clock.h"

namespace {

// Drives a CalendarController over a small fixed CalendarData and checks both what it returns to
// the views and which signals it sends. Each test builds its own Fixture, so view, display date
// and entries start the same every time, and spies are attached after that setup so its signals
// are not counted. Positions in the time views are counted in one-hour slots across the whole row:
// ten slots a day from 08:00 to 18:00, five days a week. Tests that depend on the present time fix
// it with a ScopedClock.
QDateTime dt(const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate); }

// The subject is derived from the id, so entry late reads Sujet late in the marker text checked
// further down. The resource ids decide in which rows the entry appears; an entry with two ids
// appears in both.
CalendarEntry entry(const char* id, const char* start, const char* end, QList<qint64> resources) {
  CalendarEntry e;
  e.id = QLatin1String(id);
  e.start = dt(start);
  e.end = dt(end);
  e.subject = QStringLiteral("Sujet ") + e.id;
  e.color = QColor(0xFF2196F3);
  e.resourceIds = resources;
  return e;
}

// Two resources and a few entries in the week of Tuesday 16 December 2025.
struct Fixture {
  // Declared before the controller, which is handed a pointer to it: members are destroyed in
  // reverse order, so the data outlives the controller.
  CalendarData data;
  CalendarController controller;
  Fixture() {
    // The order here gives the row numbers used by the tests: row 0 is resource 7, row 1 is
    // resource 9.
    data.setResources({{7, QStringLiteral("Jean Paul Martin"), Qt::blue},
                       {9, QStringLiteral("Alice"), Qt::green}});
    data.setEntries({
        entry("a", "2025-12-16T09:00:00", "2025-12-16T11:00:00", {7}),
        entry("b", "2025-12-16T10:00:00", "2025-12-16T12:00:00", {7, 9}),
        entry("allday", "2025-12-17T00:00:00", "2025-12-17T23:59:00", {9}),
    });
    controller.setData(&data);
    // The time of day matters too: paging keeps the 10:30, as the expected display dates show.
    controller.setDisplayDate(dt("2025-12-16T10:30:00"));
  }
};

}  // namespace

class TestCalendarController : public QObject {
  Q_OBJECT

 private slots:
  void opensOnTheWeek() {
    Fixture f;
    QCOMPARE(f.controller.view(), CalendarController::Week);
    QCOMPARE(f.controller.viewLabel(), QStringLiteral("Semaine"));
    QCOMPARE(f.controller.visibleStart(), dt("2025-12-15T00:00:00"));
    // The end is exclusive: midnight on Saturday 20 closes a page whose last day is Friday 19, the
    // day the title shows.
    QCOMPARE(f.controller.visibleEnd(), dt("2025-12-20T00:00:00"));
    QCOMPARE(f.controller.pageTitle(), QStringLiteral("15 – 19 décembre 2025"));
    QCOMPARE(f.controller.hourLabels().first(), QStringLiteral("08:00"));
    // One label for each hour that starts a slot, 08:00 to 17:00; 18:00 is the closing edge and
    // gets none.
    QCOMPARE(f.controller.hourLabels().size(), 10);
    // The first and last names give the initials; the middle one, Paul, is skipped.
    QCOMPARE(f.controller.resources().first().toMap().value("initials").toString(),
             QStringLiteral("JM"));
  }

  void paging_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QDateTime>("afterNext");
    QTest::addColumn<QDateTime>("visibleStartAfterNext");
    QTest::newRow("Jour") << int(CalendarController::Day) << dt("2025-12-17T10:30:00")
                          << dt("2025-12-17T00:00:00");
    QTest::newRow("Semaine") << int(CalendarController::Week) << dt("2025-12-23T10:30:00")
                             << dt("2025-12-22T00:00:00");
    // A month page starts on the Monday of the week holding the 1st. 1 January 2026 is a Thursday,
    // so the page begins on 29 December.
    QTest::newRow("Mois") << int(CalendarController::Month) << dt("2026-01-16T10:30:00")
                          << dt("2025-12-29T00:00:00");
  }
  void paging() {
    QFETCH(int, view);
    QFETCH(QDateTime, afterNext);
    QFETCH(QDateTime, visibleStartAfterNext);
    Fixture f;
    QSignalSpy visible(&f.controller, &CalendarController::visibleDatesChanged);
    f.controller.setView(CalendarController::View(view));
    // A view switch is a change of visible dates; the week is already shown.
    const int switched = view == CalendarController::Week ? 0 : 1;
    QCOMPARE(visible.size(), switched);
    f.controller.next();
    QCOMPARE(visible.size(), switched + 1);
    QCOMPARE(f.controller.displayDate(), afterNext);
    QCOMPARE(f.controller.visibleStart(), visibleStartAfterNext);
    // Going back must restore the exact date and time, not just the same page.
    f.controller.previous();
    QCOMPARE(visible.size(), switched + 2);
    QCOMPARE(f.controller.displayDate(), dt("2025-12-16T10:30:00"));
  }

  void todayMovesOnlyWhenThePageChanges() {
    // Set before the fixture is built, so that the controller sees the fixed time from its
    // construction on.
    ScopedClock clock(dt("2025-12-18T15:00:00"));
    Fixture f;
    QSignalSpy visible(&f.controller, &CalendarController::visibleDatesChanged);
    f.controller.goToday();  // same week
    QCOMPARE(f.controller.displayDate(), dt("2025-12-18T15:00:00"));
    QCOMPARE(visible.size(), 0);
    f.controller.next();
    // From 25 December back to the 18th the page does change, so this sends the second signal
    // after the one from next.
    f.controller.goToday();
    QCOMPARE(visible.size(), 2);
    // Showing the page again reports its dates even though nothing moved.
    f.controller.shown();
    QCOMPARE(visible.size(), 3);
  }

  void taps_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("tap");  // slot:<row>:<x> | day:<iso> | entry:<id> | other
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("resource");
    // 40 px a slot: Tuesday 14:00 lies at (10 + 6) × 40.
    QTest::newRow("Tuesday 14:00 in the week") << int(CalendarController::Week) << "slot:1:650"
                                               << "slot" << dt("2025-12-16T14:00:00") << qint64(9);
    // 241 / 40 is just over 6, so the tap falls in the seventh slot, six hours after 08:00. In the
    // day view no earlier days have to be counted first.
    QTest::newRow("14:00 in the day") << int(CalendarController::Day) << "slot:0:241" << "slot"
                                      << dt("2025-12-16T14:00:00") << qint64(7);
    // 2000 / 40 = 50, the first slot past the end, since the five days fill slots 0 to 49.
    QTest::newRow("past the row") << int(CalendarController::Week) << "slot:0:2000" << "other"
                                  << QDateTime() << qint64(0);
    QTest::newRow("no such row") << int(CalendarController::Week) << "slot:2:10" << "other"
                                 << QDateTime() << qint64(0);
    // A month cell belongs to no resource row, so the resource is reported as -1 and the start is
    // midnight.
    QTest::newRow("month cell") << int(CalendarController::Month) << "day:2025-12-23" << "slot"
                                << dt("2025-12-23T00:00:00") << qint64(-1);
    QTest::newRow("entry") << int(CalendarController::Week) << "entry:b" << "entry:b" << QDateTime()
                           << qint64(0);
    // No entry has the id zz; the tap must still be reported, as a tap elsewhere, instead of being
    // lost.
    QTest::newRow("entry gone since") << int(CalendarController::Week) << "entry:zz" << "other"
                                      << QDateTime() << qint64(0);
    QTest::newRow("header") << int(CalendarController::Week) << "other" << "other" << QDateTime()
                            << qint64(0);
  }
  void taps() {
    QFETCH(int, view);
    QFETCH(QString, tap);
    QFETCH(QString, reported);
    QFETCH(QDateTime, start);
    QFETCH(qint64, resource);
    Fixture f;
    f.controller.setView(CalendarController::View(view));
    // Attached after the view switch, so that they record the tap alone.
    QSignalSpy slotSpy(&f.controller, &CalendarController::slotTapped);
    QSignalSpy entries(&f.controller, &CalendarController::entryTapped);
    QSignalSpy others(&f.controller, &CalendarController::otherTapped);
    const QStringList parts = tap.split(QLatin1Char(':'));
    if (parts[0] == "slot") f.controller.tapSlot(parts[1].toInt(), parts[2].toDouble(), 40);
    else if (parts[0] == "day") f.controller.tapDay(parts[1]);
    else if (parts[0] == "entry") f.controller.tapEntry(parts[1]);
    else f.controller.tapOther();
    // Each tap sends exactly one of the three signals; the branches below then check that it was
    // the right one.
    QCOMPARE(slotSpy.size() + entries.size() + others.size(), 1);
    if (reported == "slot") {
      QCOMPARE(slotSpy.size(), 1);
      QCOMPARE(slotSpy.first().at(0).toDateTime(), start);
      QCOMPARE(slotSpy.first().at(1).toLongLong(), resource);
    } else if (reported.startsWith("entry:")) {
      QCOMPARE(entries.size(), 1);
      QCOMPARE(entries.first().at(0).toString(), reported.mid(6));
    } else {
      QCOMPARE(others.size(), 1);
    }
  }

  void rowsLaneOverlapsAndShowWholeDays() {
    Fixture f;
    const QVariantList first = f.controller.rowBlocks(0);
    QCOMPARE(first.size(), 2);
    // Entries a and b share the hour from 10:00 to 11:00, so the row needs two lanes and each
    // takes its own.
    QCOMPARE(first[0].toMap().value("lanes").toInt(), 2);
    QVERIFY(first[0].toMap().value("lane") != first[1].toMap().value("lane"));
    const QVariantList second = f.controller.rowBlocks(1);
    QCOMPARE(second.size(), 2);  // b, then the whole Wednesday clipped to 08:00-18:00
    QCOMPARE(second[1].toMap().value("entryId").toString(), QStringLiteral("allday"));
    // Wednesday is the third day, so its slots run from 2 × 10 = 20 to 30.
    QCOMPARE(second[1].toMap().value("from").toDouble(), 20.0);
    QCOMPARE(second[1].toMap().value("to").toDouble(), 30.0);
    // A new entry list is drawn at once.
    f.data.setEntries({});
    QVERIFY(f.controller.rowBlocks(0).isEmpty());
  }

  void monthAndAgenda() {
    Fixture f;
    f.controller.setView(CalendarController::Month);
    const QVariantList cells = f.controller.monthCells();
    QCOMPARE(cells.size(), 42);
    // 1 December 2025 is a Monday and fills cell 0, which puts the 16th in cell 15 of the six
    // weeks.
    QCOMPARE(cells[15].toMap().value("iso").toString(), QStringLiteral("2025-12-16"));
    // Entry b counts once here although it has two resources: month cells are not split by
    // resource.
    QCOMPARE(cells[15].toMap().value("entries").toList().size(), 2);
    // The tap also selects the day, and the agenda lists the entries of the selected day.
    f.controller.tapDay(QStringLiteral("2025-12-17"));
    const QVariantList agenda = f.controller.agendaEntries();
    QCOMPARE(agenda.size(), 1);
    // The agenda gives the entry's own hours, not those clipped to the drawn part of the day.
    QCOMPARE(agenda[0].toMap().value("timeText").toString(),
             QStringLiteral("mer. 17/12/2025 00:00 – 23:59"));
  }

  void nowLine_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("position");
    // One full day of 10 slots, then 2.5 hours after 08:00, gives 12.5.
    QTest::newRow("Tuesday 10:30") << dt("2025-12-16T10:30:00") << 12.5;
    // -1 means there is no line to draw, for an hour outside the day's range or a date outside the
    // page.
    QTest::newRow("before the hours") << dt("2025-12-16T07:00:00") << -1.0;
    QTest::newRow("another week") << dt("2025-12-23T10:30:00") << -1.0;
  }
  void nowLine() {
    QFETCH(QDateTime, now);
    QFETCH(double, position);
    ScopedClock clock(now);
    Fixture f;
    QCOMPARE(f.controller.nowPosition(), position);
  }

  void hiddenEntriesMarkedAndOpenTheDayList() {
    Fixture f;
    // Drawn lies within the shown hours and must not be counted. Late comes before early on
    // purpose of the check on order: the marker text has to list them by start.
    f.data.setEntries({
        entry("drawn", "2025-12-16T09:00:00", "2025-12-16T10:00:00", {7}),
        entry("late", "2025-12-16T19:00:00", "2025-12-16T20:00:00", {7}),
        entry("early", "2025-12-16T06:00:00", "2025-12-16T07:00:00", {7, 9}),
        entry("saturday", "2025-12-20T10:00:00", "2025-12-20T11:00:00", {9}),
    });
    const QVariantList first = f.controller.hiddenMarkers(0);
    QCOMPARE(first.size(), 1);
    const QVariantMap tuesday = first.first().toMap();
    QCOMPARE(tuesday.value("column").toInt(), 1);
    QCOMPARE(tuesday.value("iso").toString(), QStringLiteral("2025-12-16"));
    // Late and early both count: one starts after 18:00, the other ends before 08:00.
    QCOMPARE(tuesday.value("count").toInt(), 2);
    // One line per entry, by start, with its hours and subject.
    QCOMPARE(tuesday.value("text").toString(),
             QStringLiteral("mar. 16/12/2025 06:00 – 07:00  Sujet early\n"
                            "mar. 16/12/2025 19:00 – 20:00  Sujet late"));
    const QVariantList second = f.controller.hiddenMarkers(1);
    QCOMPARE(second.size(), 2);
    // Saturday has no column in the five-day week, so its marker sits in the last one, Friday's,
    // while its iso date stays Saturday and opens the right day.
    QCOMPARE(second.last().toMap().value("column").toInt(), 4);
    QCOMPARE(second.last().toMap().value("iso").toString(), QStringLiteral("2025-12-20"));
    // A row number outside the two resources, on either side, gives an empty list.
    QVERIFY(f.controller.hiddenMarkers(2).isEmpty());
    QVERIFY(f.controller.hiddenMarkers(-1).isEmpty());

    // The marker's day list: the month page, that day selected, every entry
    // of it in the agenda.
    QSignalSpy pages(&f.controller, &CalendarController::visibleDatesChanged);
    f.controller.openDayList(QStringLiteral("2025-12-20"));
    QCOMPARE(f.controller.view(), CalendarController::Month);
    QCOMPARE(f.controller.selectedDate(), QDate(2025, 12, 20));
    // Changing the view and the date may each report the page, so one signal or more is accepted.
    QVERIFY(pages.count() >= 1);
    QCOMPARE(f.controller.agendaEntries().size(), 1);
    QCOMPARE(f.controller.agendaEntries().first().toMap().value("entryId").toString(),
             QStringLiteral("saturday"));
    QVERIFY(f.controller.hiddenMarkers(1).isEmpty());  // the month draws everything
    // Text that is not a date leaves the selected day as it was.
    f.controller.openDayList(QStringLiteral("not a day"));
    QCOMPARE(f.controller.selectedDate(), QDate(2025, 12, 20));
  }

  void scheduleListsEverythingByMonth() {
    Fixture f;
    // Given in reverse order, so the model has to sort by start itself for dec to come first.
    f.data.setEntries({entry("jan", "2026-01-05T09:00:00", "2026-01-05T10:00:00", {7}),
                       entry("dec", "2025-12-16T09:00:00", "2025-12-16T10:00:00", {7})});
    CalendarScheduleModel* model = f.controller.schedule();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0), CalendarScheduleModel::EntryIdRole).toString(),
             QStringLiteral("dec"));
    // The month text carries the year, which keeps the same month of two years apart.
    QCOMPARE(model->data(model->index(0), CalendarScheduleModel::MonthRole).toString(),
             QStringLiteral("décembre 2025"));
    QCOMPARE(model->data(model->index(1), CalendarScheduleModel::MonthRole).toString(),
             QStringLiteral("janvier 2026"));
  }
};

QTEST_GUILESS_MAIN(TestCalendarController)
#include "tst_calendar_controller.moc"
