// The date picker's rules: the allowed range (1 January 2000 to 1 January
// 2101 by default), the initial day moved into it, month stepping that stops
// at the limits, the year list and the French texts.

#include "date_picker_model.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A fixed day keeps the results independent of the machine's clock. The rows that expect
// "2026-03-05" for an empty or unreadable text, and the Today check in cells(), depend on this
// value, so changing it means changing them too.
const QDate kToday(2026, 3, 5);

// Today is set before opening because openAt falls back on it when the text is empty or not a
// date. The limits stay at their defaults, so a test that needs narrower ones sets them afterwards
// on the model it gets back.
std::unique_ptr<DatePickerModel> pickerOn(const QString& isoDay) {
  auto model = std::make_unique<DatePickerModel>();
  model->setToday(kToday);
  model->openAt(isoDay);
  return model;
}

// Pads the month to two digits in base 10, so month 3 of 2026 gives "2026-03" and compares
// directly with the text in the data rows.
QString visibleMonth(const DatePickerModel& model) {
  return QStringLiteral("%1-%2")
      .arg(model.visibleYear())
      .arg(model.visibleMonth(), 2, 10, QLatin1Char('0'));
}

}  // namespace

// Qt Test finds the private slots by name and fills the table of a test from the slot with the
// same name plus _data, so the two must be renamed together. A column name must also match its
// QFETCH, in name and type. The class holds no state: each test builds its own model.
class TestDatePickerModel : public QObject {
  Q_OBJECT

 private slots:
  void defaultLimits();
  void openAt_data();
  void openAt();
  void selectable_data();
  void selectable();
  void select_data();
  void select();
  void monthSteps_data();
  void monthSteps();
  void moveSelection_data();
  void moveSelection();
  void showYear_data();
  void showYear();
  void texts_data();
  void texts();
  void cells_data();
  void cells();
  void cellsFollowTheChoiceAndTheMonth();
  void reopeningForgetsAnUnconfirmedChoice();
  void narrowerLimitsMoveTheChoice();
  void choosingEndsThePending_data();
  void choosingEndsThePending();
};

void TestDatePickerModel::defaultLimits() {
  DatePickerModel model;
  QCOMPARE(model.firstDay(), QStringLiteral("2000-01-01"));
  QCOMPARE(model.lastDay(), QStringLiteral("2101-01-01"));
  const QList<int> years = model.years();
  // Both end years count: 2101 - 2000 + 1 = 102. The year 2101 is listed although only its first
  // day is allowed.
  QCOMPARE(years.size(), 102);
  QCOMPARE(years.first(), 2000);
  QCOMPARE(years.last(), 2101);
}

void TestDatePickerModel::choosingEndsThePending_data() {
  QTest::addColumn<bool>("byKey");
  QTest::newRow("a click on the limit itself") << false;
  QTest::newRow("an arrow key") << true;
}

// 15 June 1970 opens on 1 January 2000 with the choice still pending. Clicking that same day
// leaves the selected date as it was, yet it must count as a choice: select returns true, the
// pending state ends and selectedChanged is emitted.
void TestDatePickerModel::choosingEndsThePending() {
  QFETCH(bool, byKey);
  const auto model = pickerOn(QStringLiteral("1970-06-15"));
  QVERIFY(model->choicePending());
  QSignalSpy selected(model.get(), &DatePickerModel::selectedChanged);
  if (byKey)
    model->moveSelection(1);
  else
    QVERIFY(model->select(2000, 1, 1));
  QVERIFY(!model->choicePending());
  // At least one signal, not exactly one: the click only ends the pending state, while the arrow
  // key also moves the day to 2 January 2000.
  QVERIFY(selected.count() >= 1);
  // Opening on a day inside the range must not bring the pending state back.
  model->openAt(QStringLiteral("2026-03-05"));
  QVERIFY(!model->choicePending());
}

