/*
 * Works out the next anniversary of a commissioning date and grades how near a date is, then gives
 * each grade its name, label and colour. The next date feeds maintenanceStatusFor, and its result
 * feeds the text and colour functions; nothing is kept between calls.
 */
#include "maintenance_status.h"

#include <QDate>

QString maintenanceStatusName(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return QStringLiteral("aJour");
    case MaintenanceStatus::bientot: return QStringLiteral("bientot");
    case MaintenanceStatus::enRetard: return QStringLiteral("enRetard");
  }
  return QStringLiteral("aJour");
}

QString maintenanceStatusLabel(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return QStringLiteral("À jour");
    case MaintenanceStatus::bientot: return QStringLiteral("Bientôt requise");
    case MaintenanceStatus::enRetard: return QStringLiteral("En retard");
  }
  return QStringLiteral("À jour");
}

QString maintenanceStatusToString(MaintenanceStatus status) {
  return QStringLiteral("MaintenanceStatus.") + maintenanceStatusName(status);
}

namespace {

// Calendar normalisation: a day past the end of its month rolls into the next
// one (29 February of a common year is 1 March).
QDate normalisedDate(int year, int month, int day) {
  // Counting on from the first keeps the date valid: 29 February 2023 is 1 February plus 28 days,
  // 1 March.
  return QDate(year, month, 1).addDays(day - 1);
}

}  // namespace

QDateTime nextMaintenanceDate(const QDateTime& dateMiseEnService, const QDateTime& now) {
  // Both moments become local days first, so the comparison follows the local calendar even for a
  // date held in UTC.
  const QDate anniversary = dateMiseEnService.toLocalTime().date();
  const QDate today = now.toLocalTime().date();
  const int month = anniversary.month();
  const int day = anniversary.day();
  // Strict on the day, so today's anniversary stays in this year. For 10 March, 11 March 2024
  // gives 2025 but 10 March 2024 gives 2024.
  const bool passed =
      month < today.month() || (month == today.month() && day < today.day());
  const int year = passed ? today.year() + 1 : today.year();
  // startOfDay copes with a zone whose clocks skip midnight itself.
  return normalisedDate(year, month, day).startOfDay(Qt::LocalTime);
}

MaintenanceStatus maintenanceStatusFor(const QDateTime& now, const QDateTime& nextMaintenance) {
  constexpr int64_t kMicrosPerDay = 86'400'000'000;
  const int64_t micros = (nextMaintenance.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) * 1000;
  // Twelve hours late is still 0 days and so bientot; enRetard starts at 24 full hours late.
  // Likewise 30 days and 23 hours counts as 30, also bientot.
  const int64_t days = micros / kMicrosPerDay;  // C++ division truncates toward zero
  if (days < 0) return MaintenanceStatus::enRetard;
  if (days > 30) return MaintenanceStatus::aJour;
  return MaintenanceStatus::bientot;
}

uint32_t maintenanceStatusColor(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return 0xFF4CAF50;
    case MaintenanceStatus::bientot: return 0xFFFF9800;
    case MaintenanceStatus::enRetard: return 0xFFF44336;
  }
  return 0xFF4CAF50;
}
