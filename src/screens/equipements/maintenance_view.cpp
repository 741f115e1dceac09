#include "maintenance_view.h"

namespace maintenance_view {

QString statusText(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return QStringLiteral("À jour");
    case MaintenanceStatus::bientot: return QStringLiteral("Bientôt requise");
    case MaintenanceStatus::enRetard: return QStringLiteral("En retard");
  }
  return {};
}

QString statusIcon(MaintenanceStatus status) {
  switch (status) {
    case MaintenanceStatus::aJour: return QStringLiteral("check");
    case MaintenanceStatus::bientot: return QStringLiteral("warning_amber");
    case MaintenanceStatus::enRetard: return QStringLiteral("error_outline");
  }
  return {};
}

}  // namespace maintenance_view