void TestDatePickerModel::openAt_data() {
  QTest::addColumn<QString>("initial");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("shownMonth");
  QTest::newRow("inside") << "2026-03-05"
                          << "2026-03-05"
                          << "2026-03";
  QTest::newRow("first allowed day") << "2000-01-01"
                                     << "2000-01-01"
                                     << "2000-01";
  QTest::newRow("last allowed day") << "2101-01-01"
                                    << "2101-01-01"
                                    << "2101-01";
  // The nearest day outside the range, one day before the limit, checks the boundary itself; the
  // 1970 row shows that the distance makes no difference.
  QTest::newRow("before the range") << "1999-12-31"
                                    << "2000-01-01"
                                    << "2000-01";
  QTest::newRow("long before") << "1970-06-15"
                               << "2000-01-01"
                               << "2000-01";
  QTest::newRow("after the range") << "2101-01-02"
                                   << "2101-01-01"
                                   << "2101-01";
  QTest::newRow("leap day") << "2024-02-29"
                            << "2024-02-29"
                            << "2024-02";
  // A day that does not exist counts as unreadable and gives today. It is not rounded to 28
  // February or 1 March 2023.
  QTest::newRow("29 February of a common year") << "2023-02-29"
                                                << "2026-03-05"
                                                << "2026-03";
  QTest::newRow("empty: today") << ""
                                << "2026-03-05"
                                << "2026-03";
  QTest::newRow("not a date: today") << "05/03/2026"
                                     << "2026-03-05"
                                     << "2026-03";
}

void TestDatePickerModel::openAt() {
  QFETCH(QString, initial);
  QFETCH(QString, selected);
  QFETCH(QString, shownMonth);
  const auto model = pickerOn(initial);
  QCOMPARE(model->selectedDay(), selected);
  // A real day outside the range is shown at the limit but not chosen: OK
  // must not move a stored day there.
  const QDate asked = iso_day::parse(initial);
  // Pending needs a real date that had to be moved. "1999-12-31" is valid and differs from
  // "2000-01-01", so it is pending; "2023-02-29" is no date, so the fallback to today is not
  // pending; "2026-03-05" stays where it is, so it is not pending either.
  QCOMPARE(model->choicePending(), asked.isValid() && iso_day::text(asked) != selected);
  QCOMPARE(visibleMonth(*model), shownMonth);
  // The separate year, month and day getters must agree with the ISO text of the same selection.
  const QDate day = iso_day::parse(selected);
  QCOMPARE(model->selectedYear(), day.year());
  QCOMPARE(model->selectedMonth(), day.month());
  QCOMPARE(model->selectedDate(), day.day());
}

void TestDatePickerModel::selectable_data() {
  QTest::addColumn<int>("year");
  QTest::addColumn<int>("month");
  QTest::addColumn<int>("day");
  QTest::addColumn<bool>("selectable");
  QTest::newRow("first day") << 2000 << 1 << 1 << true;
  QTest::newRow("day before the first") << 1999 << 12 << 31 << false;
  QTest::newRow("last day") << 2101 << 1 << 1 << true;
  QTest::newRow("day after the last") << 2101 << 1 << 2 << false;
  QTest::newRow("29 February 2024") << 2024 << 2 << 29 << true;
  QTest::newRow("29 February 2023") << 2023 << 2 << 29 << false;
  QTest::newRow("29 February 2000 (leap century)") << 2000 << 2 << 29 << true;
  // This day lies between the limits, so only the calendar can refuse it: 2100 is divisible by 100
  // but not by 400, unlike 2000 in the row above.
  QTest::newRow("29 February 2100 (not leap)") << 2100 << 2 << 29 << false;
  QTest::newRow("31 April") << 2026 << 4 << 31 << false;
  QTest::newRow("month 0") << 2026 << 0 << 1 << false;
  QTest::newRow("month 13") << 2026 << 13 << 1 << false;
}

