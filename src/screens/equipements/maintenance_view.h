#pragma once
// How the equipment screens name and draw each maintenance state.

#include <QString>

#include "maintenance_status.h"

namespace maintenance_view {

// "À jour", "Bientôt requise", "En retard".
QString statusText(MaintenanceStatus status);
// The icon of the list's badge: "check", "warning_amber", "error_outline".
QString statusIcon(MaintenanceStatus status);

}  // namespace maintenance_view
