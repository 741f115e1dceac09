#include "panne_list_model.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "detached_write.h"
#include "french_format.h"
#include "vessa/box.h"

PanneListModel::PanneListModel(QObject* parent) : QAbstractListModel(parent) {}

PanneListModel::~PanneListModel() = default;

void PanneListModel::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_) {
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &PanneListModel::scheduleRebuild);
  }
  emit serviceChanged();
  rebuild();
}

void PanneListModel::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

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

void PanneListModel::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, &PanneListModel::rebuild, Qt::QueuedConnection);
}

void PanneListModel::watchPanneBox() {
  vessa::BoxBase* box = nullptr;
  if (service_ && service_->pannesBox() && service_->pannesBox()->isOpen())
    box = service_->pannesBox().get();
  // One connection per box, not one subscription per rebuild.
  if (box == watchedBox_ && boxConnection_) return;
  disconnect(boxConnection_);
  watchedBox_ = box;
  if (box)
    boxConnection_ = connect(box->listenable(), &vessa::BoxListenable::changed, this,
                             &PanneListModel::scheduleRebuild);
}

void PanneListModel::rebuild() {
  rebuildPending_ = false;
  watchPanneBox();
  applyRows(readRows());
}

void PanneListModel::deletePanne(const QString& id) {
  if (!service_) return;
  ornavel::runDetached(service_->deletePanne(id), messages_,
                       QStringLiteral("La suppression n'a pas été enregistrée."));
}

std::vector<PanneListModel::Row> PanneListModel::readRows() const {
  std::vector<Row> rows;
  // Before the service has opened its boxes, and after it closed them, the
  // history reads as empty.
  if (!service_ || !service_->pannesBox() || !service_->pannesBox()->isOpen()) return rows;

  // One pass over the equipment, not one lookup per breakdown.
  QHash<QString, QString> names;
  if (const auto& equipements = service_->equipementsBox(); equipements && equipements->isOpen()) {
    const auto values = equipements->values();
    names.reserve(qsizetype(values.size()));
    for (const auto& e : values)
      if (e) names.insert(e->id, e->nom);
  }

  const auto values = service_->pannesBox()->values();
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

void PanneListModel::applyRows(std::vector<Row> rows) {
  const int countBefore = count();

  // The usual notification changes nothing or edits breakdowns in place:
  // the same records in the same order need no search.
  bool sameOrder = rows.size() == rows_.size();
  for (size_t i = 0; sameOrder && i < rows.size(); ++i)
    sameOrder = rows[i].panne == rows_[i].panne || rows[i].panne->id == rows_[i].panne->id;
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

void PanneListModel::reorderLike(const std::vector<Row>& rows) {
  // The first read, or a history gone: no identities to match.
  if (rows_.empty() || rows.empty()) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }
  QSet<QString> oldIds;
  QSet<QString> newIds;
  oldIds.reserve(qsizetype(rows_.size()));
  newIds.reserve(qsizetype(rows.size()));
  for (const Row& r : rows_) oldIds.insert(r.panne->id);
  for (const Row& r : rows) newIds.insert(r.panne->id);

  // Removals and insertions alone reach the new order only when the rows on
  // both sides keep their relative order and identities are unique (a
  // breakdown stored under a key other than its id could repeat one).
  bool keptInOrder =
      oldIds.size() == qsizetype(rows_.size()) && newIds.size() == qsizetype(rows.size());
  if (keptInOrder) {
    size_t j = 0;
    for (const Row& r : rows_) {
      if (!newIds.contains(r.panne->id)) continue;
      while (j < rows.size() && !oldIds.contains(rows[j].panne->id)) ++j;
      if (j == rows.size() || rows[j].panne->id != r.panne->id) {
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
    if (newIds.contains(rows_[size_t(i)].panne->id)) {
      --i;
      continue;
    }
    int first = i;
    while (first > 0 && !newIds.contains(rows_[size_t(first - 1)].panne->id)) --first;
    beginRemoveRows({}, first, i);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    i = first - 1;
  }
  // Insertions at their final positions, first run first.
  for (size_t i = 0; i < rows.size();) {
    if (oldIds.contains(rows[i].panne->id)) {
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < rows.size() && !oldIds.contains(rows[last + 1].panne->id)) ++last;
    beginInsertRows({}, int(i), int(last));
    rows_.insert(rows_.begin() + qsizetype(i), rows.begin() + qsizetype(i),
                 rows.begin() + qsizetype(last) + 1);
    endInsertRows();
    i = last + 1;
  }
}