void TestDatePickerModel::selectable() {
  QFETCH(int, year);
  QFETCH(int, month);
  QFETCH(int, day);
  QFETCH(bool, selectable);
  // No today and no opening day are set: whether a day can be selected depends here on the
  // calendar and the default limits alone.
  DatePickerModel model;
  QCOMPARE(model.isSelectable(year, month, day), selectable);
}

void TestDatePickerModel::select_data() {
  QTest::addColumn<int>("year");
  QTest::addColumn<int>("month");
  QTest::addColumn<int>("day");
  QTest::addColumn<QString>("selected");
  QTest::newRow("a day of the grid") << 2026 << 3 << 20 << "2026-03-20";
  // The grid also shows days of the neighbouring months, and these can be chosen like the others
  // as long as they are in the range.
  QTest::newRow("a day of the next month shown in the grid") << 2026 << 4 << 2 << "2026-04-02";
  QTest::newRow("leap day") << 2024 << 2 << 29 << "2024-02-29";
  QTest::newRow("day that does not exist") << 2023 << 2 << 29 << "2026-03-05";
  QTest::newRow("out of range") << 1999 << 12 << 31 << "2026-03-05";
}

void TestDatePickerModel::select() {
  QFETCH(int, year);
  QFETCH(int, month);
  QFETCH(int, day);
  QFETCH(QString, selected);
  const auto model = pickerOn(QStringLiteral("2026-03-05"));
  QSignalSpy changed(model.get(), &DatePickerModel::selectedChanged);
  const bool accepted = model->select(year, month, day);
  // A refused row is recognised by a selection that stays on the opening day. For that reason no
  // row can use 5 March 2026 itself as an accepted choice.
  QCOMPARE(accepted, selected != QStringLiteral("2026-03-05"));
  QCOMPARE(model->selectedDay(), selected);
  // An accepted day is announced exactly once, and a refused one leaves both the selection and the
  // signal untouched.
  QCOMPARE(changed.count(), accepted ? 1 : 0);
}

void TestDatePickerModel::monthSteps_data() {
  QTest::addColumn<QString>("initial");
  QTest::addColumn<int>("steps");  // negative: back
  QTest::addColumn<QString>("shownMonth");
  QTest::addColumn<bool>("canGoPrevious");
  QTest::addColumn<bool>("canGoNext");
  QTest::newRow("one back") << "2026-03-05" << -1 << "2026-02" << true << true;
  QTest::newRow("across the year") << "2026-01-15" << -1 << "2025-12" << true << true;
  QTest::newRow("forward across the year") << "2025-12-15" << 1 << "2026-01" << true << true;
  QTest::newRow("back to the first month") << "2000-03-15" << -2 << "2000-01" << false << true;
  // From March 2000, two steps reach January and the three left over must do nothing, so the
  // result equals that of the row above.
  QTest::newRow("stops at the first month") << "2000-03-15" << -5 << "2000-01" << false << true;
  QTest::newRow("forward to the last month") << "2100-11-10" << 2 << "2101-01" << true << false;
  QTest::newRow("stops at the last month") << "2100-11-10" << 5 << "2101-01" << true << false;
}

void TestDatePickerModel::monthSteps() {
  QFETCH(QString, initial);
  QFETCH(int, steps);
  QFETCH(QString, shownMonth);
  QFETCH(bool, canGoPrevious);
  QFETCH(bool, canGoNext);
  const auto model = pickerOn(initial);
  // The model moves one month per call, so the count is replayed call by call. This also exercises
  // the calls made once the limit is reached.
  for (int i = 0; i < std::abs(steps); ++i) steps < 0 ? model->previousMonth() : model->nextMonth();
  QCOMPARE(visibleMonth(*model), shownMonth);
  QCOMPARE(model->canGoPrevious(), canGoPrevious);
  QCOMPARE(model->canGoNext(), canGoNext);
  // Looking at other months chooses nothing.
  QCOMPARE(model->selectedDay(), pickerOn(initial)->selectedDay());
}

