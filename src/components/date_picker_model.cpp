/*
 * Keeps a date picker's state (selected day, month on display, first and last day allowed) and
 * offers the month as a flat list of day cells. The cells store no dates: they work them out from
 * the picker on each read, so a change of selection or month only has to make them refresh. The
 * selection is clamped to the limits, and the month on display is always held as its first day.
 */
#include "date_picker_model.h"

#include <utility>

namespace {

QDate firstOfMonth(QDate day) {
  return QDate(day.year(), day.month(), 1);
}

}  // namespace

DatePickerDays::DatePickerDays(const DatePickerModel& picker, QObject* parent)
    : QAbstractListModel(parent), m_picker(picker) {}

int DatePickerDays::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCells;
}

// The lead is how many days of the previous month come before the 1st. For a 1st on a Wednesday
// (3), a week starting on Monday (1) gives 2, and one starting on Sunday (7) gives (3 - 7 + 7) % 7
// = 3. Adding 7 keeps the remainder from going negative.
QDate DatePickerDays::dateAt(int row) const {
  const QDate first = m_picker.visibleFirstOfMonth();
  const int lead = (first.dayOfWeek() - int(m_picker.locale().firstDayOfWeek()) + 7) % 7;
  return first.addDays(row - lead);
}

QVariant DatePickerDays::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const QDate date = dateAt(index.row());
  switch (role) {
    case Year:
      return date.year();
    case Month:
      return date.month();
    case Day:
      return date.day();
    case InMonth:
      return date.month() == m_picker.visibleMonth();
    case Selectable:
      return m_picker.isSelectable(date.year(), date.month(), date.day());
    case Selected:
      return date == m_picker.selected();
    case Today:
      return date == m_picker.today();
    default:
      return {};
  }
}

QHash<int, QByteArray> DatePickerDays::roleNames() const {
  return {{Year, "year"},       {Month, "month"},           {Day, "day"},
          {InMonth, "inMonth"}, {Selectable, "selectable"}, {Selected, "selected"},
          {Today, "today"}};
}

// The number of rows is fixed, so a data change over all of them is enough and views keep their
// delegates; naming no roles marks every role as changed.
void DatePickerDays::refresh() {
  emit dataChanged(index(0), index(kCells - 1));
}

DatePickerModel::DatePickerModel(QObject* parent)
    : QObject(parent),
      m_first(iso_day::parse(QString::fromLatin1(kDefaultFirstDay))),
      m_last(iso_day::parse(QString::fromLatin1(kDefaultLastDay))),
      m_today(QDate::currentDate()) {
  // Clamping needs the limits and today's date, which the initialiser list has set by now.
  m_selected = clamp(m_today);
  m_visible = firstOfMonth(m_selected);
  connect(this, &DatePickerModel::selectedChanged, &m_days, &DatePickerDays::refresh);
  connect(this, &DatePickerModel::visibleChanged, &m_days, &DatePickerDays::refresh);
}

void DatePickerModel::setToday(QDate today) {
  m_today = today;
  m_days.refresh();
}

// An invalid day stands for today, which is then held to the limits like any other.
QDate DatePickerModel::clamp(QDate day) const {
  if (!day.isValid()) day = m_today;
  if (day < m_first) return m_first;
  if (day > m_last) return m_last;
  return day;
}

// A valid day outside the limits is replaced by the nearest limit and flagged as pending. With a
// last day of 31 December 2030, asking for 10 February 2031 selects 31 December with the flag up;
// unreadable text selects today, without the flag. The flag is set before the selection so that
// listeners read the new value, and the last emit covers a flag that changed while the day did
// not.
void DatePickerModel::openAt(const QString& isoDay) {
  const QDate asked = iso_day::parse(isoDay);
  const bool pending = asked.isValid() && clamp(asked) != asked;
  const bool changed = pending != m_choicePending;
  m_choicePending = pending;
  setSelected(clamp(asked));
  setVisible(firstOfMonth(m_selected));
  if (changed) emit selectedChanged();
}

bool DatePickerModel::isSelectable(int year, int month, int day) const {
  if (!QDate::isValid(year, month, day)) return false;
  const QDate date(year, month, day);
  return date >= m_first && date <= m_last;
}

