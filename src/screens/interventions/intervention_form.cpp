#include "intervention_form.h"

#include <QDebug>
#include <QLocale>
#include <QUuid>
#include <QVariantMap>

#include <limits>

#include "clock.h"
#include "french_amount.h"
#include "french_format.h"

namespace {

constexpr qint64 kOneDay = 86400;

const QString kRequired = QStringLiteral("Requis");

QString isoDay(const QDateTime& instant) {
  return french_format::localDay(instant).toString(Qt::ISODate);
}

std::optional<QDateTime> midnightOf(const QString& isoDay) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
  if (!day.isValid()) return std::nullopt;
  return day.startOfDay(Qt::LocalTime);
}

}  // namespace

InterventionForm::InterventionForm(QObject* parent)
    : QObject(parent),
      type_(typeChoices().first()),
      dateDebut_(Clock::now()),
      dateFin_(dateDebut_.addSecs(kOneDay)) {}

InterventionForm::~InterventionForm() = default;

void InterventionForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  load();
}

void InterventionForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void InterventionForm::setInterventionId(const QString& id) {
  if (id == interventionId_) return;
  if (recordLoaded_) {
    qWarning() << "InterventionForm: the intervention to edit is chosen once; ignoring" << id;
    return;
  }
  interventionId_ = id;
  emit interventionIdChanged();
  load();
}

QString InterventionForm::title() const {
  return editMode() ? QStringLiteral("Modifier l'intervention")
                    : QStringLiteral("Ajouter une intervention");
}

void InterventionForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

void InterventionForm::classBegin() { constructing_ = true; }

void InterventionForm::componentComplete() {
  constructing_ = false;
  load();
}

void InterventionForm::load() {
  // From QML, wait until every initial property is set.
  if (constructing_ || !service_) return;
  const auto& equipements = service_->equipementRegister();
  if (!equipements.isOpen()) return;
  if (!choicesLoaded_) {
    // Equipment added while the form is open is not offered: the choices
    // are those of this moment.
    choicesLoaded_ = true;
    for (const auto& e : equipements.all()) {
      if (!e) continue;
      choices_.append(QVariantMap{{QStringLiteral("id"), e->id},
                                  {QStringLiteral("nom"), e->nom},
                                  {QStringLiteral("type"), e->type}});
    }
    if (!editMode()) {
      emit choicesChanged();
      emit equipementIdChanged();  // its index among the choices
    }
  }
  if (editMode() && !recordLoaded_) loadRecord();
}

void InterventionForm::loadRecord() {
  recordLoaded_ = true;
  const auto intervention = service_->interventionRegister().get(interventionId_);
  loadedRecord_ = intervention;
  if (!intervention) {
    setNotFound();
    emit choicesChanged();
    return;
  }
  equipementId_ = intervention->equipementId;
  type_ = intervention->type;
  dateDebut_ = intervention->dateDebut;
  dateFin_ = intervention->dateFin;
  coutText_ = coutFieldText(intervention->cout);
  dureeText_ = QString::number(intervention->duree);
  urgente_ = intervention->urgente;
  addMissingChoice();
  emit choicesChanged();
  emit equipementIdChanged();
  emit typeChanged();
  emit dateDebutChanged();
  emit dateFinChanged();
  emit coutTextChanged();
  emit dureeTextChanged();
  emit urgenteChanged();
}

void InterventionForm::addMissingChoice() {
  // The intervention's equipment is gone: an entry stands for its id, so
  // that saving without choosing another keeps it.
  if (equipementId_.isEmpty() || equipementIndex() >= 0) return;
  choices_.append(QVariantMap{{QStringLiteral("id"), equipementId_},
                              {QStringLiteral("nom"), QStringLiteral("Équipement supprimé")}});
}

void InterventionForm::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
}

int InterventionForm::equipementIndex() const {
  if (equipementId_.isEmpty()) return -1;
  for (qsizetype i = 0; i < choices_.size(); ++i)
    if (choices_[i].toMap().value(QStringLiteral("id")).toString() == equipementId_) return int(i);
  return -1;
}

QStringList InterventionForm::typeChoices() {
  return {QStringLiteral("Préventive"), QStringLiteral("Corrective")};
}

void InterventionForm::setType(const QString& type) {
  if (type == type_) return;
  type_ = type;
  emit typeChanged();
}

