#pragma once
// How soon an equipment's yearly maintenance is due. Derived from the
// commissioning date and the clock; never stored.

#include <QDateTime>
#include <QString>

#include <cstdint>

enum class MaintenanceStatus : uint8_t { aJour = 0, bientot = 1, enRetard = 2 };

// "aJour", "bientot", "enRetard".
QString maintenanceStatusName(MaintenanceStatus status);
// As screens and exports show it: "À jour", "Bientôt requise", "En retard".
QString maintenanceStatusLabel(MaintenanceStatus status);
// "MaintenanceStatus.aJour" and so on.
QString maintenanceStatusToString(MaintenanceStatus status);

// Local midnight of the next anniversary of the commissioning day and month,
// counting today's anniversary as not yet passed. A 29 February anniversary
// falls on 1 March in a common year.
QDateTime nextMaintenanceDate(const QDateTime& dateMiseEnService, const QDateTime& now);

// Whole days from now to the next maintenance date, truncated toward zero:
// over 30 is aJour, 0 to 30 is bientot, below 0 is enRetard.
MaintenanceStatus maintenanceStatusFor(const QDateTime& now, const QDateTime& nextMaintenance);

// The ARGB colour in which screens show a state.
uint32_t maintenanceStatusColor(MaintenanceStatus status);
