#pragma once
// A realistic week of reservations for the demo staff, for the planning's
// pictures and window tests (never part of the register's demo data).

#include <QDate>

#include <qcoro/qcorotask.h>

class QQuickItem;
class VessaService;

namespace planning_sample_week {

// Adds the week starting on `monday` (and a few appointments around it) when
// the reservations box is empty; does nothing otherwise.
QCoro::Task<void> addSampleWeek(VessaService& service, QDate monday);

// Sets the view of the planning screen's calendar ("Jour", "Semaine",
// "Mois" or "Liste (Tous)" by its CalendarController value).
void showView(QQuickItem* planningScreen, int view);

}  // namespace planning_sample_week