QString InterventionForm::dateDebutIso() const { return isoDay(dateDebut_); }
QString InterventionForm::dateDebutText() const { return french_format::shortDate(dateDebut_); }
QString InterventionForm::dateFinIso() const { return isoDay(dateFin_); }
QString InterventionForm::dateFinText() const { return french_format::shortDate(dateFin_); }

void InterventionForm::setCoutText(const QString& text) {
  if (text == coutText_) return;
  coutText_ = text;
  emit coutTextChanged();
}

void InterventionForm::setDureeText(const QString& text) {
  if (text == dureeText_) return;
  dureeText_ = text;
  emit dureeTextChanged();
}

void InterventionForm::setUrgente(bool urgente) {
  if (urgente == urgente_) return;
  urgente_ = urgente;
  emit urgenteChanged();
}

void InterventionForm::pickDateDebut(const QString& isoDay) {
  const auto picked = midnightOf(isoDay);
  if (!picked || *picked == dateDebut_) return;
  dateDebut_ = *picked;
  emit dateDebutChanged();
}

void InterventionForm::pickDateFin(const QString& isoDay) {
  const auto picked = midnightOf(isoDay);
  if (!picked || *picked == dateFin_) return;
  dateFin_ = *picked;
  emit dateFinChanged();
}

std::optional<double> InterventionForm::readCout(const QString& text) {
  const auto reading = french_amount::read(text);
  if (!reading.ok()) return std::nullopt;
  return reading.value;
}

std::optional<int64_t> InterventionForm::readDuree(const QString& text) {
  const auto reading =
      french_amount::read(text, {.maxDecimals = 0, .maxWhole = std::numeric_limits<int>::max()});
  if (!reading.ok()) return std::nullopt;
  return reading.whole;
}

QString InterventionForm::coutFieldText(double cout) {
  // Every stored digit, so that saving untouched changes nothing: the
  // shortest text that reads back as the same double, with a decimal comma.
  return QString::number(cout, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
}

QString InterventionForm::coutMessage(const QString& text) {
  const auto reading = french_amount::read(text);
  switch (reading.problem) {
    case french_amount::Problem::None: return QString();
    case french_amount::Problem::Empty: return kRequired;
    case french_amount::Problem::Ambiguous: return reading.ambiguity;
    case french_amount::Problem::Negative:
      return QStringLiteral("Le montant ne peut pas être négatif.");
    default: return QStringLiteral("Veuillez entrer un montant valide");
  }
}

QString InterventionForm::dureeMessage(const QString& text) {
  const auto reading =
      french_amount::read(text, {.maxDecimals = 0, .maxWhole = std::numeric_limits<int>::max()});
  switch (reading.problem) {
    case french_amount::Problem::None: return QString();
    case french_amount::Problem::Empty: return kRequired;
    case french_amount::Problem::Negative:
      return QStringLiteral("La durée ne peut pas être négative.");
    default: return QStringLiteral("Veuillez entrer un nombre d'heures entier");
  }
}

bool InterventionForm::submit() {
  if (saving()) return false;
  equipementError_ = equipementId_.isEmpty()
                         ? QStringLiteral("Veuillez sélectionner un équipement.")
                         : QString();
  const auto cout = readCout(coutText_);
  coutError_ = coutMessage(coutText_);
  const auto duree = readDuree(dureeText_);
  dureeError_ = dureeMessage(dureeText_);
  emit errorsChanged();
  if (!equipementError_.isEmpty() || !coutError_.isEmpty() || !dureeError_.isEmpty())
    return false;
  if (!service_) {
    qWarning() << "InterventionForm: no data service to save to";
    return false;
  }

  // Gone since the form opened: saving would bring it back under its id.
  if (editMode() && !service_->interventionRegister().get(interventionId_)) {
    setNotFound();
    return false;
  }
  // Changed by another workstation since the form read it.
  if (editMode() && service_->sharedStorage() &&
      service_->interventionRegister().get(interventionId_) != loadedRecord_) {
    save_->refuseChangedElsewhere(messages_);
    return false;
  }

  const QString id =
      editMode() ? interventionId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto intervention = std::make_shared<Intervention>(id, equipementId_, dateDebut_, dateFin_,
                                                     type_, *cout, *duree, urgente_);
  // saved() comes once the write is done; refused, the form stays as typed.
  save_->start(service_->addOrUpdateIntervention(std::move(intervention)), messages_,
                editMode() ? QStringLiteral("La modification n'a pas été enregistrée.")
                           : QStringLiteral("L'ajout n'a pas été enregistré."));
  return true;
}

void InterventionForm::reloadStored() { loadRecord(); }
