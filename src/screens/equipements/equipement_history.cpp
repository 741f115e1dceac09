/*
 * Three list models feed the history part of an equipment page: one holds intervention records,
 * one holds breakdown records, and the third joins them into a single list with an information
 * row, headings and placeholder rows. The joined model keeps no records of its own: it works out
 * which section a row falls in and reads the value from that section's model. The record models
 * change only by a full reset, which the joined model repeats as its own. Row positions are
 * computed from the current source counts, so its rowCount() and data() must agree on the layout.
 */
#include "equipement_history.h"

#include "french_format.h"

// ---- Interventions ----

void InterventionHistoryModel::setRecords(std::vector<std::shared_ptr<Intervention>> records) {
  // Pointers are compared in order, so equal content held in other objects still resets the model.
  if (records == records_) return;  // the same stored records: nothing to redraw
  // Taken before the move, while both sizes can still be read. countChanged() waits until the
  // reset has ended, so its handlers find the new count.
  const bool countChanges = records.size() != records_.size();
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
  if (countChanges) emit countChanged();
}

int InterventionHistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant InterventionHistoryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  // checkIndex() has bounded the row. The pointer is dereferenced as it is, so setRecords() must
  // be given non-null records.
  const Intervention& i = *records_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case KindRole: return i.type;
    case DateTextRole: return french_format::shortDate(i.dateDebut);
    case UrgentRole: return i.urgente;
    case CostTextRole: return french_format::euros(i.cout);
    case IdRole: return i.id;
  }
  return {};
}

QHash<int, QByteArray> InterventionHistoryModel::roleNames() const {
  return {{KindRole, "kind"},
          {DateTextRole, "dateText"},
          {UrgentRole, "urgent"},
          {CostTextRole, "costText"},
          {IdRole, "interventionId"}};
}

// ---- Breakdowns ----

void PanneHistoryModel::setRecords(std::vector<std::shared_ptr<Panne>> records) {
  if (records == records_) return;
  const bool countChanges = records.size() != records_.size();
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
  if (countChanges) emit countChanged();
}

int PanneHistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant PanneHistoryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Panne& p = *records_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case CauseRole: return p.cause;
    case DateTextRole: return french_format::shortDate(p.datePanne);
    case IdRole: return p.id;
  }
  return {};
}

QHash<int, QByteArray> PanneHistoryModel::roleNames() const {
  return {{CauseRole, "cause"}, {DateTextRole, "dateText"}, {IdRole, "panneId"}};
}

// ---- Both, under their headings ----

EquipementHistoryRows::EquipementHistoryRows(InterventionHistoryModel* interventions,
                                             PanneHistoryModel* pannes, QObject* parent)
    : QAbstractListModel(parent), interventions_(interventions), pannes_(pannes) {
  // The histories only ever reset, and each reset moves every row after it.
  for (QAbstractItemModel* source : {static_cast<QAbstractItemModel*>(interventions),
                                     static_cast<QAbstractItemModel*>(pannes)}) {
    // The source signals this before it replaces its records, so views hear of the coming reset
    // while rowCount() still gives the old layout. The end is passed on once the new records are
    // in place; a begin without its end would leave views in mid-reset.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
            &EquipementHistoryRows::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &EquipementHistoryRows::endResetModel);
  }
}

// An empty, null or destroyed source still takes one row, for the sentence saying that there is
// nothing. data() uses the same number to find where the breakdown section starts.
int EquipementHistoryRows::interventionRows() const {
  return interventions_ ? std::max(1, interventions_->count()) : 1;
}

int EquipementHistoryRows::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const int panneRows = pannes_ ? std::max(1, pannes_->count()) : 1;
  // With 3 interventions and no breakdown: 1 + 1 + 3 + 1 + 1 = 7 rows.
  return 1 + 1 + interventionRows() + 1 + panneRows;
}

QVariant EquipementHistoryRows::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  // Every role has a value on every row: reused delegates bind them all.
  const auto blank = [role]() -> QVariant {
    if (role == UrgentRole) return false;
    if (role == TextRole || role == DateTextRole || role == CostTextRole || role == RecordIdRole)
      return QString();
    return {};
  };
  if (index.row() == 0) return role == RowKindRole ? QVariant(QStringLiteral("info")) : blank();
  // Counted from the first heading. With 3 interventions, rows 0 to 3 are their section; index 5
  // gives row 4, which is past it, and taking off 3 + 1 makes it 0, the second heading.
  int row = index.row() - 1;
  const bool interventionSection = row <= interventionRows();
  if (!interventionSection) row -= interventionRows() + 1;

  if (row == 0) {
    if (role == RowKindRole) return QStringLiteral("heading");
    if (role == TextRole)
      return interventionSection ? QStringLiteral("Historique des interventions")
                                 : QStringLiteral("Historique des pannes");
    return blank();
  }

  const int recordRow = row - 1;
  QAbstractListModel* source = interventionSection
                                   ? static_cast<QAbstractListModel*>(interventions_.data())
                                   : static_cast<QAbstractListModel*>(pannes_.data());
  // Tested before any record is looked up: the section's single row is then the placeholder, not
  // record 0.
  if (!source || source->rowCount() == 0) {
    if (role == RowKindRole) return QStringLiteral("empty");
    if (role == TextRole)
      return interventionSection ? QStringLiteral("Aucune intervention enregistrée.")
                                 : QStringLiteral("Aucune panne enregistrée.");
    return blank();
  }

  const QModelIndex at = source->index(recordRow);
  if (interventionSection) {
    switch (role) {
      case RowKindRole: return QStringLiteral("intervention");
      case TextRole: return at.data(InterventionHistoryModel::KindRole);
      case DateTextRole: return at.data(InterventionHistoryModel::DateTextRole);
      case UrgentRole: return at.data(InterventionHistoryModel::UrgentRole);
      case CostTextRole: return at.data(InterventionHistoryModel::CostTextRole);
      case RecordIdRole: return at.data(InterventionHistoryModel::IdRole);
    }
    return {};
  }
  switch (role) {
    case RowKindRole: return QStringLiteral("panne");
    case TextRole: return at.data(PanneHistoryModel::CauseRole);
    case DateTextRole: return at.data(PanneHistoryModel::DateTextRole);
    case RecordIdRole: return at.data(PanneHistoryModel::IdRole);
  }
  // Breakdowns have no urgent flag or cost, so those roles end here and give false and an empty
  // string.
  return blank();
}

QHash<int, QByteArray> EquipementHistoryRows::roleNames() const {
  return {{RowKindRole, "rowKind"},
          {TextRole, "text"},
          {DateTextRole, "dateText"},
          {UrgentRole, "urgent"},
          {CostTextRole, "costText"},
          {RecordIdRole, "recordId"}};
}
