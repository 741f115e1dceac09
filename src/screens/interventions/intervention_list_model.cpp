#include "intervention_list_model.h"

#include <QHash>

#include <algorithm>
#include <limits>

#include "french_format.h"
#include "vessa/box.h"

namespace {

// Milliseconds of local wall-clock time, ordered as the dates are shown; an
// invalid date sorts last.
qint64 localSortKey(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return std::numeric_limits<qint64>::min();
  const QDateTime local =
      dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
  // Days far beyond any real date are held where the product cannot overflow.
  constexpr qint64 kFarDays = 100'000'000'000;
  const qint64 day = std::clamp<qint64>(local.date().toJulianDay(), -kFarDays, kFarDays);
  return day * 86'400'000 + local.time().msecsSinceStartOfDay();
}

}  // namespace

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
    case InterventionIdRole: return i.id;
    case Qt::DisplayRole:
    case TitleRole:
    {
      // Looked up when a view asks: a rebuild of a long list touches no
      // name, only the rows shown do.
      const auto it = names_.constFind(i.equipementId);
      return i.type + QStringLiteral(" sur ") +
             (it != names_.cend() ? *it : QStringLiteral("Équipement supprimé"));
    }
    case SubtitleRole:
      // Formatted when a view asks: the rows nobody looks at cost nothing.
      return QStringLiteral("Du ") + french_format::shortDate(i.dateDebut) + QStringLiteral(" au ") +
             french_format::shortDate(i.dateFin) + QStringLiteral("\nCoût: ") +
             french_format::euros(i.cout);
    case UrgentRole: return i.urgente;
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
  watchBox(openBox(&VessaService::interventionsBox));
  std::vector<Row> next = readRows();
  QHash<QString, QString> names = readNames();
  // A renamed or deleted piece of equipment changes the titles of its rows:
  // rare enough that every row is told.
  const bool namesMoved = !rows_.empty() && names != names_;
  names_ = std::move(names);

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
      [namesMoved](const Row& a, const Row& b) { return !namesMoved && sameContent(a, b); });
}

void InterventionListModel::deleteIntervention(const QString& id) {
  if (!service()) return;
  deleteDetached(service()->deleteIntervention(id));
}

QHash<QString, QString> InterventionListModel::readNames() const {
  // One pass over the equipment, never one search per intervention.
  QHash<QString, QString> names;
  if (const auto* equipements = openBox(&VessaService::equipementsBox)) {
    const auto values = equipements->values();
    names.reserve(qsizetype(values.size()));
    for (const auto& e : values)
      if (e) names.insert(e->id, e->nom);
  }
  return names;
}

std::vector<InterventionListModel::Row> InterventionListModel::readRows() const {
  std::vector<Row> rows;
  const auto* interventions = openBox(&VessaService::interventionsBox);
  if (!interventions) return rows;

  auto values = interventions->values();
  // Sorted through plain numbers: comparing date-times costs more than the
  // rest of the rebuild. The position in key order breaks ties.
  struct Order {
    qint64 start;
    quint32 position;
  };
  std::vector<Order> order;
  order.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) order.push_back({localSortKey(values[i]->dateDebut), quint32(i)});
  std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
    return a.start != b.start ? a.start > b.start : a.position < b.position;
  });
  rows.reserve(order.size());
  for (const Order& o : order) rows.push_back(Row{std::move(values[o.position])});
  return rows;
}

bool InterventionListModel::sameContent(const Row& a, const Row& b) {
  // An untouched record is the very same object in the box.
  if (a.intervention == b.intervention) return true;
  const Intervention& x = *a.intervention;
  const Intervention& y = *b.intervention;
  return x.type == y.type && x.dateDebut == y.dateDebut && x.dateFin == y.dateFin &&
         x.cout == y.cout && x.urgente == y.urgente;
}
