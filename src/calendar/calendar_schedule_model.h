#pragma once
// The schedule list: every entry in start order, each row knowing the
// "MMMM yyyy" month it falls in (the list's section headers) and the
// texts it shows. Rebuilt whole when the entries are reset.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "calendar_data.h"

class CalendarScheduleModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by a CalendarController")
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  enum Role {
    EntryIdRole = Qt::UserRole + 1,
    SubjectRole,
    DetailRole,
    ColorRole,
    MonthRole,  // "décembre 2026"
    TimeRole,   // "lun. 14/12/2026 08:00 – 10:00"
    MonthStartRole,  // the first row of its month: the month's header goes over it
  };
  Q_ENUM(Role)

  explicit CalendarScheduleModel(QObject* parent = nullptr);

  void setSource(CalendarData* data);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  static QString monthLabel(const QDateTime& start);
  static QString timeText(const QDateTime& start, const QDateTime& end);

 signals:
  void countChanged();

 private:
  void rebuild();

  QPointer<CalendarData> data_;
  QList<int> order_;
};
