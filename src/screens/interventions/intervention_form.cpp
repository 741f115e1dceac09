/*
 * Keeps an intervention as editable fields and turns them back into a record. loadRecord() fills
 * the fields from the register, the setters and date pickers change them, checkFields() sets the
 * messages, and startSave() reads the texts once more to build what is written. Cost and duration
 * stay as typed text until then, so a wrong entry remains in its field. Choices must be loaded
 * before the record, which may add its own equipment to them.
 */
#include "intervention_form.h"

#include <QLocale>
#include <QUuid>

#include <limits>

#include "clock.h"
#include "french_amount.h"
#include "french_format.h"
#include "iso_day.h"

namespace {

// In seconds, as addSecs() takes it.
constexpr qint64 kOneDay = 86400;

const QString kRequired = QStringLiteral("Requis");

}  // namespace

// dateFin_ is computed from dateDebut_, which works because the class declares dateDebut_ first:
// members are initialised in declaration order, not in the order written here. The clock is read
// once, so the two dates are exactly 24 hours apart.
InterventionForm::InterventionForm(QObject* parent)
    : RecordForm(QDate(2000, 1, 1), QDate(2101, 1, 1), parent),
      type_(typeChoices().first()),
      dateDebut_(Clock::now()),
      dateFin_(dateDebut_.addSecs(kOneDay)) {}

InterventionForm::~InterventionForm() = default;

void InterventionForm::setInterventionId(const QString& id) {
  // The id decides between adding and modifying, so changing it midway would aim the fields at
  // another record. A refused id leaves the form as it was, without a signal.
  if (id == interventionId_ || keyIsFixed(id)) return;
  interventionId_ = id;
  emit interventionIdChanged();
  recordKeyChanged();
}

QString InterventionForm::title() const {
  return editMode() ? QStringLiteral("Modifier l'intervention")
                    : QStringLiteral("Ajouter une intervention");
}

bool InterventionForm::registersOpen(const VessaService& service) const {
  return service.equipementRegister().isOpen() && service.interventionRegister().isOpen();
}

void InterventionForm::loadChoices() {
  choices_.read(service()->equipementRegister());
  emit choicesChanged();
  emit equipementIdChanged();  // its index among the choices
}

// All fields are set before the first signal goes out, so a handler of one signal already sees the
// others loaded. When the record is not found, the fields are left untouched.
bool InterventionForm::loadRecord() {
  const auto intervention = service()->interventionRegister().get(interventionId_);
  if (!intervention) return false;
  equipementId_ = intervention->equipementId;
  type_ = intervention->type;
  dateDebut_ = intervention->dateDebut;
  dateFin_ = intervention->dateFin;
  coutText_ = coutFieldText(intervention->cout);
  dureeText_ = QString::number(intervention->duree);
  urgente_ = intervention->urgente;
  // The equipment may no longer be among the choices. It is added so that the selection keeps an
  // index, and the choices are signalled before the id so that the index is read against the
  // completed list.
  if (choices_.addMissing(equipementId_)) emit choicesChanged();
  emit equipementIdChanged();
  emit typeChanged();
  emit dateDebutChanged();
  emit dateFinChanged();
  emit coutTextChanged();
  emit dureeTextChanged();
  emit urgenteChanged();
  return true;
}

void InterventionForm::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
}

QStringList InterventionForm::typeChoices() {
  return {QStringLiteral("Préventive"), QStringLiteral("Corrective")};
}

void InterventionForm::setType(const QString& type) {
  if (type == type_) return;
  type_ = type;
  emit typeChanged();
}

QString InterventionForm::dateDebutIso() const { return iso_day::text(dateDebut_); }
QString InterventionForm::dateDebutText() const { return french_format::shortDate(dateDebut_); }
QString InterventionForm::dateFinIso() const { return iso_day::text(dateFin_); }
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
  const auto picked = iso_day::midnight(isoDay);
  // An unreadable day leaves the date alone. Picking the day already shown can still change it: a
  // new form starts with the current time, so 14:30 becomes midnight of that day.
  if (!picked || *picked == dateDebut_) return;
  dateDebut_ = *picked;
  emit dateDebutChanged();
}

void InterventionForm::pickDateFin(const QString& isoDay) {
  const auto picked = iso_day::midnight(isoDay);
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
  // dureeMessage() reads with these same limits, and the two must stay equal: a text it accepted
  // but this refused would leave startSave() with an empty result to dereference.
  const auto reading =
      french_amount::read(text, {.maxDecimals = 0, .maxWhole = std::numeric_limits<int>::max()});
  if (!reading.ok()) return std::nullopt;
  return reading.whole;
}

// The 'f' format never writes an exponent: 1500000 gives "1500000" and 0.1 gives "0,1".
QString InterventionForm::coutFieldText(double cout) {
  // Every stored digit, so that saving untouched changes nothing: the
  // shortest text that reads back as the same double, with a decimal comma.
  return QString::number(cout, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
}

QString InterventionForm::coutMessage(const QString& text) {
  const auto reading = french_amount::read(text);
  // A problem without a case of its own gets the general message, so a kind of problem added later
  // is still refused by checkFields().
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

// The three messages are worked out before any is tested, so one submit shows all the errors and
// clears those that were corrected. With no equipment and a cost of "abc", both messages appear
// together. Type and dates are not checked.
bool InterventionForm::checkFields() {
  equipementError_ = equipementId_.isEmpty()
                         ? QStringLiteral("Veuillez sélectionner un équipement.")
                         : QString();
  coutError_ = coutMessage(coutText_);
  dureeError_ = dureeMessage(dureeText_);
  emit errorsChanged();
  return equipementError_.isEmpty() && coutError_.isEmpty() && dureeError_.isEmpty();
}

// Only an edit can lose its record: a new intervention has no stored one to look for.
bool InterventionForm::recordGone() const {
  return editMode() && !service()->interventionRegister().get(interventionId_);
}

std::shared_ptr<const void> InterventionForm::storedRecord() const { return service()->interventionRegister().get(interventionId_); }

// Requires that checkFields() has just returned true: the cost and duration are dereferenced
// without a test, which is undefined for a text that does not read.
void InterventionForm::startSave() {
  // An edit keeps its key, so the write replaces the stored record; an addition gets a random key
  // at each call.
  const QString id =
      editMode() ? interventionId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A new object is built instead of altering the one in the register, because the list model
  // takes an identical pointer to mean an unchanged record.
  auto intervention = std::make_shared<Intervention>(id, equipementId_, dateDebut_, dateFin_, type_,
                                                     *readCout(coutText_), *readDuree(dureeText_),
                                                     urgente_);
  formSave()->start(service()->addOrUpdateIntervention(std::move(intervention)), messages(),
                    editMode() ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add);
}
