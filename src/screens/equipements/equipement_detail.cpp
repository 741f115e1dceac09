/*
 * Gathers what the detail screen shows about one record and starts its deletion. Setting the
 * service or the id, or a notification from the service, leads to refresh(), which reads the
 * record, its schedule and both histories, then emits one signal for all of them. The text getters
 * only format what refresh() stored. A deletion takes two steps: noteDeletionAsked() when the
 * confirmation opens, then deleteEquipement(), which compares the record noted with the current
 * one.
 */
#include "equipement_detail.h"

#include "record_register.h"
#include "user_message.h"

#include <QDebug>

#include "write_job.h"
#include "french_format.h"
#include "maintenance_schedule.h"
#include "maintenance_view.h"

// Members are initialised in their declaration order, which puts both histories before
// historyRows_; the rows are built on those two pointers, so that order must stay.
EquipementDetail::EquipementDetail(QObject* parent)
    : QObject(parent),
      interventions_(new InterventionHistoryModel(this)),
      pannes_(new PanneHistoryModel(this)),
      historyRows_(new EquipementHistoryRows(interventions_, pannes_, this)) {}

EquipementDetail::~EquipementDetail() = default;

void EquipementDetail::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void EquipementDetail::setService(VessaService* service) {
  if (service == service_) return;
  // Without this, the former service would go on triggering refreshes here. On the first call the
  // connection is still empty and nothing is disconnected.
  disconnect(serviceConnection_);
  service_ = service;
  if (service_)
    serviceConnection_ =
        connect(service_, &VessaService::changed, this, &EquipementDetail::refresh);
  emit serviceChanged();
  refresh();
}

void EquipementDetail::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
  refresh();
}

QString EquipementDetail::nom() const { return equipement_ ? equipement_->nom : QString(); }

QString EquipementDetail::type() const { return equipement_ ? equipement_->type : QString(); }

QString EquipementDetail::statusText() const {
  return equipement_ ? maintenance_view::statusText(status_) : QString();
}

QString EquipementDetail::nextMaintenanceText() const {
  return equipement_ ? french_format::longDate(next_) : QString();
}

QString EquipementDetail::commissioningText() const {
  return equipement_ ? french_format::longDate(equipement_->dateMiseEnService) : QString();
}

QString EquipementDetail::lastPreventiveText() const {
  if (!equipement_) return {};
  // A known record with no preventive maintenance ended reads "Aucune", whereas an unknown record
  // gives an empty text above.
  return lastPreventive_ ? french_format::longDate(*lastPreventive_) : QStringLiteral("Aucune");
}

QString EquipementDetail::periodiciteText() const {
  return equipement_ ? QStringLiteral("%1 mois").arg(periodiciteMois_) : QString();
}

QString EquipementDetail::deleteMessage() const {
  return QStringLiteral("Êtes-vous certain de vouloir supprimer l'équipement \"") + nom() +
         QStringLiteral(
             "\" et tout son historique (pannes et interventions) ?\n\nCette action est "
             "irréversible.");
}

void EquipementDetail::refresh() {
  // Registers closed for a restore read as empty: nothing is shown.
  equipement_ = service_ && !equipementId_.isEmpty() ? service_->getEquipementById(equipementId_)
                                                     : nullptr;
  if (equipement_) {
    const auto entry = MaintenanceSchedule(*service_).of(*equipement_);
    status_ = entry.status;
    next_ = entry.day;
    lastPreventive_ = service_->lastPreventiveEnd(equipementId_);
    periodiciteMois_ = service_->periodiciteMois(equipementId_);
  } else {
    // status() returns status_ without checking that a record was found, so the figures of the
    // previous record must not stay behind.
    status_ = MaintenanceStatus::aJour;
    next_ = {};
    lastPreventive_.reset();
    periodiciteMois_ = 0;
  }

  // Histories of a record that is gone are not shown, even if some remain.
  interventions_->setRecords(equipement_
                                 ? service_->getInterventionsForEquipement(equipementId_)
                                 : std::vector<std::shared_ptr<Intervention>>{});
  pannes_->setRecords(equipement_ ? service_->getPannesForEquipement(equipementId_)
                                  : std::vector<std::shared_ptr<Panne>>{});
  // Emitted last, once the figures and both histories agree with each other, since a binding may
  // read them during the signal.
  emit detailChanged();
}

QString EquipementDetail::partialDeletionText(bool interventionsDeleted, bool pannesDeleted) {
  if (interventionsDeleted && pannesDeleted)
    return QStringLiteral("Les interventions et les pannes ont été supprimées, mais pas l'équipement.");
  if (interventionsDeleted)
    return QStringLiteral("Les interventions ont été supprimées, mais pas les pannes ni l'équipement.");
  if (pannesDeleted)
    return QStringLiteral("Les pannes ont été supprimées, mais pas l'équipement.");
  // Neither history went, so the general text for a removal not done is enough.
  return ornavel::notDoneText(ornavel::WriteOperation::remove);
}

void EquipementDetail::noteDeletionAsked() {
  // Keeps the pointer rather than a copy, because deleteEquipement() compares identity. Holding it
  // also keeps the old object alive, so a replacement can't turn up at the same address and pass
  // for it.
  askedFor_ = service_ ? service_->getEquipementById(equipementId_) : nullptr;
}

bool EquipementDetail::deleteEquipement() {
  if (!service_ || equipementId_.isEmpty()) return false;
  // In team mode another workstation may have changed it while the dialog
  // was open: the user decides again on what it is now.
  const auto current = service_->getEquipementById(equipementId_);
  // The check applies only to shared storage, with a record noted and one still present. A
  // different pointer means the record was replaced since the confirmation opened.
  if (service_->sharedStorage() && askedFor_ && current && current != askedFor_) {
    // The newer record becomes the one to compare with, so a second confirmation goes through
    // unless the record is replaced again.
    askedFor_ = current;
    if (messages_)
      messages_->show(ornavel::userMessage(std::make_exception_ptr(RecordChangedElsewhereError())));
    return false;
  }
  // The boxes are written one after the other; when a later one fails, the
  // message says what the earlier ones already deleted.
  const bool hadInterventions = !service_->getInterventionsForEquipement(equipementId_).empty();
  const bool hadPannes = !service_->getPannesForEquipement(equipementId_).empty();
  // Captures no `this`: the write isn't waited for, and the screen may be closed before this runs.
  // The service is held by a QPointer for the same reason.
  auto whatWasDone = [service = QPointer<VessaService>(service_), id = equipementId_,
                      hadInterventions, hadPannes] {
    if (!service) return QString();
    // A history counts as deleted when it had entries and now has none. With 2 interventions gone
    // and 1 breakdown left, the arguments are true and false, and the text says only the
    // interventions were deleted.
    return partialDeletionText(
        hadInterventions && service->getInterventionsForEquipement(id).empty(),
        hadPannes && service->getPannesForEquipement(id).empty());
  };
  ornavel::runWrite(service_->deleteEquipement(equipementId_),
                    {.operation = ornavel::WriteOperation::remove, .doneAfterAll = whatWasDone},
                    messages_);
  // True means that the deletion was started, not that it succeeded.
  return true;
}
