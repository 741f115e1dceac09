#include "equipement_list_model.h"

#include <algorithm>

#include "french_format.h"
#include "maintenance_calendar.h"
#include "maintenance_view.h"

EquipementListModel::EquipementListModel(QObject* parent) : ServiceListModel(parent) {}

EquipementListModel::~EquipementListModel() = default;

int EquipementListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant EquipementListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  const Equipement& e = *row.equipement;
  switch (role) {
    case EquipementIdRole: return e.id;
    case Qt::DisplayRole:
    case NomRole: return e.nom;
    case TypeRole: return e.type;
    case StatusRole: return int(row.status);
    case StatusIconRole: return maintenance_view::statusIcon(row.status);
    case SubtitleRole:
      // Formatted when a view asks, so that a rebuild of a long register
      // costs nothing for the rows nobody looks at.
      return QStringLiteral("Type: ") + e.type + QStringLiteral("\nProch. maint: ") +
             french_format::shortDate(row.next);
  }
  return {};
}

QHash<int, QByteArray> EquipementListModel::roleNames() const {
  return {
      {EquipementIdRole, "equipementId"}, {NomRole, "nom"},
      {TypeRole, "type"},                 {StatusRole, "status"},
      {StatusIconRole, "statusIcon"},     {SubtitleRole, "subtitle"},
  };
}

void EquipementListModel::setStatusFilter(int status) {
  status = status < 0 ? -1 : status;
  if (status == statusFilter_) return;
  statusFilter_ = status;
  emit statusFilterChanged();
  rebuild();
}

void EquipementListModel::refresh() {
  watchRegister(openRegister(&VessaService::equipementRegister));
  applyRows(rows_, readRows(), [](const Row& r) { return r.equipement->id; }, &sameContent);
}

std::vector<EquipementListModel::Row> EquipementListModel::readRows() const {
  std::vector<Row> rows;
  const auto* equipements = openRegister(&VessaService::equipementRegister);
  if (!equipements) return rows;
  const auto values = equipements->all();
  rows.reserve(values.size());
  MaintenanceCalendar calendar(*service());
  for (const auto& equipement : values) {
    if (!equipement) continue;
    const auto entry = calendar.of(*equipement);
    if (statusFilter_ >= 0 && int(entry.status) != statusFilter_) continue;
    rows.push_back({equipement, entry.status, entry.day});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.status < b.status; });
  return rows;
}

bool EquipementListModel::sameContent(const Row& a, const Row& b) {
  if (a.status != b.status || a.next != b.next) return false;
  // An untouched record is the very same object in the box.
  return a.equipement == b.equipement ||
         (a.equipement->nom == b.equipement->nom && a.equipement->type == b.equipement->type);
}
