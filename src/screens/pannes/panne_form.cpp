#include "panne_form.h"

#include <QDebug>
#include <QUuid>
#include <QVariantMap>

#include "clock.h"
#include "french_format.h"

namespace {

QString isoDay(const QDateTime& instant) {
  return instant.toLocalTime().date().toString(Qt::ISODate);
}

std::optional<QDateTime> midnightOf(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) return std::nullopt;
  return day.startOfDay(Qt::LocalTime);
}

}  // namespace

PanneForm::PanneForm(QObject* parent) : QObject(parent), datePanne_(Clock::now()) {}

PanneForm::~PanneForm() = default;

void PanneForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  load();
}

void PanneForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void PanneForm::setPanneId(const QString& id) {
  if (id == panneId_) return;
  if (recordLoaded_) {
    qWarning() << "PanneForm: the breakdown to edit is chosen once; ignoring" << id;
    return;
  }
  panneId_ = id;
  emit panneIdChanged();
  load();
}

void PanneForm::classBegin() { constructing_ = true; }

void PanneForm::componentComplete() {
  constructing_ = false;
  load();
}

void PanneForm::load() {
  // From QML, wait until every initial property is set, whatever their order.
  if (constructing_ || !service_) return;
  const auto& equipements = service_->equipementRegister();
  if (!equipements.isOpen()) return;

  // Equipment added while the form is open is not offered: the choices are
  // those of this moment.
  bool choicesChanging = false;
  if (!choicesLoaded_) {
    choicesLoaded_ = true;
    choicesChanging = true;
    for (const auto& e : equipements.all()) {
      if (!e) continue;
      choices_.append(QVariantMap{{QStringLiteral("id"), e->id},
                                  {QStringLiteral("nom"), e->nom},
                                  {QStringLiteral("type"), e->type}});
    }
  }

  if (editMode() && !recordLoaded_) {
    recordLoaded_ = true;
    const auto panne = service_->panneRegister().get(panneId_);
    loadedRecord_ = panne;
    if (!panne) setNotFound();
    if (panne) {
      equipementId_ = panne->equipementId;
      cause_ = panne->cause;
      datePanne_ = panne->datePanne;
      dateReparation_ = panne->dateReparation;
      const auto before = choices_.size();
      addMissingChoice();
      choicesChanging = choicesChanging || choices_.size() != before;
      if (choicesChanging) emit choicesChanged();
      choicesChanging = false;
      emit equipementIdChanged();
      emit causeChanged();
      emit datePanneChanged();
      emit dateReparationChanged();
    }
  }
  if (choicesChanging) emit choicesChanged();
}

bool PanneForm::stillStored() const {
  return service_ && service_->panneRegister().get(panneId_) != nullptr;
}

void PanneForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

void PanneForm::addMissingChoice() {
  // The breakdown's equipment is gone: an entry stands for its id, so that
  // saving without choosing another keeps it.
  if (equipementId_.isEmpty() || equipementIndex() >= 0) return;
  choices_.append(QVariantMap{{QStringLiteral("id"), equipementId_},
                              {QStringLiteral("nom"), QStringLiteral("Équipement supprimé")}});
}

QString PanneForm::title() const {
  return editMode() ? QStringLiteral("Modifier la panne") : QStringLiteral("Signaler une panne");
}

void PanneForm::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
}

int PanneForm::equipementIndex() const {
  if (equipementId_.isEmpty()) return -1;
  for (qsizetype i = 0; i < choices_.size(); ++i)
    if (choices_[i].toMap().value(QStringLiteral("id")).toString() == equipementId_) return int(i);
  return -1;
}

void PanneForm::setCause(const QString& cause) {
  if (cause == cause_) return;
  cause_ = cause;
  emit causeChanged();
}

QString PanneForm::datePanneIso() const { return isoDay(datePanne_); }

QString PanneForm::datePanneText() const { return french_format::shortDate(datePanne_); }

QString PanneForm::dateReparationIso() const {
  return dateReparation_ ? isoDay(*dateReparation_) : QString();
}

QString PanneForm::dateReparationText() const {
  return dateReparation_ ? french_format::shortDate(*dateReparation_) : QString();
}

void PanneForm::pickDatePanne(const QString& isoDay) {
  const auto picked = midnightOf(isoDay);
  if (!picked || *picked == datePanne_) return;
  datePanne_ = *picked;
  emit datePanneChanged();
}

void PanneForm::pickDateReparation(const QString& isoDay) {
  const auto picked = midnightOf(isoDay);
  if (!picked || picked == dateReparation_) return;
  dateReparation_ = picked;
  emit dateReparationChanged();
}

void PanneForm::clearDateReparation() {
  if (!dateReparation_) return;
  dateReparation_.reset();
  emit dateReparationChanged();
}

bool PanneForm::submit() {
  if (saving()) return false;
  equipementError_ = equipementId_.isEmpty()
                         ? QStringLiteral("Veuillez sélectionner un équipement.")
                         : QString();
  causeError_ =
      cause_.trimmed().isEmpty() ? QStringLiteral("Veuillez décrire la cause.") : QString();
  dateReparationError_ = dateReparation_ && *dateReparation_ < datePanne_
                             ? QStringLiteral("La date de réparation doit suivre la date de panne.")
                             : QString();
  emit errorsChanged();
  if (!equipementError_.isEmpty() || !causeError_.isEmpty() || !dateReparationError_.isEmpty())
    return false;
  if (!service_) {
    qWarning() << "PanneForm: no data service to save to";
    return false;
  }
  // Gone since the form opened: saving would bring it back under its id.
  if (editMode() && !stillStored()) {
    setNotFound();
    return false;
  }
  // Changed by another workstation since the form read it.
  if (editMode() && service_->sharedStorage() &&
      service_->panneRegister().get(panneId_) != loadedRecord_) {
    save_->refuseChangedElsewhere(messages_);
    return false;
  }

  const QString id = editMode() ? panneId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto panne = std::make_shared<Panne>(id, equipementId_, datePanne_, dateReparation_, cause_);
  // saved() comes once the write is done; refused, the form stays as typed.
  save_->start(service_->addOrUpdatePanne(std::move(panne)), messages_,
                editMode() ? QStringLiteral("La modification n'a pas été enregistrée.")
                           : QStringLiteral("L'ajout n'a pas été enregistré."));
  return true;
}

void PanneForm::reloadStored() {
  recordLoaded_ = false;
  load();
}
