#include "intervention_list_model.h"

#include <QHash>

#include <algorithm>

#include "french_format.h"
#include "local_sort_key.h"

InterventionListModel::InterventionListModel(QObject* parent) : ServiceListModel(parent) {}

InterventionListModel::~InterventionListModel() = default;

int InterventionListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant InterventionListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  const Intervention& i = *row.intervention;
  switch (role) {
    case InterventionIdRole:
      return i.id;
    case Qt::DisplayRole:
    case TitleRole: {
      // Looked up when a view asks: a rebuild of a long list touches no
      // name, only the rows shown do.
      return i.type + QStringLiteral(" sur ") +
             equipementNom(i.equipementId).value_or(QStringLiteral("Équipement supprimé"));
    }
    case SubtitleRole:
      // Formatted when a view asks: the rows nobody looks at cost nothing.
      return QStringLiteral("Du ") + french_format::shortDate(i.dateDebut) +
             QStringLiteral(" au ") + french_format::shortDate(i.dateFin) +
             QStringLiteral("\nCoût: ") + french_format::euros(i.cout);
    case UrgentRole:
      return i.urgente;
  }
  return {};
}

QHash<int, QByteArray> InterventionListModel::roleNames() const {
  return {
      {InterventionIdRole, "interventionId"},
      {TitleRole, "title"},
      {SubtitleRole, "subtitle"},
      {UrgentRole, "urgent"},
  };
}

void InterventionListModel::refresh() {
  watchRegister(openRegister(&VessaService::interventionRegister));
  std::vector<Row> next = readRows();
  // A renamed or deleted piece of equipment changes the titles of its rows.
  const QSet<QString> moved = takeMovedEquipementNames();

  // A first read has nothing to match: one insertion, without the search.
  if (rows_.empty()) {
    if (next.empty()) return;
    beginInsertRows({}, 0, int(next.size()) - 1);
    rows_ = std::move(next);
    endInsertRows();
    emit countChanged();
    return;
  }
  applyRows(
      rows_, std::move(next), [](const Row& r) { return r.intervention->id; },
      [&moved](const Row& a, const Row& b) {
        return sameContent(a, b) && !moved.contains(b.intervention->equipementId);
      });
}

void InterventionListModel::deleteIntervention(const QString& id) {
  if (!service()) return;
  deleteDetached(service()->deleteIntervention(id));
}

std::vector<InterventionListModel::Row> InterventionListModel::readRows() const {
  std::vector<Row> rows;
  const auto* interventions = openRegister(&VessaService::interventionRegister);
  if (!interventions) return rows;

  // Sorted through plain numbers: comparing date-times costs more than the
  // rest of the rebuild.
  auto sorted = list_order::latestFirst(interventions->all(),
                                        [](const Intervention& r) { return r.dateDebut; });
  rows.reserve(sorted.size());
  for (auto& record : sorted) rows.push_back(Row{std::move(record)});
  return rows;
}

bool InterventionListModel::sameContent(const Row& a, const Row& b) {
  // An untouched record is the very same object in the register.
  if (a.intervention == b.intervention) return true;
  const Intervention& x = *a.intervention;
  const Intervention& y = *b.intervention;
  return x.type == y.type && x.equipementId == y.equipementId && x.dateDebut == y.dateDebut &&
         x.dateFin == y.dateFin && x.cout == y.cout && x.urgente == y.urgente;
}
