/*
 * Holds a reservation as separate fields while it is edited, and copies them into a record when it
 * is saved. The base class drives the overrides here: the choices and the stored record are loaded
 * into the fields, checkFields() judges them, and startSave() writes them. The setters change
 * fields alone and emit their signal, so the view follows without the register being touched.
 * Dates have a small sequence of their own, from day to time, which ends in pickStart() or
 * pickEnd(). The all-day flag leaves the typed times alone and acts when the stored ones are
 * computed.
 */
#include "reservation_form.h"

#include "write_job.h"

#include <QDebug>
#include <QVariantMap>

#include <algorithm>

#include "clock.h"
#include "iso_day.h"

namespace {

const QString kDateTimePattern = QStringLiteral("dd/MM/yyyy HH:mm");

// Monday 00:00 to Wednesday 23:59 counts as whole days too, while 00:00 to 23:58 does not.
bool isWholeDay(const QDateTime& start, const QDateTime& end) {
  // Hours and minutes only: seconds and the days themselves do not matter.
  return start.time().hour() == 0 && start.time().minute() == 0 && end.time().hour() == 23 &&
         end.time().minute() == 59;
}

}  // namespace

// Position ties a colour to its name in paletteNames() and to the index chooseColor() takes: the
// two lists must keep the same order and length.
const QList<uint32_t>& ReservationForm::paletteColors() {
  static const QList<uint32_t> colors{0xFF2196F3, 0xFF4CAF50, 0xFFF44336, 0xFFFF9800,
                                      0xFF9C27B0, 0xFF009688, 0xFFE91E63, 0xFF795548,
                                      0xFF9E9E9E, 0xFF00BCD4};
  return colors;
}

QStringList ReservationForm::paletteNames() {
  return {QStringLiteral("Bleu"),   QStringLiteral("Vert"),   QStringLiteral("Rouge"),
          QStringLiteral("Orange"), QStringLiteral("Violet"), QStringLiteral("Sarcelle"),
          QStringLiteral("Rose"),   QStringLiteral("Marron"), QStringLiteral("Gris"),
          QStringLiteral("Cyan")};
}

// The allowed days are the planning's own: 1 January 2020 to 1 January 2030.
ReservationForm::ReservationForm(QObject* parent)
    : RecordForm(QDate(2020, 1, 1), QDate(2030, 1, 1), parent),
      colorValue_(paletteColors().first()) {
  // Usable defaults until a proposed start or a stored record replaces them.
  start_ = Clock::now();
  end_ = start_.addSecs(3600);
}

ReservationForm::~ReservationForm() = default;

void ReservationForm::setReservationKey(qint64 key) {
  // Every negative key means a new reservation, so -5 and -1 are the same value and no change is
  // announced between them.
  if (key < 0) key = -1;
  if (key == key_ || keyIsFixed(key)) return;
  key_ = key;
  emit reservationKeyChanged();
  recordKeyChanged();
}

void ReservationForm::setProposedStart(const QString& isoDateTime) {
  if (isoDateTime == proposedStart_) return;
  proposedStart_ = isoDateTime;
  emit proposedStartChanged();
  // Once a record is loaded its own dates stand; the proposal is remembered but not applied.
  if (!isEditing()) applyProposedStart();
}

void ReservationForm::applyProposedStart() {
  QDateTime proposed = QDateTime::fromString(proposedStart_, Qt::ISODate);
  if (!proposed.isValid()) proposed = Clock::now();
  // A text with an offset or a Z is brought to local time, as the pickers and the displayed texts
  // work on local hours.
  proposed = proposed.toLocalTime();
  // Both ends are compared: an end that was moved is put back to one hour even when the start is
  // unchanged.
  if (proposed == start_ && end_ == start_.addSecs(3600)) return;
  start_ = proposed;
  end_ = proposed.addSecs(3600);
  emit startChanged();
  emit endChanged();
}

bool ReservationForm::registersOpen(const VessaService& service) const {
  return service.collaborateurRegister().isOpen() && service.reservationRegister().isOpen();
}

void ReservationForm::loadChoices() {
  const auto& collaborateurs = service()->collaborateurRegister();
  QList<CollaborateurChips::Chip> chips;
  for (const auto& c : collaborateurs.all()) {
    // Collaborators without a numeric key are left out, since a reservation refers to people by
    // number.
    const auto key = c ? collaborateurs.keyOf(*c) : std::nullopt;
    if (!key || !key->isNumber()) continue;
    choices_.append(QVariantMap{{QStringLiteral("key"), key->number()},
                                {QStringLiteral("name"), c->nomComplet()}});
    // Chips are marked from selected_ here and again in loadRecord(), so they agree with the
    // selection whichever of the two runs last.
    chips.append({key->number(), c->nomComplet(), selected_.contains(key->number())});
  }
  chips_.setChoices(std::move(chips));
  emit choicesChanged();
}

