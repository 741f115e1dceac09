#pragma once
// Maintenance state and next maintenance date of many records against one
// reading of the clock, and how the screens name and draw each state.

#include <QDateTime>
#include <QString>

#include <array>

#include "maintenance_status.h"

// Both values depend only on the commissioning day and month and on "now",
// so each of the 366 possible anniversaries is worked out at most once.
class MaintenanceCalendar {
 public:
  struct Entry {
    QDateTime next;  // local midnight of the next maintenance
    MaintenanceStatus status = MaintenanceStatus::aJour;
  };

  // Reads the clock once (Clock::now()).
  MaintenanceCalendar();
  explicit MaintenanceCalendar(QDateTime now);

  Entry of(const QDateTime& dateMiseEnService);

 private:
  QDateTime now_;
  std::array<Entry, 13 * 32> entries_{};
  std::array<bool, 13 * 32> known_{};
};

namespace maintenance_view {

// "À jour", "Bientôt requise", "En retard".
QString statusText(MaintenanceStatus status);
// The icon of the list's badge: "check", "warning_amber", "error_outline".
QString statusIcon(MaintenanceStatus status);

}  // namespace maintenance_view
