/*
 * Turns the equipment register into list rows in two stages. When the source is stale, refresh()
 * reads the records into source_, ordered by maintenance state; shownRows() then filters and sorts
 * them by the current query, and applyRows() brings rows_ to that result. The folded search texts
 * belong to source_ by position, so the two are renewed together. The views are served from rows_
 * alone.
 */
#include "equipement_list_model.h"

#include <algorithm>

#include "french_format.h"
#include "list_order.h"
#include "maintenance_schedule.h"
#include "maintenance_view.h"
#include "search_text.h"

EquipementListModel::EquipementListModel(QObject* parent) : ServiceListModel(parent) {}

EquipementListModel::~EquipementListModel() = default;

int EquipementListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant EquipementListModel::data(const QModelIndex& index, int role) const {
  // Past this check the row lies within rows_, so the cast cannot wrap a negative row into a huge
  // index and the lookup needs no bounds test of its own.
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
  // Every negative value means no filter, so going from -1 to -5 neither signals nor rebuilds.
  status = status < 0 ? -1 : status;
  if (status == statusFilter_) return;
  statusFilter_ = status;
  emit statusFilterChanged();
  rebuild();
}

void EquipementListModel::refresh() {
  watchRegister(openRegister(&VessaService::equipementRegister));
  if (sourceStale()) {
    source_ = readRows();
    // The folded texts are found by position in source_. Kept across a new read, they could make
    // the search test one record with the text of another.
    folded_.reset(source_.size());
    updateTypes();
  }
  // Counted before the query applies: with 40 rows read and 5 matching the search, the total is
  // 40.
  setTotalCount(int(source_.size()));
  applyRows(rows_, shownRows(), [](const Row& r) { return r.equipement->id; }, &sameContent);
}

void EquipementListModel::updateTypes() {
  QSet<QString> seen;
  QStringList types;
  for (const Row& row : source_) {
    const QString& type = row.equipement->type;
    // An empty type is not offered, because shownRows() takes an empty "type" filter as no filter
    // at all.
    if (type.isEmpty() || seen.contains(type)) continue;
    seen.insert(type);
    types.append(type);
  }
  // Compared in the folded form that the search uses, not by raw character codes; the list itself
  // keeps the types as they are written.
  std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) {
    return search_text::fold(a) < search_text::fold(b);
  });
  if (types == types_) return;
  types_ = types;
  emit typesChanged();
}

// source_ is already in the state order and the sorts below are stable, so ties keep that order,
// and a sort name not handled here leaves it as it is.
std::vector<EquipementListModel::Row> EquipementListModel::shownRows() {
  const ListQuery& q = *query();
  const QVariant state = q.filter(QStringLiteral("state"));
  const QString type = q.filter(QStringLiteral("type")).toString();
  auto rows = keptRows(source_, [&](size_t i, const Row& row) {
    // An invalid QVariant means no state filter. Testing the number instead would confuse that
    // with state 0, since toInt() gives 0 for both.
    if (state.isValid() && int(row.status) != state.toInt()) return false;
    if (!type.isEmpty() && row.equipement->type != type) return false;
    // The cheap tests come first, so that only rows which passed them need a folded text, and only
    // when there are words to find.
    if (q.words().isEmpty()) return true;
    const QString& text = folded_.at(i, [&] {
      return search_text::fold(row.equipement->nom + QLatin1Char(' ') + row.equipement->type);
    });
    return search_text::containsAll(text, q.words());
  });

  const QString sort = q.sort();
  if (sort == QLatin1String("name")) {
    // Each name is folded once here instead of twice per comparison. The pairs hold a name and its
    // position: keys (c,0), (a,1), (b,2) sort to the positions 1, 2, 0, which is the order in
    // which the rows are then taken.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      keys.emplace_back(search_text::fold(rows[i].equipement->nom), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    // Each position occurs once in keys, so no row is moved twice. The emptied rows are not read
    // again.
    for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
    return sorted;
  }
  if (sort == QLatin1String("next")) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.next < b.next; });
  } else if (sort == QLatin1String("commissioning")) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return list_order::localSortKey(a.equipement->dateMiseEnService) <
             list_order::localSortKey(b.equipement->dateMiseEnService);
    });
  }
  return rows;
}

std::vector<EquipementListModel::Row> EquipementListModel::readRows() const {
  std::vector<Row> rows;
  const auto* equipements = openRegister(&VessaService::equipementRegister);
  if (!equipements) return rows;
  const auto values = equipements->all();
  rows.reserve(values.size());
  MaintenanceSchedule schedule(*service());
  for (const auto& equipement : values) {
    // Null entries stop here: the other methods dereference a row's record without a test.
    if (!equipement) continue;
    const auto entry = schedule.of(*equipement);
    // A row left out here is missing from source_ as well, so it counts neither in the total nor
    // among the types offered.
    if (statusFilter_ >= 0 && int(entry.status) != statusFilter_) continue;
    rows.push_back({equipement, entry.status, entry.day});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.status < b.status; });
  return rows;
}

// Compares what the roles show, apart from the id, by which applyRows() pairs the rows. The
// commissioning date is not compared either: no role shows it directly.
bool EquipementListModel::sameContent(const Row& a, const Row& b) {
  if (a.status != b.status || a.next != b.next) return false;
  // An untouched record is the very same object in the box.
  return a.equipement == b.equipement ||
         (a.equipement->nom == b.equipement->nom && a.equipement->type == b.equipement->type);
}

QStringList EquipementListModel::shownIds() const {
  QStringList ids;
  ids.reserve(qsizetype(rows_.size()));
  for (const Row& r : rows_) ids.append(r.equipement->id);
  return ids;
}