bool ReservationForm::loadRecord() {
  record_ = service()->reservationRegister().get(qint64(key_));
  if (!record_) return false;
  subject_ = record_->subject;
  colorValue_ = record_->colorValue;
  // The stored instants are turned to local time before isWholeDay() reads their hours; the other
  // order could miss a whole day.
  start_ = record_->startTime.toLocalTime();
  end_ = record_->endTime.toLocalTime();
  allDay_ = isWholeDay(start_, end_);
  // Keys of collaborators deleted since stay chosen: saving keeps them.
  selected_ = record_->resourceIds;
  chips_.select(selected_);
  emit editingChanged();
  emit subjectChanged();
  emit colorChanged();
  emit startChanged();
  emit endChanged();
  emit allDayChanged();
  emit selectionChanged();
  return true;
}

bool ReservationForm::recordGone() const {
  // Compares the object and not just the key: another record now stored under the same key also
  // means that the one being edited is gone. Without a loaded record, nothing can be gone.
  return record_ && service()->reservationRegister().get(qint64(key_)) != record_;
}

std::shared_ptr<const void> ReservationForm::storedRecord() const { return service()->reservationRegister().get(qint64(key_)); }

// Computed at each call by looking up the chosen keys in choices_, so the result keeps the order
// of choice.
QVariantList ReservationForm::deletedKeys() const {
  QVariantList deleted;
  for (int64_t key : selected_) {
    const bool known = std::any_of(choices_.cbegin(), choices_.cend(), [key](const QVariant& c) {
      return c.toMap().value(QStringLiteral("key")).toLongLong() == key;
    });
    if (!known) deleted.append(qint64(key));
  }
  return deleted;
}

QString ReservationForm::title() const {
  return isEditing() ? QStringLiteral("Modifier le RDV") : QStringLiteral("Nouveau RDV");
}

void ReservationForm::setSubject(const QString& subject) {
  if (subject == subject_) return;
  subject_ = subject;
  emit subjectChanged();
}

QVariantList ReservationForm::selectedKeysVariant() const {
  QVariantList keys;
  for (int64_t key : selected_) keys.append(qint64(key));
  return keys;
}

void ReservationForm::toggleCollaborateur(qint64 key) {
  // A key taken out and chosen again goes to the end, as the list keeps the order of choice.
  if (!selected_.removeOne(key)) selected_.append(key);
  chips_.select(selected_);
  emit selectionChanged();
}

QVariantList ReservationForm::paletteVariant() const {
  QVariantList colors;
  for (uint32_t argb : paletteColors()) colors.append(QColor::fromRgba(argb));
  return colors;
}

// indexOf() gives -1 for a stored colour outside the palette; that colour is kept and saved unless
// another is chosen.
int ReservationForm::colorIndex() const { return int(paletteColors().indexOf(colorValue_)); }

void ReservationForm::chooseColor(int paletteIndex) {
  if (paletteIndex < 0 || paletteIndex >= paletteColors().size()) return;
  const uint32_t chosen = paletteColors()[paletteIndex];
  if (chosen == colorValue_) return;
  colorValue_ = chosen;
  emit colorChanged();
}

// start_ and end_ keep their hours, so switching the flag on and off again brings 14:00 back.
void ReservationForm::setAllDay(bool allDay) {
  if (allDay == allDay_) return;
  allDay_ = allDay;
  emit allDayChanged();
}

QString ReservationForm::startText() const { return start_.toString(kDateTimePattern); }

QString ReservationForm::startDay() const { return iso_day::text(start_.date()); }

QString ReservationForm::endText() const { return end_.toString(kDateTimePattern); }

QString ReservationForm::endDay() const { return iso_day::text(end_.date()); }

namespace {

std::optional<QDateTime> pickedInstant(const QString& isoDay, int hour, int minute) {
  const QDate day = iso_day::parse(isoDay);
  // Hour 24 or minute 60 makes an invalid QTime, and the pick is then ignored.
  const QTime time(hour, minute);
  if (!day.isValid() || !time.isValid()) return std::nullopt;
  return QDateTime(day, time, Qt::LocalTime);
}

}  // namespace

void ReservationForm::pickStart(const QString& isoDay, int hour, int minute) {
  const auto picked = pickedInstant(isoDay, hour, minute);
  if (!picked) return;
  start_ = *picked;
  emit startChanged();
  // With an end at 10:00, picking 11:00 moves the end to 12:00. Picking 10:00 leaves it equal to
  // the start, which checkFields() refuses.
  if (start_ > end_) {
    end_ = start_.addSecs(3600);
    emit endChanged();
  }
}

void ReservationForm::pickEnd(const QString& isoDay, int hour, int minute) {
  const auto picked = pickedInstant(isoDay, hour, minute);
  if (!picked) return;
  end_ = *picked;
  emit endChanged();
}

