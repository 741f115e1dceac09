/*
 * Lists the equipment whose maintenance status is other than aJour, earliest due day first. A
 * refresh reads the register, asks a MaintenanceSchedule for the status and day of each record,
 * sorts the result and hands it to applyRows() with the rows shown so far. data() answers from
 * those stored rows, so a view reading a cell computes no due day again.
 */
#include "upcoming_maintenance_model.h"

#include <algorithm>

#include "maintenance_schedule.h"

UpcomingMaintenanceModel::UpcomingMaintenanceModel(QObject* parent) : ServiceListModel(parent) {}

UpcomingMaintenanceModel::~UpcomingMaintenanceModel() = default;

int UpcomingMaintenanceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QString UpcomingMaintenanceModel::planSubject(const QString& nom) {
  return QStringLiteral("Maintenance préventive — ") + nom;
}

QVariant UpcomingMaintenanceModel::data(const QModelIndex& index, int role) const {
  // Index checked first: row() is cast to an unsigned type below, and -1 would become a huge
  // subscript.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  switch (role) {
    case EquipementIdRole: return row.equipement->id;
    case Qt::DisplayRole:
    case NomRole: return row.equipement->nom;
    case DateTextRole: return row.next.toString(QStringLiteral("dd/MM/yyyy"));
    case StatusRole: return int(row.status);
    case StatusTextRole: return maintenanceStatusLabel(row.status);
    case PlanSubjectRole: return planSubject(row.equipement->nom);
    default: return {};
  }
}

QHash<int, QByteArray> UpcomingMaintenanceModel::roleNames() const {
  return {{EquipementIdRole, "equipementId"}, {NomRole, "nom"},
          {DateTextRole, "dateText"},         {StatusRole, "status"},
          {StatusTextRole, "statusText"},     {PlanSubjectRole, "planSubject"}};
}

void UpcomingMaintenanceModel::refresh() {
  watchRegister(openRegister(&VessaService::equipementRegister));
  applyRows(
      rows_, readRows(), [](const Row& r) { return r.equipement->id; },
      [](const Row& a, const Row& b) {
        // Records are compared by pointer: one saved again as a new object counts as changed even
        // with the same status and day, so a corrected name reaches the view.
        return a.status == b.status && a.next == b.next && a.equipement == b.equipement;
      });
}

std::vector<UpcomingMaintenanceModel::Row> UpcomingMaintenanceModel::readRows() const {
  std::vector<Row> rows;
  const auto* equipements = openRegister(&VessaService::equipementRegister);
  // No register to read gives an empty list.
  if (!equipements) return rows;
  MaintenanceSchedule schedule(*service());
  for (const auto& equipement : equipements->all()) {
    if (!equipement) continue;
    const auto due = schedule.of(*equipement);
    if (due.status != MaintenanceStatus::aJour) rows.push_back({equipement, due.status, due.day});
  }
  // Stable, so machines due the same day keep the register's order: A on 5 March, B on 2 March and
  // C on 5 March come out as B, A, C.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.next < b.next; });
  return rows;
}
