#include "collaborateur_list_model.h"

#include <QHash>

#include "detached_write.h"
#include "vessa/box.h"

CollaborateurListModel::CollaborateurListModel(QObject* parent) : RecordListModel(parent) {}

CollaborateurListModel::~CollaborateurListModel() = default;

void CollaborateurListModel::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_) {
    serviceConnection_ = connect(service_, &VessaService::changed, this,
                                 &CollaborateurListModel::scheduleRebuild);
  }
  emit serviceChanged();
  rebuild();
}

void CollaborateurListModel::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

int CollaborateurListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QString CollaborateurListModel::badgeLetter(const QString& prenom) {
  if (prenom.isEmpty()) return QStringLiteral("?");
  // A character outside the BMP is two code units: half of it draws nothing.
  const qsizetype length =
      prenom.size() > 1 && prenom[0].isHighSurrogate() && prenom[1].isLowSurrogate() ? 2 : 1;
  return prenom.left(length);
}

QVariant CollaborateurListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  switch (role) {
    case CollaborateurKeyRole: return row.key;
    case BadgeTextRole: return badgeLetter(row.prenom);
    case Qt::DisplayRole:
    case TitleRole: return row.prenom + QLatin1Char(' ') + row.nom;
    case SubtitleRole: return roleLabel(row.fonction);
  }
  return {};
}

QHash<int, QByteArray> CollaborateurListModel::roleNames() const {
  return {
      {CollaborateurKeyRole, "collaborateurKey"},
      {BadgeTextRole, "badgeText"},
      {TitleRole, "title"},
      {SubtitleRole, "subtitle"},
  };
}

void CollaborateurListModel::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, &CollaborateurListModel::rebuild, Qt::QueuedConnection);
}

void CollaborateurListModel::watchBox() {
  vessa::BoxBase* box = nullptr;
  if (service_ && service_->collaborateursBox() && service_->collaborateursBox()->isOpen())
    box = service_->collaborateursBox().get();
  // One connection per box, not one subscription per rebuild.
  if (box == watchedBox_ && boxConnection_) return;
  disconnect(boxConnection_);
  watchedBox_ = box;
  if (box)
    boxConnection_ = connect(box->listenable(), &vessa::BoxListenable::changed, this,
                             &CollaborateurListModel::scheduleRebuild);
}

void CollaborateurListModel::rebuild() {
  rebuildPending_ = false;
  watchBox();
  const bool countMoved = replaceRows(
      rows_, readRows(), [](const Row& r) { return r.id; },
      [](const Row& a, const Row& b) {
        return a.prenom == b.prenom && a.nom == b.nom && a.fonction == b.fonction;
      });
  if (countMoved) emit countChanged();
}

void CollaborateurListModel::deleteCollaborateur(qint64 key) {
  if (!service_ || key < 0) return;
  ornavel::runDetached(service_->deleteCollaborateur(key), messages_,
                       QStringLiteral("La suppression n'a pas été enregistrée."));
}

std::vector<CollaborateurListModel::Row> CollaborateurListModel::readRows() const {
  std::vector<Row> rows;
  // Before the service has opened its boxes, and after it closed them, the
  // staff reads as empty.
  if (!service_) return rows;
  const auto& box = service_->collaborateursBox();
  if (!box || !box->isOpen()) return rows;
  const auto values = box->values();
  rows.reserve(values.size());
  for (const auto& c : values) {
    if (!c || !c->key()) continue;
    Row row;
    const vessa::Key key = *c->key();
    if (key.isInt()) {
      row.key = key.asInt();
      row.id = QString::number(row.key);
    } else {
      // Not written by this application; shown, but it cannot be opened.
      row.id = QStringLiteral("s:") + QString::fromStdString(key.asString());
    }
    row.prenom = c->prenom;
    row.nom = c->nom;
    row.fonction = c->fonction;
    rows.push_back(std::move(row));
  }
  return rows;
}