void TestDatePickerModel::moveSelection_data() {
  QTest::addColumn<QString>("initial");
  QTest::addColumn<int>("days");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("shownMonth");
  QTest::newRow("next day") << "2026-03-05" << 1 << "2026-03-06"
                            << "2026-03";
  QTest::newRow("into the next month") << "2026-03-31" << 1 << "2026-04-01"
                                       << "2026-04";
  QTest::newRow("a week back, previous month") << "2026-03-05" << -7 << "2026-02-26"
                                               << "2026-02";
  QTest::newRow("onto the leap day") << "2024-02-28" << 1 << "2024-02-29"
                                     << "2024-02";
  // 3 January 2000 less 7 days would be 27 December 1999, so the move ends on the limit instead of
  // being refused.
  QTest::newRow("stops at the first day") << "2000-01-03" << -7 << "2000-01-01"
                                          << "2000-01";
  // 30 December 2100 plus 7 days would be 6 January 2101, which is cut back to 1 January.
  QTest::newRow("stops at the last day") << "2100-12-30" << 7 << "2101-01-01"
                                         << "2101-01";
}

void TestDatePickerModel::moveSelection() {
  QFETCH(QString, initial);
  QFETCH(int, days);
  QFETCH(QString, selected);
  QFETCH(QString, shownMonth);
  const auto model = pickerOn(initial);
  model->moveSelection(days);
  QCOMPARE(model->selectedDay(), selected);
  // The visible month follows the selection when a move crosses into another month, so the chosen
  // day stays on screen.
  QCOMPARE(visibleMonth(*model), shownMonth);
}

void TestDatePickerModel::showYear_data() {
  QTest::addColumn<QString>("initial");
  QTest::addColumn<int>("year");
  QTest::addColumn<QString>("shownMonth");
  QTest::newRow("same month, other year") << "2026-03-05" << 2030 << "2030-03";
  QTest::newRow("first year") << "2026-03-05" << 2000 << "2000-03";
  // March 2101 is past the last day, so the month is pulled back to January, the only one of that
  // year with an allowed day.
  QTest::newRow("last year: only January") << "2026-03-05" << 2101 << "2101-01";
  // A year outside the range leaves the view alone, whereas openAt moves a day outside the range
  // to the limit.
  QTest::newRow("before the range: ignored") << "2026-03-05" << 1999 << "2026-03";
  QTest::newRow("after the range: ignored") << "2026-03-05" << 2102 << "2026-03";
}

void TestDatePickerModel::showYear() {
  QFETCH(QString, initial);
  QFETCH(int, year);
  QFETCH(QString, shownMonth);
  const auto model = pickerOn(initial);
  model->showYear(year);
  QCOMPARE(visibleMonth(*model), shownMonth);
  // Showing another year is only browsing. Comparing with the initial text works because each row
  // starts from an allowed day in ISO form.
  QCOMPARE(model->selectedDay(), initial);
}

void TestDatePickerModel::texts_data() {
  QTest::addColumn<QString>("day");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("monthTitle");
  QTest::newRow("thursday in March")
      << "2026-03-05" << QString::fromUtf8("jeudi 5 mars 2026") << "Mars 2026";
  QTest::newRow("leap day") << "2024-02-29" << QString::fromUtf8("jeudi 29 février 2024")
                            << QString::fromUtf8("Février 2024");
  // The first of the month is written with a plain "1", not "1er". The header keeps day and month
  // names in lower case, while the month title starts with a capital.
  QTest::newRow("first day") << "2000-01-01" << QString::fromUtf8("samedi 1 janvier 2000")
                             << "Janvier 2000";
  QTest::newRow("August") << "2026-08-15" << QString::fromUtf8("samedi 15 août 2026")
                          << QString::fromUtf8("Août 2026");
  QTest::newRow("December") << "2026-12-31" << QString::fromUtf8("jeudi 31 décembre 2026")
                            << QString::fromUtf8("Décembre 2026");
}