int ReservationForm::pickHour() const { return (pickingEnd_ ? end_ : start_).time().hour(); }

int ReservationForm::pickMinute() const {
  return (pickingEnd_ ? end_ : start_).time().minute();
}

void ReservationForm::setPickStep(PickStep step, bool end) {
  // The side counts as well as the step: going from start to end within the day step changes
  // pickHour and pickMinute, so it must be announced.
  if (step == pickStep_ && end == pickingEnd_) return;
  pickStep_ = step;
  pickingEnd_ = end;
  emit pickStepChanged();
}

bool ReservationForm::beginPick(bool end) {
  if (allDay_) return false;
  // Forgets the day of an earlier sequence, so that it cannot serve this one.
  pickedDay_ = QDate();
  setPickStep(PickStep::Day, end);
  return true;
}

bool ReservationForm::pickStartTime() { return beginPick(false); }

bool ReservationForm::pickEndTime() { return beginPick(true); }

void ReservationForm::chooseDay(const QString& isoDay) {
  if (pickStep_ != PickStep::Day) return;
  pickedDay_ = iso_day::parse(isoDay);
  // Only a valid day reaches the time step, so chooseTime() can rely on pickedDay_.
  setPickStep(pickedDay_.isValid() ? PickStep::Time : PickStep::None, pickingEnd_);
}

void ReservationForm::chooseTime(int hour, int minute) {
  if (pickStep_ != PickStep::Time) return;
  // Day and side are copied before the step closes: a handler of pickStepChanged may begin another
  // pick, which resets both.
  const QString day = iso_day::text(pickedDay_);
  const bool end = pickingEnd_;
  setPickStep(PickStep::None, end);
  if (end)
    pickEnd(day, hour, minute);
  else
    pickStart(day, hour, minute);
}

void ReservationForm::cancelPick() { setPickStep(PickStep::None, pickingEnd_); }

void ReservationForm::tell(const QString& text) {
  if (messages())
    messages()->show(text);
  else
    qWarning().noquote() << "ReservationForm:" << text;
}

// With allDay on, 14:00 is stored as 00:00 of the same day; start_ itself is not changed.
QDateTime ReservationForm::storedStart() const {
  return allDay_ ? QDateTime(start_.date(), QTime(0, 0), Qt::LocalTime) : start_;
}

QDateTime ReservationForm::storedEnd() const {
  return allDay_ ? QDateTime(end_.date(), QTime(23, 59), Qt::LocalTime) : end_;
}

bool ReservationForm::checkFields() {
  // Checked after trimming, stored as typed.
  const QString error =
      subject_.trimmed().isEmpty() ? QStringLiteral("Le titre est requis") : QString();
  if (error != subjectError_) {
    subjectError_ = error;
    emit subjectErrorChanged();
  }
  // Compares the values to be stored. Equal times are refused, but an all-day reservation on a
  // single day passes, since 00:00 comes before 23:59 whatever hours were typed.
  const QString order = storedEnd() <= storedStart()
                            ? QStringLiteral("La fin doit être après le début.")
                            : QString();
  if (order != endError_) {
    endError_ = order;
    emit endErrorChanged();
  }
  // Both field errors are refreshed before this exit, so they can show together; the message about
  // collaborators waits until the fields pass.
  if (!subjectError_.isEmpty() || !endError_.isEmpty()) return false;
  // Deleted collaborators do not count: three chosen with three deleted is refused, three with two
  // deleted passes. An empty selection is refused as 0 <= 0.
  if (selected_.size() <= deletedKeys().size()) {
    tell(QStringLiteral("Veuillez assigner au moins un collaborateur."));
    return false;
  }
  return true;
}

void ReservationForm::startSave() {
  // For an edit this is the register's own object, so the assignments below change it before the
  // write is started.
  auto record = record_ ? record_ : std::make_shared<Reservation>();
  record->subject = subject_;
  record->colorValue = colorValue_;
  record->resourceIds = selected_;
  record->startTime = storedStart();
  record->endTime = storedEnd();
  // The operation is told by record_, which stays null for a new reservation. The local pointer
  // cannot tell: it is set in both cases and is moved away in this same call.
  formSave()->start(service()->addOrUpdateReservation(std::move(record)), messages(),
                    record_ ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add);
}

bool ReservationForm::deleteReservation() {
  // Refused for a new reservation, without a service, or once the record is known to be gone.
  if (!record_ || !service() || notFound()) return false;
  ornavel::runWrite(service()->deleteReservation(key_),
                    ornavel::WriteOperation::removeAppointment, messages());
  // Emitted as soon as the write is started, so a listener cannot take it as proof that the
  // deletion succeeded.
  emit deleted();
  return true;
}
