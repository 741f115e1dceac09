/*
 * Builds the list of equipment due by the end of a month and lays it out as a table for the PDF
 * renderer. rows() puts the whole register through one MaintenanceSchedule, so that due days and
 * states rest on the same clock reading; document() then formats those rows as text, in the order
 * it receives them.
 */
#include "maintenance_plan.h"

#include <QLocale>

#include <algorithm>

#include "french_format.h"
#include "maintenance_schedule.h"
#include "vessa_service.h"

namespace maintenance_plan {

std::vector<Row> rows(const VessaService& service, QDate month, const QDateTime& now) {
  std::vector<Row> out;
  const auto& equipements = service.equipementRegister();
  if (!month.isValid()) return out;
  // The month may be given by any of its days: 2026-02-10 gives 2026-02-28.
  const QDate last(month.year(), month.month(), month.daysInMonth());
  MaintenanceSchedule schedule(service, now);
  equipements.forEach([&](const Equipement* e) {
    if (!e) return true;
    const auto due = schedule.of(*e);
    const QDate day = due.day;
    // There is no lower bound, which is what keeps the late ones: for December 2026, 2026-10-05
    // and 2026-12-31 are in, 2027-01-01 is out.
    if (day <= last)
      out.push_back({day, e->nom, e->type, due.status, service.lastPreventiveEnd(e->id)});
    return true;
  });
  // Stable, so that equipment due on the same day stays in the register's order.
  std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.next < b.next; });
  return out;
}

QString title(QDate month) {
  const QLocale french(QLocale::French, QLocale::France);
  return QStringLiteral("Plan de maintenance — ") +
         french.toString(month, QStringLiteral("MMMM yyyy"));
}

QString documentName(QDate month) {
  return QStringLiteral("plan_maintenance_") + month.toString(QStringLiteral("yyyy-MM")) +
         QStringLiteral(".pdf");
}

PdfGenerator::TableDocument document(const std::vector<Row>& rows, QDate month) {
  PdfGenerator::TableDocument doc;
  doc.title = title(month);
  doc.headers = {QStringLiteral("Date"), QStringLiteral("Équipement"), QStringLiteral("Type"),
                 QStringLiteral("État"), QStringLiteral("Dernière maintenance préventive"),
                 QStringLiteral("Visa")};
  doc.emptyText = QStringLiteral("Aucune maintenance prévue ce mois-ci.");
  // Room for a signature; six columns want the page's width.
  doc.minimumPoints = {0, 0, 0, 0, 0, 110};
  doc.landscape = true;
  doc.rows.reserve(rows.size());
  for (const Row& row : rows) {
    // The cells follow the order of the headers above; the empty one at the end is the Visa
    // column.
    doc.rows.push_back({french_format::shortDate(row.next), row.nom, row.type,
                        maintenanceStatusLabel(row.status),
                        row.lastPreventive ? french_format::shortDate(*row.lastPreventive)
                                           : QStringLiteral("Aucune"),
                        QString()});
  }
  return doc;
}

}  // namespace maintenance_plan
