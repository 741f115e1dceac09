/*
 * Turns a display date and a view into a list of visible days, and the entries and resources of
 * those days into maps for the calendar's page. Changes of date or view pass through updatePage(),
 * which recomputes the days and announces them when they moved or the view changed. touchLayout()
 * then raises a revision number, which tells the row layouts that their cached candidates are out
 * of date. Taps travel the other way: ids, positions and ISO days are checked and sent on as
 * signals, with otherTapped for what cannot be resolved.
 */
#include "calendar_controller.h"

#include <QLocale>

#include <cmath>

#include "clock.h"

namespace {
const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

QVariantMap entryMap(const CalendarEntry& e) {
  return {{QStringLiteral("entryId"), e.id},
          {QStringLiteral("subject"), e.subject},
          {QStringLiteral("color"), e.color},
          {QStringLiteral("textColor"), CalendarController::contentColorOn(e.color)}};
}
}  // namespace

CalendarController::CalendarController(QObject* parent)
    : QObject(parent), schedule_(new CalendarScheduleModel(this)) {
  displayDate_ = Clock::now();
  selectedDate_ = displayDate_.date();
  // Set directly and without signals, so the first real change has a page to be compared with.
  days_ = calendar::visibleDays(calendar::View(view_), displayDate_.date());
}

