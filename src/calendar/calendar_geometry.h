#pragma once
// The calendar's arithmetic, free of any window: which days a page shows,
// where an entry lies on a row of hour slots, lanes for entries that overlap,
// the month grid's cells, and which slot lies under a position. Positions on
// a timeline row are in slot units (one slot is one hour); the views
// multiply them by the slot width they chose.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "calendar_types.h"

namespace calendar {

enum class View { Day, Week, Month, Schedule };

// Hours shown by the time views: slots of 60 minutes from 08:00 to 18:00.
inline constexpr int kFirstHour = 8;
inline constexpr int kLastHour = 18;
inline constexpr int kSlotsPerDay = kLastHour - kFirstHour;
// Entries a month cell draws; the rest is counted as "+N".
inline constexpr int kMonthCellEntries = 3;
inline constexpr int kMonthGridDays = 42;

QString viewLabel(View view);

// First letter of the first word and of the last word (words are the pieces
// between single spaces, empty pieces ignored), upper-cased; "?" when the
// name has no word.
QString initials(const QString& name);

// The days of the page that shows `display`: the day itself, Monday to
// Friday of its week, the month grid's 42 days; none for the schedule list.
QList<QDate> visibleDays(View view, QDate display);
// The Monday on or before the first day of `display`'s month.
QDate monthGridStart(QDate display);
// The display date one page further (direction +1) or back (-1).
QDate pageStep(View view, QDate display, int direction);

// The part of [start, end) inside the shown hours of `day`, in slot units
// from 08:00 (0 to kSlotsPerDay). None when nothing of it falls there; an
// entry of no length inside the hours gives a span of no length.
struct SlotSpan {
  double from = 0;
  double to = 0;
};
std::optional<SlotSpan> clipToDay(const QDateTime& start, const QDateTime& end, QDate day);

// One entry drawn on one day of a timeline row: `from`/`to` in slot units
// from the row's start (day index × kSlotsPerDay + hour offset), and its lane
// among `lanes` lanes that split the row's height.
struct TimelineBlock {
  int entry = -1;  // index in the entry list
  int day = 0;
  double from = 0;
  double to = 0;
  int lane = 0;
  int lanes = 1;
};
// The blocks of one resource's row over `days`, with their lanes. Blocks that
// overlap never share a lane; blocks that only touch may.
// `candidates`, when given, are the only entries looked at (those of
// entriesWithin(days), computed once for every row of a page).
QList<TimelineBlock> layoutRow(const QList<CalendarEntry>& entries, qint64 resourceId,
                               const QList<QDate>& days, const QList<int>* candidates = nullptr);
// Indices of the entries that touch any of `days` (whole days), in list order.
QList<int> entriesWithin(const QList<CalendarEntry>& entries, const QList<QDate>& days);
// Gives each block a lane: earliest first, the lowest free lane; every block
// of a group of chained overlaps gets the group's lane count.
void assignLanes(QList<TimelineBlock>& blocks);

// The start of the slot under `x` (pixels from the row's start), or an
// invalid date-time when x falls outside the row.
QDateTime slotAt(const QList<QDate>& days, double x, double slotWidth);

// The width of one hour slot when `slotCount` slots share `available` pixels:
// the share of each, but never under `minimum` (the row then scrolls
// sideways). A slot count of zero takes the whole width as one slot.
double fitSlotWidth(double available, int slotCount, double minimum);
// Every how many slots an hour label is written, so that labels
// `labelWidth` wide never overlap: 1 while they fit, else 2, then 5.
int hourLabelStep(double slotWidth, double labelWidth);

// The entries of one resource's row that the time views do not draw on the
// page of `days`: wholly outside 08:00–18:00 of every shown day, or, in the
// week view, on its Saturday or Sunday. They are grouped on the column of
// the first day they touch (the weekend's on the week's last column); each
// group's `day` is its first entry's first day, the day to open to list
// them. Groups by column, their entries by start.
struct HiddenGroup {
  int column = 0;
  QDate day;
  QList<int> entries;
};
QList<HiddenGroup> hiddenInRow(const QList<CalendarEntry>& entries, qint64 resourceId, View view,
                               const QList<QDate>& days);

// The start proposed for a new appointment at `instant`: the next whole hour
// at which a one-hour slot fits in 08:00–18:00 of a working day (Monday to
// Friday). A whole hour itself is taken: 09:00:00 gives 09:00; 09:00:01
// gives 10:00; 17:20 on a Friday gives Monday 08:00.
QDateTime nextWorkingHour(const QDateTime& instant);

// One day of the month grid: the entries touching it in start order, at most
// kMonthCellEntries of them drawn, the others counted.
struct MonthCell {
  QDate date;
  bool inMonth = false;
  QList<int> shown;
  int more = 0;
};
QList<MonthCell> monthCells(const QList<CalendarEntry>& entries, QDate display);
// Indices of the entries touching `day`, by start (then list order).
QList<int> entriesOfDay(const QList<CalendarEntry>& entries, QDate day);
// Indices of every entry by start (then list order).
QList<int> scheduleOrder(const QList<CalendarEntry>& entries);

}  // namespace calendar