void TestDatePickerModel::texts() {
  QFETCH(QString, day);
  QFETCH(QString, header);
  QFETCH(QString, monthTitle);
  const auto model = pickerOn(day);
  QCOMPARE(model->headerText(), header);
  QCOMPARE(model->monthTitle(), monthTitle);
}

void TestDatePickerModel::cells_data() {
  QTest::addColumn<QString>("day");
  QTest::addColumn<QString>("firstCell");
  QTest::addColumn<QString>("lastCell");
  // Only days of the shown month are counted. In January 2000 the five cells from 27 to 31
  // December 1999 are refused too, but they belong to another month, so the row expects 0. In
  // January 2101, 31 days less the single allowed one give 30.
  QTest::addColumn<int>("notSelectable");  // cells of the month outside the range
  // 1 March 2026 is a Sunday: the grid opens on Monday 23 February.
  QTest::newRow("month starting on a Sunday") << "2026-03-05"
                                              << "2026-02-23"
                                              << "2026-04-05" << 0;
  // 1 June 2026 is a Monday: no day of May.
  QTest::newRow("month starting on a Monday") << "2026-06-10"
                                              << "2026-06-01"
                                              << "2026-07-12" << 0;
  // 1 February 2024 is a Thursday, so the grid opens on Monday 29 January. Three days of January
  // and 29 of February leave 10 cells, which ends it on 10 March.
  QTest::newRow("leap February") << "2024-02-29"
                                 << "2024-01-29"
                                 << "2024-03-10" << 0;
  // 1 January 2000 is a Saturday; the days before it are not allowed.
  QTest::newRow("first month") << "2000-01-01"
                               << "1999-12-27"
                               << "2000-02-06" << 0;
  // Only 1 January 2101 is allowed in the last month.
  QTest::newRow("last month") << "2101-01-01"
                              << "2100-12-27"
                              << "2101-02-06" << 30;
}

void TestDatePickerModel::cells() {
  QFETCH(QString, day);
  QFETCH(QString, firstCell);
  QFETCH(QString, lastCell);
  QFETCH(int, notSelectable);
  const auto model = pickerOn(day);
  QAbstractItemModel* cells = model->days();
  // Six full weeks of seven days, whatever the month, so the grid keeps its size when the month
  // changes.
  QCOMPARE(cells->rowCount(), 42);
  // Rebuilds the date of a cell from its three number roles, so the checks below cover what a view
  // would read.
  const auto cellDate = [&](int row) {
    const QModelIndex i = cells->index(row, 0);
    return QDate(i.data(DatePickerDays::Year).toInt(), i.data(DatePickerDays::Month).toInt(),
                 i.data(DatePickerDays::Day).toInt());
  };
  QCOMPARE(iso_day::text(cellDate(0)), firstCell);
  QCOMPARE(iso_day::text(cellDate(41)), lastCell);
  QCOMPARE(cellDate(0).dayOfWeek(), int(Qt::Monday));

  int selected = 0;
  int refused = 0;
  for (int row = 0; row < 42; ++row) {
    const QModelIndex i = cells->index(row, 0);
    const QDate date = cellDate(row);
    // With the first cell fixed above, steps of exactly one day settle the dates of the other 41.
    // Row 0 has no cell before it.
    if (row > 0) QCOMPARE(date, cellDate(row - 1).addDays(1));
    QCOMPARE(i.data(DatePickerDays::InMonth).toBool(), date.month() == model->visibleMonth());
    QCOMPARE(i.data(DatePickerDays::Selectable).toBool(),
             model->isSelectable(date.year(), date.month(), date.day()));
    if (i.data(DatePickerDays::Selected).toBool()) {
      ++selected;
      QCOMPARE(iso_day::text(date), day);
    }
    if (i.data(DatePickerDays::InMonth).toBool() && !i.data(DatePickerDays::Selectable).toBool())
      ++refused;
    // Today is marked by date alone, so a grid that does not contain 5 March 2026, such as that of
    // June, must have no marked cell.
    QCOMPARE(i.data(DatePickerDays::Today).toBool(), date == kToday);
  }
  // Without this count, a grid with no selected cell would pass, since the date check in the loop
  // runs only for selected ones.
  QCOMPARE(selected, 1);
  QCOMPARE(refused, notSelectable);
  const QHash<int, QByteArray> roles = cells->roleNames();
  // QML delegates reach the roles by these names, so renaming one breaks them without a compile
  // error.
  for (const char* role : {"year", "month", "day", "inMonth", "selectable", "selected", "today"})
    QVERIFY2(roles.values().contains(role), role);
}

