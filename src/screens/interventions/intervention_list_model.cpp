#include "intervention_list_model.h"

#include <QHash>

#include <algorithm>

#include "detached_write.h"
#include "french_format.h"
#include "vessa/box.h"

InterventionListModel::InterventionListModel(QObject* parent) : RecordListModel(parent) {}

InterventionListModel::~InterventionListModel() = default;

void InterventionListModel::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_) {
    serviceConnection_ = connect(service_, &VessaService::changed, this,
                                 &InterventionListModel::scheduleRebuild);
  }
  emit serviceChanged();
  rebuild();
}

void InterventionListModel::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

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
      return i.type + QStringLiteral(" sur ") +
             row.equipementNom.value_or(QStringLiteral("Équipement supprimé"));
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

void InterventionListModel::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, &InterventionListModel::rebuild, Qt::QueuedConnection);
}

void InterventionListModel::watchInterventionBox() {
  vessa::BoxBase* box = nullptr;
  if (service_ && service_->interventionsBox() && service_->interventionsBox()->isOpen())
    box = service_->interventionsBox().get();
  // One connection per box, not one subscription per rebuild.
  if (box == watchedBox_ && boxConnection_) return;
  disconnect(boxConnection_);
  watchedBox_ = box;
  if (box)
    boxConnection_ = connect(box->listenable(), &vessa::BoxListenable::changed, this,
                             &InterventionListModel::scheduleRebuild);
}

void InterventionListModel::rebuild() {
  rebuildPending_ = false;
  watchInterventionBox();
  const bool countMoved = replaceRows(
      rows_, readRows(), [](const Row& r) { return r.intervention->id; }, &sameContent);
  if (countMoved) emit countChanged();
}

void InterventionListModel::deleteIntervention(const QString& id) {
  if (!service_) return;
  ornavel::runDetached(service_->deleteIntervention(id), messages_,
                       QStringLiteral("La suppression n'a pas été enregistrée."));
}

std::vector<InterventionListModel::Row> InterventionListModel::readRows() const {
  std::vector<Row> rows;
  // Before the service has opened its boxes, and after it closed them, the
  // list reads as empty.
  if (!service_ || !service_->interventionsBox() || !service_->interventionsBox()->isOpen())
    return rows;

  // One pass over the equipment, not one lookup per intervention.
  QHash<QString, QString> names;
  if (const auto& equipements = service_->equipementsBox(); equipements && equipements->isOpen()) {
    const auto values = equipements->values();
    names.reserve(qsizetype(values.size()));
    for (const auto& e : values)
      if (e) names.insert(e->id, e->nom);
  }

  const auto values = service_->interventionsBox()->values();
  rows.reserve(values.size());
  for (const auto& intervention : values) {
    if (!intervention) continue;
    Row row{intervention, std::nullopt};
    if (const auto it = names.constFind(intervention->equipementId); it != names.cend())
      row.equipementNom = *it;
    rows.push_back(std::move(row));
  }
  // Stable over the key order the box gives. Local times compare as they
  // are, without a conversion to UTC that would cost more than the sort.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.intervention->dateDebut > b.intervention->dateDebut;
  });
  return rows;
}

bool InterventionListModel::sameContent(const Row& a, const Row& b) {
  if (a.equipementNom != b.equipementNom) return false;
  // An untouched record is the very same object in the box.
  if (a.intervention == b.intervention) return true;
  const Intervention& x = *a.intervention;
  const Intervention& y = *b.intervention;
  return x.type == y.type && x.dateDebut == y.dateDebut && x.dateFin == y.dateFin &&
         x.cout == y.cout && x.urgente == y.urgente;
}
