/*
 * Keeps a list's rows in step with two sources of change: the data behind it and the query applied
 * to it. Notifications from the service or the watched register are queued into one rebuild(),
 * which marks the source stale and calls the subclass's refresh(). A query change goes through
 * applyQuery() at once and normally reuses the rows read last. Equipment names are cached as views
 * ask for them, then checked against the register to find those that moved.
 */
#include "service_list_model.h"

#include "write_job.h"

ServiceListModel::ServiceListModel(QObject* parent)
    : RecordListModel(parent), ownQuery_(new ListQuery(this)) {
  query_ = ownQuery_;
  queryConnection_ = connect(query_, &ListQuery::changed, this, &ServiceListModel::applyQuery);
}

void ServiceListModel::setQuery(ListQuery* query) {
  // Null leaves the current query in place.
  if (!query || query == query_) return;
  disconnect(queryConnection_);
  query_ = query;
  queryConnection_ = connect(query_, &ListQuery::changed, this, &ServiceListModel::applyQuery);
  emit queryChanged();
  applyQuery();
}

void ServiceListModel::applyQuery() {
  queryChanging_ = true;
  // Still stale only until the first rebuild has run; from then on a query change takes the short
  // path.
  if (sourceStale_)
    rebuild();
  else
    refresh();
  queryChanging_ = false;
  emit countChanged();  // the count text follows the query even when the rows do not move
}

// Emits nothing itself: rebuild() and applyQuery() announce the new total.
void ServiceListModel::setTotalCount(int total) { totalCount_ = total; }

bool ServiceListModel::showsSelection() const {
  return query()->narrowed() || !query()->sort().isEmpty();
}

QString ServiceListModel::countText() const {
  // 3 rows shown out of 12 give "3 sur 12"; an order alone gives no text, though showsSelection()
  // is then true.
  if (!query()->narrowed()) return {};
  return QStringLiteral("%1 sur %2").arg(shownCount()).arg(totalCount_);
}

ServiceListModel::~ServiceListModel() = default;

void ServiceListModel::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_) {
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &ServiceListModel::scheduleRebuild);
  }
  emit serviceChanged();
  rebuild();
}

void ServiceListModel::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void ServiceListModel::rebuild() {
  // Cleared before reading, so a notification arriving during refresh() queues another rebuild.
  rebuildPending_ = false;
  // Taken before refresh() moves them: a record added but hidden by the search leaves 3 rows while
  // the total goes from 12 to 13, which applyRows does not signal.
  const int rowsBefore = rowCount();
  const int totalBefore = totalCount_;
  const int shownBefore = shownCount();
  sourceStale_ = true;
  refresh();
  sourceStale_ = false;
  // applyRows told a change of the rows; the total and the records shown
  // can move alone (a record the search hides, the board's cards): one
  // signal either way.
  if (rowCount() == rowsBefore && (totalCount_ != totalBefore || shownCount() != shownBefore))
    emit countChanged();
}

void ServiceListModel::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, &ServiceListModel::rebuild, Qt::QueuedConnection);
}

void ServiceListModel::watchRegister(RegisterSignals* reg) {
  // Refreshes may call this each time, so a register already connected is left alone. Null drops
  // both connections.
  if (reg == watchedRegister_ && changeConnection_) return;
  disconnect(changeConnection_);
  disconnect(resetConnection_);
  watchedRegister_ = reg;
  if (reg) {
    changeConnection_ =
        connect(reg, &RegisterSignals::changed, this, &ServiceListModel::scheduleRebuild);
    resetConnection_ =
        connect(reg, &RegisterSignals::reset, this, &ServiceListModel::scheduleRebuild);
  }
}

void ServiceListModel::deleteDetached(QCoro::Task<void> write) {
  ornavel::runWrite(std::move(write), ornavel::WriteOperation::remove, messages_);
}

std::optional<QString> ServiceListModel::readEquipementNom(const QString& id) const {
  // The equipment register is keyed by the equipment's id: one lookup, no scan.
  const auto* equipements = openRegister(&VessaService::equipementRegister);
  // A closed register and an unknown id both read as no name.
  if (!equipements) return std::nullopt;
  const auto equipement = equipements->get(id);
  return equipement ? std::optional<QString>(equipement->nom) : std::nullopt;
}

std::optional<QString> ServiceListModel::equipementNom(const QString& id) const {
  auto it = equipementNames_.constFind(id);
  // A missing name is cached too, so equipment added later under that id is seen as moved.
  if (it == equipementNames_.cend()) it = equipementNames_.insert(id, readEquipementNom(id));
  return *it;
}

QSet<QString> ServiceListModel::takeMovedEquipementNames() {
  QSet<QString> moved;
  for (auto it = equipementNames_.begin(); it != equipementNames_.end();) {
    // Cached "Pompe A", now stored as "Pompe B": the id is returned and its entry dropped. A
    // second call no longer reports it, so the caller must act on this result.
    if (readEquipementNom(it.key()) != it.value()) {
      moved.insert(it.key());
      it = equipementNames_.erase(it);
    } else {
      ++it;
    }
  }
  return moved;
}
