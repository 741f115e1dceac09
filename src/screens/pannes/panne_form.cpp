/*
 * Keeps the fields of one breakdown while it is typed, then checks them and writes them to the
 * register. The base form drives the work through the private overrides: choices and record are
 * loaded into the fields, checkFields() turns the fields into three error texts, and startSave()
 * builds the record from the same fields. An empty panneId_ is what separates adding from editing,
 * so the id has to be set before loading. The overrides use service() directly and need one to be
 * set by then.
 */
#include "panne_form.h"

#include <QUuid>

#include "clock.h"
#include "french_format.h"
#include "iso_day.h"

// The breakdown date starts at the current moment, so it always has a value; only the repair date
// can be absent.
PanneForm::PanneForm(QObject* parent)
    : RecordForm(QDate(2000, 1, 1), QDate(2101, 1, 1), parent), datePanne_(Clock::now()) {}

PanneForm::~PanneForm() = default;

// The id is stored before recordKeyChanged() runs, since editMode() and loadRecord() both read
// panneId_.
void PanneForm::setPanneId(const QString& id) {
  if (id == panneId_ || keyIsFixed(id)) return;
  panneId_ = id;
  emit panneIdChanged();
  recordKeyChanged();
}

bool PanneForm::registersOpen(const VessaService& service) const {
  return service.equipementRegister().isOpen() && service.panneRegister().isOpen();
}

void PanneForm::loadChoices() {
  choices_.read(service()->equipementRegister());
  emit choicesChanged();
  emit equipementIdChanged();  // its index among the choices
}

// When the register has no such record, returns false with every field left as it was.
bool PanneForm::loadRecord() {
  const auto panne = service()->panneRegister().get(panneId_);
  if (!panne) return false;
  equipementId_ = panne->equipementId;
  cause_ = panne->cause;
  datePanne_ = panne->datePanne;
  dateReparation_ = panne->dateReparation;
  // The choices are completed before equipementIdChanged goes out, because equipementIndex is
  // searched in them when that signal is handled.
  if (choices_.addMissing(equipementId_)) emit choicesChanged();
  emit equipementIdChanged();
  emit causeChanged();
  emit datePanneChanged();
  emit dateReparationChanged();
  return true;
}

QString PanneForm::title() const {
  return editMode() ? QStringLiteral("Modifier la panne") : QStringLiteral("Signaler une panne");
}

void PanneForm::setEquipementId(const QString& id) {
  if (id == equipementId_) return;
  equipementId_ = id;
  emit equipementIdChanged();
}

void PanneForm::setCause(const QString& cause) {
  if (cause == cause_) return;
  cause_ = cause;
  emit causeChanged();
}

QString PanneForm::datePanneIso() const { return iso_day::text(datePanne_); }

QString PanneForm::datePanneText() const { return french_format::shortDate(datePanne_); }

QString PanneForm::dateReparationIso() const {
  return dateReparation_ ? iso_day::text(*dateReparation_) : QString();
}

QString PanneForm::dateReparationText() const {
  return dateReparation_ ? french_format::shortDate(*dateReparation_) : QString();
}

void PanneForm::pickDatePanne(const QString& isoDay) {
  const auto picked = iso_day::midnight(isoDay);
  if (!picked || *picked == datePanne_) return;
  datePanne_ = *picked;
  emit datePanneChanged();
}

// An absent repair date differs from any picked day, so the first pick is always taken; text that
// gives no day changes nothing.
void PanneForm::pickDateReparation(const QString& isoDay) {
  const auto picked = iso_day::midnight(isoDay);
  if (!picked || picked == dateReparation_) return;
  dateReparation_ = picked;
  emit dateReparationChanged();
}

void PanneForm::clearDateReparation() {
  if (!dateReparation_) return;
  dateReparation_.reset();
  emit dateReparationChanged();
}

// Each of the three texts is rewritten on every call, so a corrected field loses its old message.
// Repair and breakdown picked on the same day are both at midnight and pass; with a breakdown on
// 12 May, a repair on 11 May is refused.
bool PanneForm::checkFields() {
  equipementError_ = equipementId_.isEmpty()
                         ? QStringLiteral("Veuillez sélectionner un équipement.")
                         : QString();
  causeError_ =
      cause_.trimmed().isEmpty() ? QStringLiteral("Veuillez décrire la cause.") : QString();
  dateReparationError_ = dateReparation_ && *dateReparation_ < datePanne_
                             ? QStringLiteral("La date de réparation doit suivre la date de panne.")
                             : QString();
  emit errorsChanged();
  return equipementError_.isEmpty() && causeError_.isEmpty() && dateReparationError_.isEmpty();
}

bool PanneForm::recordGone() const {
  return editMode() && !service()->panneRegister().get(panneId_);
}

// Handed over without its type: the base form can hold or compare the pointer but not read the
// fields.
std::shared_ptr<const void> PanneForm::storedRecord() const { return service()->panneRegister().get(panneId_); }

// An edit keeps its id so that the write replaces the stored record; a new breakdown gets a fresh
// UUID here.
void PanneForm::startSave() {
  const QString id = editMode() ? panneId_ : QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto panne = std::make_shared<Panne>(id, equipementId_, datePanne_, dateReparation_, cause_);
  formSave()->start(service()->addOrUpdatePanne(std::move(panne)), messages(),
                    editMode() ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add);
}