void TestDatePickerModel::cellsFollowTheChoiceAndTheMonth() {
  const auto model = pickerOn(QStringLiteral("2026-03-05"));
  QSignalSpy changed(model->days(), &QAbstractItemModel::dataChanged);
  model->select(2026, 3, 20);
  // One choice gives a single dataChanged, although the old and the new cell both change; signals
  // sent per cell would fail here.
  QCOMPARE(changed.count(), 1);
  model->nextMonth();
  QCOMPARE(changed.count(), 2);
  // 1 April 2026 is a Wednesday, so the grid opens two days earlier. Row 10 is then 9 April and
  // row 11 is 10 April, the two sides of the limit set below.
  QCOMPARE(model->days()->index(0, 0).data(DatePickerDays::Day).toInt(), 30);  // Monday 30 March
  model->setFirstDay(QStringLiteral("2026-04-10"));
  // The new limit also overtakes the choice of 20 March, so more than one signal is accepted here.
  QVERIFY(changed.count() >= 3);
  QVERIFY(!model->days()->index(10, 0).data(DatePickerDays::Selectable).toBool());  // 9 April
  QVERIFY(model->days()->index(11, 0).data(DatePickerDays::Selectable).toBool());   // 10 April
}

// Cancel is the dialog's business: it emits nothing. What the model must
// ensure is that the next opening starts from the day it is given.
void TestDatePickerModel::reopeningForgetsAnUnconfirmedChoice() {
  const auto model = pickerOn(QStringLiteral("2026-03-05"));
  QVERIFY(model->select(2026, 3, 20));
  // Browsing on to May checks that reopening resets the visible month as well as the chosen day.
  model->nextMonth();
  model->nextMonth();
  model->openAt(QStringLiteral("2026-03-05"));
  QCOMPARE(model->selectedDay(), QStringLiteral("2026-03-05"));
  QCOMPARE(visibleMonth(*model), QStringLiteral("2026-03"));
}

void TestDatePickerModel::narrowerLimitsMoveTheChoice() {
  const auto model = pickerOn(QStringLiteral("2026-03-05"));
  QSignalSpy visible(model.get(), &DatePickerModel::visibleChanged);
  // The limit passes the chosen 5 March, so the choice moves to 1 June and the visible month goes
  // with it. June is now the first month, which closes the way back.
  model->setFirstDay(QStringLiteral("2026-06-01"));
  QCOMPARE(model->selectedDay(), QStringLiteral("2026-06-01"));
  QCOMPARE(visibleMonth(*model), QStringLiteral("2026-06"));
  QVERIFY(!model->canGoPrevious());
  QVERIFY(!visible.isEmpty());

  // 1 June stays inside the range. With both limits in the same month there is no next month
  // either, and the year list shrinks to one entry.
  model->setLastDay(QStringLiteral("2026-06-15"));
  QVERIFY(!model->canGoNext());
  QCOMPARE(model->years(), QList<int>{2026});
  QVERIFY(!model->isSelectable(2026, 6, 16));

  // An invalid limit is ignored.
  model->setLastDay(QStringLiteral("2026-02-30"));
  // 30 February cannot be parsed as a day, so the earlier limit must still be in force.
  QCOMPARE(model->lastDay(), QStringLiteral("2026-06-15"));
}

// Runs on a QCoreApplication, so these tests need no display; the model has to work without any
// GUI object.
QTEST_GUILESS_MAIN(TestDatePickerModel)
#include "tst_date_picker_model.moc"