QColor CalendarController::contentColorOn(const QColor& fill) {
  // Relative luminance: white text reads on the palette's middle tones, dark
  // text on the light ones (amber, lime, yellow).
  const auto channel = [](double c) {
    // Undoes the sRGB curve, since the weights below apply to linear light and not to the stored
    // channel values.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double l = 0.2126 * channel(fill.redF()) + 0.7152 * channel(fill.greenF()) +
                   0.0722 * channel(fill.blueF());
  // Pure yellow has 0.2126 + 0.7152 = 0.93 and gets dark text; pure red has 0.21 and gets white.
  // The dark text is black at alpha 0xDE, about 87 %, and fromRgba() is needed because the QColor
  // constructor taking a QRgb ignores alpha.
  return l > 0.4 ? QColor::fromRgba(0xDE000000) : QColor(Qt::white);
}

void CalendarController::setData(CalendarData* data) {
  if (data == data_) return;
  // The old source must be cut off first, or its resets would go on redrawing a calendar that no
  // longer shows it. Together with the early return for the same pointer, this also keeps the
  // connections from doubling.
  if (data_) disconnect(data_, nullptr, this, nullptr);
  data_ = data;
  if (data_) {
    connect(data_, &CalendarData::entriesReset, this, &CalendarController::touchLayout);
    connect(data_, &CalendarData::resourcesReset, this, [this] {
      emit resourcesChanged();
      touchLayout();
    });
  }
  schedule_->setSource(data_);
  emit dataChanged();
  emit resourcesChanged();
  touchLayout();
}

void CalendarController::setView(View view) {
  if (view == view_) return;
  view_ = view;
  emit viewChanged();
  // Forced, because two views can cover the same days and still need a different layout.
  updatePage(true);
}

QString CalendarController::viewLabel() const { return calendar::viewLabel(calendar::View(view_)); }

QString CalendarController::labelOf(int view) const {
  if (view < Day || view > Schedule) return {};
  return calendar::viewLabel(calendar::View(view));
}

void CalendarController::setDisplayDate(const QDateTime& date) {
  // The comparison includes the time of day. A new time on the same day still emits
  // displayDateChanged, but updatePage(false) stays quiet as long as the visible days are the
  // same.
  if (!date.isValid() || date == displayDate_) return;
  displayDate_ = date;
  emit displayDateChanged();
  if (view_ == Month || selectedDate_ != date.date()) setSelectedDate(date.date());
  updatePage(false);
}

void CalendarController::updatePage(bool forceSignal) {
  const QList<QDate> days = calendar::visibleDays(calendar::View(view_), displayDate_.date());
  const bool moved = days != days_;
  days_ = days;
  if (moved || forceSignal) {
    emit visibleDatesChanged();
    touchLayout();
  }
}

void CalendarController::touchLayout() {
  // Raised before the signal, so that a receiver asking for rows at once finds the cached
  // candidates outdated and gets fresh ones.
  ++layoutRevision_;
  emit layoutChanged();
}

QDateTime CalendarController::visibleStart() const {
  if (!days_.isEmpty()) return days_.first().startOfDay();
  // The schedule list shows every entry: from the earliest one.
  QDateTime first;
  if (data_)
    for (const CalendarEntry& e : data_->entries())
      if (!first.isValid() || e.start < first) first = e.start;
  return first;
}

QDateTime CalendarController::visibleEnd() const {
  // The end is exclusive: a page of 2 to 8 March ends on 9 March at midnight. Without a list of
  // days it is the latest end among the entries, and an invalid date when there are none.
  if (!days_.isEmpty()) return days_.last().addDays(1).startOfDay();
  QDateTime last;
  if (data_)
    for (const CalendarEntry& e : data_->entries())
      if (!last.isValid() || e.end > last) last = e.end;
  return last;
}

QString CalendarController::pageTitle() const {
  const QDate d = displayDate_.date();
  switch (view_) {
    case Day: return french().toString(d, QStringLiteral("dddd d MMMM yyyy"));
    case Week: {
      const QDate a = days_.first();
      const QDate b = days_.last();
      // The month and year are written once where both ends share them: "2 – 8 mars 2026", "30
      // mars – 5 avril 2026", but "29 décembre 2025 – 4 janvier 2026".
      if (a.month() == b.month())
        return QString::number(a.day()) + QStringLiteral(" – ") +
               french().toString(b, QStringLiteral("d MMMM yyyy"));
      return french().toString(a, a.year() == b.year() ? QStringLiteral("d MMMM")
                                                       : QStringLiteral("d MMMM yyyy")) +
             QStringLiteral(" – ") + french().toString(b, QStringLiteral("d MMMM yyyy"));
    }
    case Month: return french().toString(d, QStringLiteral("MMMM yyyy"));
    case Schedule: return {};
  }
  return {};
}

QVariantList CalendarController::dayColumns() const {
  QVariantList out;
  if (view_ != Day && view_ != Week) return out;
  const QDate today = Clock::now().date();
  for (const QDate& d : days_)
    out << QVariantMap{{QStringLiteral("label"), french().toString(d, QStringLiteral("ddd dd/MM"))},
                       {QStringLiteral("iso"), d.toString(Qt::ISODate)},
                       {QStringLiteral("today"), d == today}};
  return out;
}

QStringList CalendarController::hourLabels() const {
  QStringList out;
  for (int h = calendar::kFirstHour; h < calendar::kLastHour; ++h)
    out << QTime(h, 0).toString(QStringLiteral("HH:mm"));
  return out;
}

QVariantList CalendarController::resources() const {
  QVariantList out;
  if (!data_) return out;
  for (const CalendarResource& r : data_->resources())
    out << QVariantMap{{QStringLiteral("id"), r.id},
                       {QStringLiteral("name"), r.name},
                       {QStringLiteral("color"), r.color},
                       {QStringLiteral("initials"), calendar::initials(r.name)},
                       // The badge's initials are white whatever the look.
                       {QStringLiteral("initialsColor"), QColor(Qt::white)}};
  return out;
}

QStringList CalendarController::weekDayNames() const {
  QStringList out;
  for (int d = 1; d <= 7; ++d) out << french().dayName(d, QLocale::ShortFormat);
  return out;
}

void CalendarController::setSelectedDate(QDate date) {
  if (!date.isValid() || date == selectedDate_) return;
  selectedDate_ = date;
  emit selectedDateChanged();
}

QString CalendarController::selectedDateText() const {
  return french().toString(selectedDate_, QStringLiteral("dddd d MMMM yyyy"));
}

void CalendarController::previous() {
  // Only the day moves by a page; the time of day is carried over. The new date goes through
  // setDisplayDate(), so the selection follows it.
  setDisplayDate(QDateTime(calendar::pageStep(calendar::View(view_), displayDate_.date(), -1),
                           displayDate_.time()));
}

void CalendarController::next() {
  setDisplayDate(QDateTime(calendar::pageStep(calendar::View(view_), displayDate_.date(), +1),
                           displayDate_.time()));
}

void CalendarController::goToday() { setDisplayDate(Clock::now()); }

// Repeats the signal without any change of page, for listeners that need the dates when the
// calendar appears.
void CalendarController::shown() { emit visibleDatesChanged(); }

void CalendarController::ensureCandidates() const {
  // Filtering the entries by the visible days is done once per revision and shared by the rows.
  // The result holds indices into entries(), so a change to the entries must come with
  // entriesReset, or the indices would point at the wrong ones.
  if (candidatesRevision_ == layoutRevision_) return;
  candidates_ = data_ ? calendar::entriesWithin(data_->entries(), days_) : QList<int>();
  candidatesRevision_ = layoutRevision_;
}

QList<calendar::TimelineBlock> CalendarController::rowLayout(int resourceIndex) const {
  if (!data_ || resourceIndex < 0 || resourceIndex >= data_->resources().size() ||
      (view_ != Day && view_ != Week))
    return {};
  ensureCandidates();
  return calendar::layoutRow(data_->entries(), data_->resources()[resourceIndex].id, days_,
                             &candidates_);
}

QVariantList CalendarController::rowBlocks(int resourceIndex) const {
  QVariantList out;
  // Needs no check of its own for data or index: rowLayout() returns an empty list for a missing
  // source, a bad row or a view without a timeline, and the body is then never entered.
  for (const calendar::TimelineBlock& b : rowLayout(resourceIndex)) {
    QVariantMap m = entryMap(data_->entries()[b.entry]);
    m.insert(QStringLiteral("from"), b.from);
    m.insert(QStringLiteral("to"), b.to);
    m.insert(QStringLiteral("lane"), b.lane);
    m.insert(QStringLiteral("lanes"), b.lanes);
    out << m;
  }
  return out;
}

QVariantList CalendarController::hiddenMarkers(int resourceIndex) const {
  QVariantList out;
  if (!data_ || resourceIndex < 0 || resourceIndex >= data_->resources().size()) return out;
  const auto& entries = data_->entries();
  for (const calendar::HiddenGroup& g :
       calendar::hiddenInRow(entries, data_->resources()[resourceIndex].id,
                             calendar::View(view_), days_)) {
    QStringList lines;
    for (int i : g.entries)
      lines << CalendarScheduleModel::timeText(entries[i].start, entries[i].end) +
                   QStringLiteral("  ") + entries[i].subject;
    out << QVariantMap{{QStringLiteral("column"), g.column},
                       {QStringLiteral("iso"), g.day.toString(Qt::ISODate)},
                       {QStringLiteral("count"), int(g.entries.size())},
                       {QStringLiteral("text"), lines.join(QLatin1Char('\n'))}};
  }
  return out;
}

QVariantList CalendarController::monthCells() const {
  QVariantList out;
  if (!data_ || view_ != Month) return out;
  const QDate today = Clock::now().date();
  const auto& entries = data_->entries();
  for (const calendar::MonthCell& c : calendar::monthCells(entries, displayDate_.date())) {
    QVariantList shown;
    for (int i : c.shown) shown << entryMap(entries[i]);
    out << QVariantMap{{QStringLiteral("iso"), c.date.toString(Qt::ISODate)},
                       {QStringLiteral("day"), c.date.day()},
                       {QStringLiteral("inMonth"), c.inMonth},
                       {QStringLiteral("today"), c.date == today},
                       {QStringLiteral("selected"), c.date == selectedDate_},
                       {QStringLiteral("entries"), shown},
                       {QStringLiteral("more"), c.more}};
  }
  return out;
}

QVariantList CalendarController::agendaEntries() const {
  QVariantList out;
  if (!data_) return out;
  const auto& entries = data_->entries();
  for (int i : calendar::entriesOfDay(entries, selectedDate_)) {
    QVariantMap m = entryMap(entries[i]);
    m.insert(QStringLiteral("timeText"),
             CalendarScheduleModel::timeText(entries[i].start, entries[i].end));
    out << m;
  }
  return out;
}

double CalendarController::nowPosition() const {
  if (view_ != Day && view_ != Week) return -1;
  const QDateTime now = Clock::now();
  const int day = int(days_.indexOf(now.date()));
  if (day < 0) return -1;
  // One slot stands for one hour, counted from the first hour shown. On the second visible day, an
  // hour and a half after that hour, the result is 1 * kSlotsPerDay + 1.5. Times outside the shown
  // hours give -1, as do days that are not on the page.
  const double hours = now.time().msecsSinceStartOfDay() / 3600000.0 - calendar::kFirstHour;
  if (hours < 0 || hours > calendar::kSlotsPerDay) return -1;
  return day * calendar::kSlotsPerDay + hours;
}

void CalendarController::openDayList(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) return;
  setView(Month);
  setDisplayDate(QDateTime(day, displayDate_.time()));
  // Still needed after setDisplayDate(), which returns early when the date is already displayed
  // and would leave the selection on another day.
  setSelectedDate(day);
}

void CalendarController::tapEntry(const QString& entryId) {
  if (data_ && data_->entry(entryId)) emit entryTapped(entryId);
  else emit otherTapped();
}

void CalendarController::tapSlot(int resourceIndex, double x, double slotWidth) {
  const QDateTime start = calendar::slotAt(days_, x, slotWidth);
  // A position that matches no slot yields an invalid start. It is handled like a missing source
  // or a bad row, so the tap is still reported, as otherTapped.
  if (!start.isValid() || !data_ || resourceIndex < 0 ||
      resourceIndex >= data_->resources().size()) {
    emit otherTapped();
    return;
  }
  emit slotTapped(start, data_->resources()[resourceIndex].id);
}

void CalendarController::tapDay(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) {
    emit otherTapped();
    return;
  }
  setSelectedDate(day);
  // Month cells carry a "selected" flag, and setSelectedDate() alone does not announce a layout
  // change, so the cells are refreshed here.
  touchLayout();
  // A day cell belongs to no resource, so -1 is sent in place of a resource id, with midnight as
  // the start.
  emit slotTapped(day.startOfDay(), -1);
}

void CalendarController::tapOther() { emit otherTapped(); }