// A refused day leaves everything as it was. Choosing the very day that openAt() clamped to
// changes no date, so the extra signal is what tells that the choice is no longer pending.
bool DatePickerModel::select(int year, int month, int day) {
  if (!isSelectable(year, month, day)) return false;
  const bool wasPending = std::exchange(m_choicePending, false);
  setSelected(QDate(year, month, day));
  if (wasPending) emit selectedChanged();
  return true;
}

// Unlike select(), this brings the month on display along, so the selection stays visible when it
// crosses a month's end.
void DatePickerModel::moveSelection(int days) {
  const bool wasPending = std::exchange(m_choicePending, false);
  setSelected(clamp(m_selected.addDays(days)));
  if (wasPending) emit selectedChanged();
  setVisible(firstOfMonth(m_selected));
}

// Whole months are compared: with a first day of 15 March, March can be shown but February cannot.
bool DatePickerModel::canGoPrevious() const {
  return m_visible > firstOfMonth(m_first);
}

bool DatePickerModel::canGoNext() const {
  return m_visible < firstOfMonth(m_last);
}

void DatePickerModel::previousMonth() {
  if (canGoPrevious()) setVisible(m_visible.addMonths(-1));
}

void DatePickerModel::nextMonth() {
  if (canGoNext()) setVisible(m_visible.addMonths(1));
}

// Keeps the month and changes the year, then pulls back into the limits: from October 2029, with a
// last day in June 2030, year 2030 shows June.
void DatePickerModel::showYear(int year) {
  if (year < m_first.year() || year > m_last.year()) return;
  QDate month(year, m_visible.month(), 1);
  if (month < firstOfMonth(m_first)) month = firstOfMonth(m_first);
  if (month > firstOfMonth(m_last)) month = firstOfMonth(m_last);
  setVisible(month);
}

QList<int> DatePickerModel::years() const {
  QList<int> list;
  list.reserve(m_last.year() - m_first.year() + 1);
  for (int y = m_first.year(); y <= m_last.year(); ++y) list.append(y);
  return list;
}

QString DatePickerModel::headerText() const {
  return m_locale.toString(m_selected, QStringLiteral("dddd d MMMM yyyy"));
}

// The standalone form is the month's name without a day beside it, which differs in some
// languages; some also write it in lower case, hence the capital.
QString DatePickerModel::monthTitle() const {
  QString name = m_locale.standaloneMonthName(m_visible.month(), QLocale::LongFormat);
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name + QLatin1Char(' ') + QString::number(m_visible.year());
}

// A first day beyond the last one drags the last along, leaving a range of one day, so that
// clamp() can rely on ordered limits.
void DatePickerModel::setFirstDay(const QString& isoDay) {
  const QDate day = iso_day::parse(isoDay);
  if (!day.isValid() || day == m_first) return;
  m_first = day;
  if (m_last < m_first) m_last = m_first;
  applyLimits();
}

void DatePickerModel::setLastDay(const QString& isoDay) {
  const QDate day = iso_day::parse(isoDay);
  if (!day.isValid() || day == m_last) return;
  m_last = day;
  if (m_first > m_last) m_first = m_last;
  applyLimits();
}

// The month is written directly, not through setVisible(), so the signal goes out once whether it
// moved or not; that signal also refreshes which cells are selectable.
void DatePickerModel::applyLimits() {
  emit limitsChanged();
  setSelected(clamp(m_selected));
  if (m_visible < firstOfMonth(m_first)) m_visible = firstOfMonth(m_first);
  if (m_visible > firstOfMonth(m_last)) m_visible = firstOfMonth(m_last);
  // The month arrows depend on the limits even when the month stays.
  emit visibleChanged();
}

void DatePickerModel::setSelected(QDate day) {
  if (day == m_selected) return;
  m_selected = day;
  emit selectedChanged();
}

// Expects the first day of a month: dateAt() and the month comparisons count on it.
void DatePickerModel::setVisible(QDate first) {
  if (first == m_visible) return;
  m_visible = first;
  emit visibleChanged();
}
