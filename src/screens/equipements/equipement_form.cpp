/*
 * Holds the fields of the equipment form as typed, checks them, and builds the record that goes to
 * the service. The id decides the mode: empty creates a record, otherwise loadRecord() fills the
 * fields from the stored one. checkFields() sets the messages, and startSave() turns the fields
 * into a new Equipement, passing the period in months beside it.
 */
#include "equipement_form.h"

#include <QUuid>

#include "clock.h"
#include "french_format.h"
#include "iso_day.h"

namespace {

// The months typed, or 0 when they are not a whole number from 1 to 120.
int monthsOf(const QString& typed) {
  bool ok = false;
  // toInt() gives 0 for text that isn't a whole number, and 0 is outside the range, so it can
  // stand for every refusal: " 12 " gives 12, while "", "12.5" and "121" give 0.
  const int months = typed.trimmed().toInt(&ok);
  return ok && months >= PlanMaintenance::kMinPeriodiciteMois &&
                 months <= PlanMaintenance::kMaxPeriodiciteMois
             ? months
             : 0;
}

}  // namespace

EquipementForm::EquipementForm(QObject* parent)
    : RecordForm(QDate(1950, 1, 1), QDate(2101, 1, 1), parent), date_(Clock::now()) {}

EquipementForm::~EquipementForm() = default;

void EquipementForm::setEquipementId(const QString& id) {
  if (id == equipementId_ || keyIsFixed(id)) return;
  equipementId_ = id;
  emit equipementIdChanged();
  // Comes after the id is stored, since editMode() and loadRecord() read it.
  recordKeyChanged();
}

bool EquipementForm::registersOpen(const VessaService& service) const {
  return service.equipementRegister().isOpen();
}

bool EquipementForm::loadRecord() {
  const auto equipement = service()->getEquipementById(equipementId_);
  if (!equipement) return false;
  setNom(equipement->nom);
  setType(equipement->type);
  setPeriodicite(QString::number(service()->periodiciteMois(equipementId_)));
  // Assigned directly, not through pickDate(), which would replace the stored time of day by
  // midnight.
  date_ = equipement->dateMiseEnService;
  emit dateChanged();
  return true;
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

QString EquipementForm::dateIso() const { return iso_day::text(date_); }

QString EquipementForm::dateText() const { return french_format::shortDate(date_); }

void EquipementForm::pickDate(const QString& isoDay) {
  const auto picked = iso_day::midnight(isoDay);
  // Text that yields no day leaves the date as it was. A new form starts at the current time, so
  // picking today still moves the date to midnight and emits the signal.
  if (!picked || *picked == date_) return;
  date_ = *picked;
  emit dateChanged();
}

bool EquipementForm::checkFields() {
  // Trimming serves the test alone: a name of blanks is refused, but nom_ keeps its blanks.
  nomError_ = nom_.trimmed().isEmpty() ? QStringLiteral("Veuillez entrer un nom.") : QString();
  typeError_ =
      type_.trimmed().isEmpty() ? QStringLiteral("Veuillez entrer un type.") : QString();
  periodiciteError_ = monthsOf(periodicite_)
                          ? QString()
                          : QStringLiteral("Veuillez entrer un nombre de mois entre 1 et 120.");
  // Emitted even when all is right, so that messages from an earlier check disappear.
  emit errorsChanged();
  return nomError_.isEmpty() && typeError_.isEmpty() && periodiciteError_.isEmpty();
}

bool EquipementForm::recordGone() const {
  // A record being created has no stored counterpart, so it can't be gone.
  return editMode() && !service()->getEquipementById(equipementId_);
}

std::shared_ptr<const void> EquipementForm::storedRecord() const { return service()->getEquipementById(equipementId_); }

void EquipementForm::startSave() {
  const QString id =
      editMode() ? equipementId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A new object, not an edit of the stored one: EquipementDetail and UpcomingMaintenanceModel
  // notice a change by comparing pointers.
  auto equipement = std::make_shared<Equipement>(id, nom_, type_, date_);
  // monthsOf() gives 0 for text that checkFields() refuses, so this must run only after that check
  // has passed.
  formSave()->start(service()->addOrUpdateEquipement(std::move(equipement), monthsOf(periodicite_)),
                    messages(),
                    editMode() ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add);
}
