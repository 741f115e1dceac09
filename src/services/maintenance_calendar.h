#pragma once
// Maintenance state and next maintenance date of many records against one
// reading of the clock (the dashboard's counts, the equipment list and detail).

#include <QDateTime>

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
