/*
 * Links a list's query, which holds the chosen id, to the machines of the list's service. follow()
 * tracks the service and followQuery() the query, each dropping its old connections before making
 * new ones. Register changes lead through scheduleRead() to readChoices(), which rebuilds the
 * choices. The current index and name are not stored but worked out from the query's id and the
 * choices when asked for.
 */
#include "equipement_filter.h"

#include <QMetaObject>

namespace {

const QString kId = QStringLiteral("id");

}  // namespace

EquipementFilter::EquipementFilter(QObject* parent) : QObject(parent) {}

void EquipementFilter::setList(ServiceListModel* list) {
  if (list == list_) return;
  // The former list may live on, and its signals would otherwise still reach this object.
  for (const auto& c : std::as_const(listConnections_)) disconnect(c);
  listConnections_.clear();
  list_ = list;
  if (list_) {
    listConnections_ << connect(list_, &ServiceListModel::serviceChanged, this,
                                &EquipementFilter::follow)
                     << connect(list_, &ServiceListModel::queryChanged, this,
                                &EquipementFilter::followQuery);
  }
  follow();
  followQuery();
  emit listChanged();
}

void EquipementFilter::follow() {
  VessaService* service = list_ ? list_->service() : nullptr;
  // A destroyed service leaves service_ null, equal to the new null; choices that remain then show
  // that they still have to be emptied.
  if (service == service_ && (service || choices_.isEmpty())) return;
  for (const auto& c : std::as_const(sourceConnections_)) disconnect(c);
  sourceConnections_.clear();
  service_ = service;
  if (service_) {
    RegisterSignals* machines = &service_->equipementRegister();
    sourceConnections_
        << connect(machines, &RegisterSignals::changed, this, &EquipementFilter::scheduleRead)
        << connect(machines, &RegisterSignals::reset, this, &EquipementFilter::scheduleRead)
        // The register opens at start-up, closes for a restore: then the
        // service notifies.
        << connect(service_, &VessaService::changed, this, [this] {
             if (service_ && service_->equipementRegister().isOpen() != readOpen_) scheduleRead();
           });
  }
  readChoices();
}

void EquipementFilter::followQuery() {
  disconnect(queryConnection_);
  query_ = list_ ? list_->query() : nullptr;
  if (query_) {
    queryConnection_ = connect(query_, &ListQuery::changed, this, [this] {
      // The query also announces changes that leave this filter alone; comparing with the last id
      // keeps those from being passed on.
      if (currentId() == lastId_) return;
      lastId_ = currentId();
      emit currentChanged();
    });
  }
  lastId_ = currentId();
  emit currentChanged();
}

void EquipementFilter::scheduleRead() {
  if (readPending_) return;
  // Ten changes in a row queue a single read, which runs once control is back in the event loop.
  readPending_ = true;
  QMetaObject::invokeMethod(this, &EquipementFilter::readChoices, Qt::QueuedConnection);
}

void EquipementFilter::readChoices() {
  // Lowered before reading, so that a change set off by the signals below can queue a new read.
  readPending_ = false;
  QVariantList next;
  const auto* machines = service_ ? &service_->equipementRegister() : nullptr;
  // Remembered even when the choices turn out the same, as the service's next notification is
  // compared with it.
  readOpen_ = machines && machines->isOpen();
  if (readOpen_) {
    next.reserve(machines->count());
    machines->forEach([&next](const Equipement* e) {
      if (e)
        next.append(QVariantMap{{kId, e->id},
                                {QStringLiteral("nom"), e->nom},
                                {QStringLiteral("type"), e->type}});
      return true;
    });
  }
  if (next == choices_) return;
  choices_ = std::move(next);
  emit choicesChanged();
  // The chosen id is the same, but its position or name may differ after a machine was added,
  // renamed or deleted.
  emit currentChanged();
}

QString EquipementFilter::currentId() const {
  return query_ ? query_->filter(QString::fromLatin1(kFilterName)).toString() : QString();
}

int EquipementFilter::indexOf(const QString& id) const {
  if (id.isEmpty()) return -1;
  for (qsizetype i = 0; i < choices_.size(); ++i)
    if (choices_[i].toMap().value(kId).toString() == id) return int(i);
  return -1;
}

int EquipementFilter::currentIndex() const { return indexOf(currentId()); }

QString EquipementFilter::currentName() const {
  const QString id = currentId();
  if (id.isEmpty()) return {};
  const int index = indexOf(id);
  // An id without a choice is still filtered by, so it gets a name although currentIndex() gives
  // -1.
  return index >= 0 ? choices_[index].toMap().value(QStringLiteral("nom")).toString()
                    : QStringLiteral("Équipement supprimé");
}

void EquipementFilter::choose(int choiceIndex) {
  if (!query_) return;
  const bool chosen = choiceIndex >= 0 && choiceIndex < choices_.size();
  // currentChanged is not emitted here; it follows from the query's own changed signal.
  query_->setFilter(QString::fromLatin1(kFilterName),
                    chosen ? choices_[choiceIndex].toMap().value(kId).toString() : QString());
}
