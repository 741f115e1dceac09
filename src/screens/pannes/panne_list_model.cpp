#include "panne_list_model.h"

#include <QHash>

#include <algorithm>

#include "french_format.h"
#include "vessa/box.h"

PanneListModel::PanneListModel(QObject* parent) : ServiceListModel(parent) {}

PanneListModel::~PanneListModel() = default;

int PanneListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PanneListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  const Panne& p = *row.panne;
  switch (role) {
    case PanneIdRole: return p.id;
    case Qt::DisplayRole:
    case CauseRole: return p.cause;
    case RepairedRole: return p.isRepaired();
    case StatusTextRole:
      return p.isRepaired() ? QStringLiteral("Réparé") : QStringLiteral("En cours");
    case SubtitleRole:
      // Formatted when a view asks: a rebuild of a long history costs
      // nothing for the rows nobody looks at.
      return QStringLiteral("Équipement: ") + row.equipementNom.value_or(QStringLiteral("N/A")) +
             QStringLiteral("\nLe ") + french_format::shortDate(p.datePanne);
  }
  return {};
}

QHash<int, QByteArray> PanneListModel::roleNames() const {
  return {
      {PanneIdRole, "panneId"},   {CauseRole, "cause"},           {SubtitleRole, "subtitle"},
      {RepairedRole, "repaired"}, {StatusTextRole, "statusText"},
  };
}

void PanneListModel::refresh() {
  watchBox(openBox(&VessaService::pannesBox));
  applyRows(rows_, readRows(), [](const Row& r) { return r.panne->id; }, &sameContent);
}

void PanneListModel::deletePanne(const QString& id) {
  if (!service()) return;
  deleteDetached(service()->deletePanne(id));
}

std::vector<PanneListModel::Row> PanneListModel::readRows() const {
  std::vector<Row> rows;
  const auto* pannes = openBox(&VessaService::pannesBox);
  if (!pannes) return rows;

  // One pass over the equipment, not one lookup per breakdown.
  QHash<QString, QString> names;
  if (const auto* equipements = openBox(&VessaService::equipementsBox)) {
    const auto values = equipements->values();
    names.reserve(qsizetype(values.size()));
    for (const auto& e : values)
      if (e) names.insert(e->id, e->nom);
  }

  const auto values = pannes->values();
  rows.reserve(values.size());
  for (const auto& panne : values) {
    if (!panne) continue;
    Row row{panne, std::nullopt};
    if (const auto it = names.constFind(panne->equipementId); it != names.cend())
      row.equipementNom = *it;
    rows.push_back(std::move(row));
  }
  // Compared as they are: two local times compare without a conversion to
  // UTC, which would cost more than the whole sort.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.panne->datePanne > b.panne->datePanne;
  });
  return rows;
}

bool PanneListModel::sameContent(const Row& a, const Row& b) {
  if (a.equipementNom != b.equipementNom) return false;
  // An untouched record is the very same object in the box.
  if (a.panne == b.panne) return true;
  const Panne& x = *a.panne;
  const Panne& y = *b.panne;
  return x.cause == y.cause && x.datePanne == y.datePanne && x.dateReparation == y.dateReparation;
}
