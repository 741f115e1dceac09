/*
 * Gives each maintenance state its label and its badge icon name; a value outside the three known
 * states gets an empty icon name.
 */
#include "maintenance_view.h"

namespace maintenance_view {

QString statusText(MaintenanceStatus status) { return maintenanceStatusLabel(status); }

QString statusIcon(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return QStringLiteral("check");
    case MaintenanceStatus::bientot: return QStringLiteral("warning_amber");
    case MaintenanceStatus::enRetard: return QStringLiteral("error_outline");
  }
  return {};
}

}  // namespace maintenance_view
