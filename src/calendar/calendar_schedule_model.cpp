/*
 * Presents the entries of a CalendarData as list rows without copying them: order_ holds indexes
 * into entries(), and data() looks the entry up on each request. Both setSource() and the
 * entriesReset signal lead to rebuild(), which recomputes that order inside a model reset. Dates
 * are formatted in French, whatever the system locale.
 */
#include "calendar_schedule_model.h"

#include <QLocale>

#include "calendar_geometry.h"

namespace {
const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}
}  // namespace

CalendarScheduleModel::CalendarScheduleModel(QObject* parent) : QAbstractListModel(parent) {}

void CalendarScheduleModel::setSource(CalendarData* data) {
  // Without this, resets of the former source would go on rebuilding the list.
  if (data_) disconnect(data_, nullptr, this, nullptr);
  data_ = data;
  if (data_) connect(data_, &CalendarData::entriesReset, this, &CalendarScheduleModel::rebuild);
  rebuild();
}

void CalendarScheduleModel::rebuild() {
  const int before = int(order_.size());
  beginResetModel();
  order_ = data_ ? calendar::scheduleOrder(data_->entries()) : QList<int>();
  endResetModel();
  if (before != order_.size()) emit countChanged();
}

int CalendarScheduleModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(order_.size());
}

QString CalendarScheduleModel::monthLabel(const QDateTime& start) {
  return french().toString(start.date(), QStringLiteral("MMMM yyyy"));
}

QString CalendarScheduleModel::timeText(const QDateTime& start, const QDateTime& end) {
  const QString from = french().toString(start, QStringLiteral("ddd dd/MM/yyyy HH:mm"));
  // An end on the start's own day shows its hour alone; one that runs past midnight repeats the
  // full date, so 22:00 to 02:00 is not misread.
  const QString to = end.date() == start.date()
                         ? end.toString(QStringLiteral("HH:mm"))
                         : french().toString(end, QStringLiteral("ddd dd/MM/yyyy HH:mm"));
  return from + QStringLiteral(" – ") + to;
}

QVariant CalendarScheduleModel::data(const QModelIndex& index, int role) const {
  if (!data_ || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int i = order_[index.row()];
  // order_ dates from the last rebuild, so an index beyond the present entries gives an empty
  // value.
  if (i >= data_->entries().size()) return {};
  const CalendarEntry& e = data_->entries()[i];
  switch (role) {
    case EntryIdRole: return e.id;
    case Qt::DisplayRole:
    case SubjectRole: return e.subject;
    case DetailRole: return e.detail;
    case ColorRole: return e.color;
    case MonthRole: return monthLabel(e.start);
    case TimeRole: return timeText(e.start, e.end);
    case MonthStartRole: {
      if (index.row() == 0) return true;
      const QDate previous = data_->entries()[order_[index.row() - 1]].start.date();
      const QDate current = e.start.date();
      // The year counts too: December 2026 followed directly by December 2027 needs a second
      // header.
      return previous.year() != current.year() || previous.month() != current.month();
    }
  }
  return {};
}

QHash<int, QByteArray> CalendarScheduleModel::roleNames() const {
  return {{EntryIdRole, "entryId"}, {SubjectRole, "subject"}, {DetailRole, "detail"},
          {ColorRole, "entryColor"}, {MonthRole, "month"}, {TimeRole, "timeText"},
          {MonthStartRole, "monthStart"}};
}
