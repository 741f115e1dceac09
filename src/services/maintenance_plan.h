#pragma once
// The "Plan de maintenance" of one month: the equipment whose maintenance is
// due in that month or earlier and not yet done (the late ones), in date
// order, with an empty "Visa" column for the technician's signature, under
// the maintenance rule the service applies.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "maintenance_status.h"
#include "pdf_generator.h"

class VessaService;

namespace maintenance_plan {

struct Row {
  QDate next;
  QString nom;
  QString type;
  MaintenanceStatus status = MaintenanceStatus::aJour;
  std::optional<QDateTime> lastPreventive;
};

// Every equipment due by the month's last day, the earliest first.
std::vector<Row> rows(const VessaService& service, QDate month, const QDateTime& now);

// "Plan de maintenance — décembre 2026"
QString title(QDate month);
// "plan_maintenance_2026-12.pdf"
QString documentName(QDate month);

PdfGenerator::TableDocument document(const std::vector<Row>& rows, QDate month);

}  // namespace maintenance_plan
