#include "equipement_list_model.h"

#include <QSet>

#include <algorithm>

#include "french_format.h"
#include "maintenance_calendar.h"
#include "maintenance_view.h"
#include "vessa/box.h"

EquipementListModel::EquipementListModel(QObject* parent) : QAbstractListModel(parent) {}

EquipementListModel::~EquipementListModel() = default;

void EquipementListModel::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_) {
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &EquipementListModel::scheduleRebuild);
  }
  emit serviceChanged();
  rebuild();
}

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

void EquipementListModel::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, &EquipementListModel::rebuild, Qt::QueuedConnection);
}

void EquipementListModel::watchEquipmentBox() {
  vessa::BoxBase* box = nullptr;
  if (service_ && service_->equipementsBox() && service_->equipementsBox()->isOpen())
    box = service_->equipementsBox().get();
  // The box's own change notifier: one connection per box, not one
  // subscription per rebuild.
  if (box == watchedBox_ && boxConnection_) return;
  disconnect(boxConnection_);
  watchedBox_ = box;
  if (box)
    boxConnection_ = connect(box->listenable(), &vessa::BoxListenable::changed, this,
                             &EquipementListModel::scheduleRebuild);
}

void EquipementListModel::rebuild() {
  rebuildPending_ = false;
  watchEquipmentBox();
  applyRows(readRows());
}

std::vector<EquipementListModel::Row> EquipementListModel::readRows() const {
  std::vector<Row> rows;
  // Before the service has opened its boxes, and after it closed them, the
  // register reads as empty.
  if (!service_ || !service_->equipementsBox() || !service_->equipementsBox()->isOpen())
    return rows;
  const auto values = service_->equipementsBox()->values();
  rows.reserve(values.size());
  MaintenanceCalendar calendar;
  for (const auto& equipement : values) {
    if (!equipement) continue;
    const auto entry = calendar.of(equipement->dateMiseEnService);
    rows.push_back({equipement, entry.status, entry.next.date()});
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

void EquipementListModel::applyRows(std::vector<Row> rows) {
  const int countBefore = count();

  // The usual notification changes nothing or edits records in place: the
  // same records in the same order need no search.
  bool sameOrder = rows.size() == rows_.size();
  for (size_t i = 0; sameOrder && i < rows.size(); ++i) {
    sameOrder = rows[i].equipement == rows_[i].equipement ||
                rows[i].equipement->id == rows_[i].equipement->id;
  }
  if (!sameOrder) reorderLike(rows);

  // Same identities in the same order now: the rows take their new records,
  // and those that look different are signalled.
  int firstChanged = -1;
  int lastChanged = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!sameContent(rows_[i], rows[i])) {
      if (firstChanged < 0) firstChanged = int(i);
      lastChanged = int(i);
    }
    rows_[i] = std::move(rows[i]);
  }
  if (firstChanged >= 0) emit dataChanged(index(firstChanged), index(lastChanged));

  if (count() != countBefore) emit countChanged();
}

void EquipementListModel::reorderLike(const std::vector<Row>& rows) {
  QSet<QString> oldIds;
  QSet<QString> newIds;
  oldIds.reserve(qsizetype(rows_.size()));
  newIds.reserve(qsizetype(rows.size()));
  for (const Row& r : rows_) oldIds.insert(r.equipement->id);
  for (const Row& r : rows) newIds.insert(r.equipement->id);

  // Removals and insertions alone reach the new order only when the rows on
  // both sides keep their relative order, and identities are unique (a
  // record stored under a key other than its id could repeat one).
  bool keptInOrder =
      oldIds.size() == qsizetype(rows_.size()) && newIds.size() == qsizetype(rows.size());
  if (keptInOrder) {
    size_t j = 0;
    for (const Row& r : rows_) {
      if (!newIds.contains(r.equipement->id)) continue;
      while (j < rows.size() && !oldIds.contains(rows[j].equipement->id)) ++j;
      if (j == rows.size() || rows[j].equipement->id != r.equipement->id) {
        keptInOrder = false;
        break;
      }
      ++j;
    }
  }

  if (!keptInOrder) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }

  // Removals, last run first so that earlier positions stay valid.
  for (int i = int(rows_.size()) - 1; i >= 0;) {
    if (newIds.contains(rows_[size_t(i)].equipement->id)) {
      --i;
      continue;
    }
    int first = i;
    while (first > 0 && !newIds.contains(rows_[size_t(first - 1)].equipement->id)) --first;
    beginRemoveRows({}, first, i);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    i = first - 1;
  }
  // Insertions at their final positions, first run first.
  for (size_t i = 0; i < rows.size();) {
    if (oldIds.contains(rows[i].equipement->id)) {
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < rows.size() && !oldIds.contains(rows[last + 1].equipement->id)) ++last;
    beginInsertRows({}, int(i), int(last));
    rows_.insert(rows_.begin() + qsizetype(i), rows.begin() + qsizetype(i),
                 rows.begin() + qsizetype(last) + 1);
    endInsertRows();
    i = last + 1;
  }
}
