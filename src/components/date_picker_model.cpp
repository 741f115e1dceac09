#include "date_picker_model.h"

namespace {

QDate firstOfMonth(QDate day) { return QDate(day.year(), day.month(), 1); }

}  // namespace

DatePickerModel::DatePickerModel(QObject* parent)
    : QObject(parent),
      m_first(fromIso(QString::fromLatin1(kDefaultFirstDay))),
      m_last(fromIso(QString::fromLatin1(kDefaultLastDay))),
      m_today(QDate::currentDate()) {
  m_selected = clamp(m_today);
  m_visible = firstOfMonth(m_selected);
}

QDate DatePickerModel::clamp(QDate day) const {
  if (!day.isValid()) day = m_today;
  if (day < m_first) return m_first;
  if (day > m_last) return m_last;
  return day;
}

void DatePickerModel::openAt(const QString& isoDay) {
  setSelected(clamp(fromIso(isoDay)));
  setVisible(firstOfMonth(m_selected));
}

bool DatePickerModel::isSelectable(int year, int month, int day) const {
  if (!QDate::isValid(year, month, day)) return false;
  const QDate date(year, month, day);
  return date >= m_first && date <= m_last;
}

bool DatePickerModel::select(int year, int month, int day) {
  if (!isSelectable(year, month, day)) return false;
  setSelected(QDate(year, month, day));
  return true;
}

void DatePickerModel::moveSelection(int days) {
  setSelected(clamp(m_selected.addDays(days)));
  setVisible(firstOfMonth(m_selected));
}

bool DatePickerModel::canGoPrevious() const { return m_visible > firstOfMonth(m_first); }

bool DatePickerModel::canGoNext() const { return m_visible < firstOfMonth(m_last); }

void DatePickerModel::previousMonth() {
  if (canGoPrevious()) setVisible(m_visible.addMonths(-1));
}

void DatePickerModel::nextMonth() {
  if (canGoNext()) setVisible(m_visible.addMonths(1));
}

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

QString DatePickerModel::monthTitle() const {
  QString name = m_locale.standaloneMonthName(m_visible.month(), QLocale::LongFormat);
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name + QLatin1Char(' ') + QString::number(m_visible.year());
}

void DatePickerModel::setFirstDay(const QString& isoDay) {
  const QDate day = fromIso(isoDay);
  if (!day.isValid() || day == m_first) return;
  m_first = day;
  if (m_last < m_first) m_last = m_first;
  applyLimits();
}

void DatePickerModel::setLastDay(const QString& isoDay) {
  const QDate day = fromIso(isoDay);
  if (!day.isValid() || day == m_last) return;
  m_last = day;
  if (m_first > m_last) m_first = m_last;
  applyLimits();
}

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

void DatePickerModel::setVisible(QDate first) {
  if (first == m_visible) return;
  m_visible = first;
  emit visibleChanged();
}
