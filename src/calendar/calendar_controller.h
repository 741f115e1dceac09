#pragma once
// Drives a CalendarView: the current view and display date, paging, the
// layout of the page on display (timeline rows, month cells, the agenda of
// the selected day, the schedule list) and the taps, reported as an entry,
// an empty slot or something else. Views ask it for their geometry and draw.
//
// The display date keeps the time of day it was given; paging moves it by a
// day, a week or a month. The visible dates change signal fires after a
// page step, a view switch, a new display date that changes the page, and
// once when a view first shows it (shown()).

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "calendar_data.h"
#include "calendar_geometry.h"
#include "calendar_schedule_model.h"

class CalendarController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(CalendarData* data READ data WRITE setData NOTIFY dataChanged)
  Q_PROPERTY(View view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(QString viewLabel READ viewLabel NOTIFY viewChanged)
  Q_PROPERTY(QDateTime displayDate READ displayDate WRITE setDisplayDate NOTIFY displayDateChanged)
  Q_PROPERTY(QDateTime visibleStart READ visibleStart NOTIFY visibleDatesChanged)
  Q_PROPERTY(QDateTime visibleEnd READ visibleEnd NOTIFY visibleDatesChanged)
  // The page's heading: "lundi 14 décembre 2026", "14 – 18 décembre 2026",
  // "décembre 2026"; empty for the schedule list.
  Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY visibleDatesChanged)
  // Time views: the day columns [{label, iso}], the slot count of the row.
  Q_PROPERTY(QVariantList dayColumns READ dayColumns NOTIFY visibleDatesChanged)
  Q_PROPERTY(int slotCount READ slotCount NOTIFY visibleDatesChanged)
  Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
  Q_PROPERTY(int slotsPerDay READ slotsPerDay CONSTANT)
  // [{id, name, color, initials}] in the data's order.
  Q_PROPERTY(QVariantList resources READ resources NOTIFY resourcesChanged)
  // Month view: ["lun.", …] and the day whose entries the agenda lists.
  Q_PROPERTY(QStringList weekDayNames READ weekDayNames CONSTANT)
  Q_PROPERTY(QDate selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
  Q_PROPERTY(QString selectedDateText READ selectedDateText NOTIFY selectedDateChanged)
  // Goes up whenever what the page draws changes (entries, page, view).
  Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutChanged)
  Q_PROPERTY(CalendarScheduleModel* schedule READ schedule CONSTANT)

 public:
  enum View { Day = int(calendar::View::Day), Week, Month, Schedule };
  Q_ENUM(View)

  explicit CalendarController(QObject* parent = nullptr);

  CalendarData* data() const { return data_; }
  void setData(CalendarData* data);
  View view() const { return view_; }
  void setView(View view);
  QString viewLabel() const;
  Q_INVOKABLE QString labelOf(int view) const;
  QDateTime displayDate() const { return displayDate_; }
  void setDisplayDate(const QDateTime& date);
  QDateTime visibleStart() const;
  QDateTime visibleEnd() const;
  QString pageTitle() const;
  QVariantList dayColumns() const;
  int slotCount() const { return int(days_.size()) * calendar::kSlotsPerDay; }
  QStringList hourLabels() const;
  int slotsPerDay() const { return calendar::kSlotsPerDay; }
  QVariantList resources() const;
  QStringList weekDayNames() const;
  QDate selectedDate() const { return selectedDate_; }
  void setSelectedDate(QDate date);
  QString selectedDateText() const;
  int layoutRevision() const { return layoutRevision_; }
  CalendarScheduleModel* schedule() const { return schedule_; }
  const QList<QDate>& days() const { return days_; }

  Q_INVOKABLE void previous();
  Q_INVOKABLE void next();
  Q_INVOKABLE void goToday();
  // A view shows the controller's page for the first time.
  Q_INVOKABLE void shown();

  // Geometry of the page on display.
  // [{entryId, subject, color, from, to, lane, lanes}] of one resource row,
  // positions in slot units.
  Q_INVOKABLE QVariantList rowBlocks(int resourceIndex) const;
  QList<calendar::TimelineBlock> rowLayout(int resourceIndex) const;
  // What the time views leave out of one resource row (see
  // calendar::hiddenInRow): [{column, iso, count, text}], `text` listing the
  // entries one a line ("sam. 19/12/2026 20:00 – 21:00  Subject"), plain.
  Q_INVOKABLE QVariantList hiddenMarkers(int resourceIndex) const;
  // [{iso, day, inMonth, today, entries: [{entryId, subject, color}], more}]
  Q_INVOKABLE QVariantList monthCells() const;
  // [{entryId, subject, color, timeText}] of the selected day.
  Q_INVOKABLE QVariantList agendaEntries() const;
  // Where the current time lies on a timeline row, in slot units; -1 when
  // the page does not show it.
  Q_INVOKABLE double nowPosition() const;

  // The width of an hour slot when `slotCount` slots (the page's: passed in
  // so that a view's binding follows it) share `available` pixels, never
  // under `minimum` (calendar::fitSlotWidth).
  Q_INVOKABLE double slotWidthFor(double available, int slotCount, double minimum) const {
    return calendar::fitSlotWidth(available, slotCount, minimum);
  }
  Q_INVOKABLE int hourLabelStep(double slotWidth, double labelWidth) const {
    return calendar::hourLabelStep(slotWidth, labelWidth);
  }

  // Taps, each reported by exactly one of the signals below.
  Q_INVOKABLE void tapEntry(const QString& entryId);
  Q_INVOKABLE void tapSlot(int resourceIndex, double x, double slotWidth);
  Q_INVOKABLE void tapDay(const QString& isoDay);
  Q_INVOKABLE void tapOther();
  // Shows the day's list: the month page of `isoDay` with that day
  // selected, whose agenda lists every entry of the day, whatever its hours.
  Q_INVOKABLE void openDayList(const QString& isoDay);

  // The text colour that reads on an entry of this colour.
  static QColor contentColorOn(const QColor& fill);

 signals:
  void dataChanged();
  void viewChanged();
  void displayDateChanged();
  void visibleDatesChanged();
  void resourcesChanged();
  void selectedDateChanged();
  void layoutChanged();
  void entryTapped(const QString& entryId);
  void slotTapped(const QDateTime& start, qint64 resourceId);
  void otherTapped();

 private:
  void updatePage(bool forceSignal);
  void touchLayout();
  void ensureCandidates() const;

  QPointer<CalendarData> data_;
  CalendarScheduleModel* schedule_;
  View view_ = Week;
  QDateTime displayDate_;
  QDate selectedDate_;
  QList<QDate> days_;
  int layoutRevision_ = 0;
  // Entries touching the page, computed once per layout revision.
  mutable QList<int> candidates_;
  mutable int candidatesRevision_ = -1;
};
