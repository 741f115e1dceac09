#include "equipement_form.h"

#include <QDebug>
#include <QUuid>

#include "clock.h"
#include "french_format.h"

EquipementForm::EquipementForm(QObject* parent) : QObject(parent), date_(Clock::now()) {}

EquipementForm::~EquipementForm() = default;

void EquipementForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void EquipementForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  loadRecord();
}

void EquipementForm::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  if (loaded_) {
    qWarning() << "EquipementForm: the record to edit is chosen once; ignoring" << id;
    return;
  }
  equipementId_ = id;
  emit equipementIdChanged();
  loadRecord();
}

void EquipementForm::classBegin() { constructing_ = true; }

void EquipementForm::componentComplete() {
  constructing_ = false;
  loadRecord();
}

void EquipementForm::loadRecord() {
  // From QML, wait until every initial property is set, whatever their order.
  if (loaded_ || constructing_ || !service_ || equipementId_.isEmpty()) return;
  const auto& equipements = service_->equipementRegister();
  if (!equipements.isOpen()) return;
  loaded_ = true;
  const auto equipement = service_->getEquipementById(equipementId_);
  loadedRecord_ = equipement;
  if (!equipement) {
    setNotFound();
    return;
  }
  setNom(equipement->nom);
  setType(equipement->type);
  setPeriodicite(QString::number(service_->periodiciteMois(equipementId_)));
  date_ = equipement->dateMiseEnService;
  emit dateChanged();
}

void EquipementForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

QString EquipementForm::title() const {
  return editMode() ? QStringLiteral("Modifier l'équipement")
                    : QStringLiteral("Ajouter un équipement");
}

void EquipementForm::setNom(const QString& nom) {
  if (nom == nom_) return;
  nom_ = nom;
  emit nomChanged();
}

void EquipementForm::setType(const QString& type) {
  if (type == type_) return;
  type_ = type;
  emit typeChanged();
}

void EquipementForm::setPeriodicite(const QString& months) {
  if (months == periodicite_) return;
  periodicite_ = months;
  emit periodiciteChanged();
}

namespace {

// The months typed, or 0 when they are not a whole number from 1 to 120.
int monthsOf(const QString& typed) {
  bool ok = false;
  const int months = typed.trimmed().toInt(&ok);
  return ok && months >= PlanMaintenance::kMinPeriodiciteMois &&
                 months <= PlanMaintenance::kMaxPeriodiciteMois
             ? months
             : 0;
}

}  // namespace

QString EquipementForm::dateIso() const {
  return date_.toLocalTime().date().toString(Qt::ISODate);
}

QString EquipementForm::dateText() const { return french_format::shortDate(date_); }

void EquipementForm::pickDate(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) return;
  const QDateTime picked = day.startOfDay(Qt::LocalTime);
  if (picked == date_) return;
  date_ = picked;
  emit dateChanged();
}

bool EquipementForm::submit() {
  if (saving()) return false;
  nomError_ = nom_.trimmed().isEmpty() ? QStringLiteral("Veuillez entrer un nom.") : QString();
  typeError_ =
      type_.trimmed().isEmpty() ? QStringLiteral("Veuillez entrer un type.") : QString();
  const int months = monthsOf(periodicite_);
  periodiciteError_ =
      months ? QString() : QStringLiteral("Veuillez entrer un nombre de mois entre 1 et 120.");
  emit errorsChanged();
  if (!nomError_.isEmpty() || !typeError_.isEmpty() || !periodiciteError_.isEmpty()) return false;
  if (!service_) {
    qWarning() << "EquipementForm: no data service to save to";
    return false;
  }
  // Gone since the form opened: saving would bring it back under its id.
  if (editMode() && !service_->getEquipementById(equipementId_)) {
    setNotFound();
    return false;
  }
  // Changed by another workstation since the form read it.
  if (editMode() && service_->sharedStorage() &&
      service_->getEquipementById(equipementId_) != loadedRecord_) {
    save_->refuseChangedElsewhere(messages_);
    return false;
  }

  const QString id =
      editMode() ? equipementId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto equipement = std::make_shared<Equipement>(id, nom_, type_, date_);
  // saved() comes once the write is done; refused, the form stays as typed.
  save_->start(service_->addOrUpdateEquipement(std::move(equipement), months), messages_,
                editMode() ? QStringLiteral("La modification n'a pas été enregistrée.")
                           : QStringLiteral("L'ajout n'a pas été enregistré."));
  return true;
}

void EquipementForm::reloadStored() {
  loaded_ = false;
  loadRecord();
}
