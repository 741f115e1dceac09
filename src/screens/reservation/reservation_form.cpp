#include "reservation_form.h"

#include "detached_write.h"

#include <QDebug>
#include <QVariantMap>

#include <algorithm>

#include "clock.h"

namespace {

const QString kDateTimePattern = QStringLiteral("dd/MM/yyyy HH:mm");

bool isWholeDay(const QDateTime& start, const QDateTime& end) {
  // Hours and minutes only: seconds and the days themselves do not matter.
  return start.time().hour() == 0 && start.time().minute() == 0 && end.time().hour() == 23 &&
         end.time().minute() == 59;
}

}  // namespace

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

ReservationForm::ReservationForm(QObject* parent)
    : QObject(parent), colorValue_(paletteColors().first()) {
  start_ = Clock::now();
  end_ = start_.addSecs(3600);
}

ReservationForm::~ReservationForm() = default;

void ReservationForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  load();
}

void ReservationForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void ReservationForm::setReservationKey(qint64 key) {
  if (key < 0) key = -1;
  if (key == key_) return;
  if (recordLoaded_) {
    qWarning() << "ReservationForm: the reservation to edit is chosen once; ignoring" << key;
    return;
  }
  key_ = key;
  emit reservationKeyChanged();
  load();
}

void ReservationForm::setProposedStart(const QString& isoDateTime) {
  if (isoDateTime == proposedStart_) return;
  proposedStart_ = isoDateTime;
  emit proposedStartChanged();
  if (!isEditing()) applyProposedStart();
}

void ReservationForm::applyProposedStart() {
  QDateTime proposed = QDateTime::fromString(proposedStart_, Qt::ISODate);
  if (!proposed.isValid()) proposed = Clock::now();
  proposed = proposed.toLocalTime();
  if (proposed == start_ && end_ == start_.addSecs(3600)) return;
  start_ = proposed;
  end_ = proposed.addSecs(3600);
  emit startChanged();
  emit endChanged();
}

void ReservationForm::classBegin() { constructing_ = true; }

void ReservationForm::componentComplete() {
  constructing_ = false;
  load();
}

void ReservationForm::load() {
  // From QML, wait until every initial property is set, whatever their order.
  if (constructing_ || !service_) return;
  const auto& collaborateurs = service_->collaborateurRegister();
  const auto& reservations = service_->reservationRegister();
  if (!collaborateurs.isOpen() || !reservations.isOpen()) return;

  // Collaborators added while the form is open are not offered.
  if (!choicesLoaded_) {
    choicesLoaded_ = true;
    for (const auto& c : collaborateurs.all()) {
      const auto key = c ? collaborateurs.keyOf(*c) : std::nullopt;
      if (!key || !key->isNumber()) continue;
      choices_.append(QVariantMap{{QStringLiteral("key"), key->number()},
                                  {QStringLiteral("name"), c->nomComplet()}});
    }
    emit choicesChanged();
  }

  if (key_ < 0 || recordLoaded_) return;
  recordLoaded_ = true;
  record_ = reservations.get(qint64(key_));
  if (!record_) {
    setNotFound();
    return;
  }
  subject_ = record_->subject;
  colorValue_ = record_->colorValue;
  start_ = record_->startTime.toLocalTime();
  end_ = record_->endTime.toLocalTime();
  allDay_ = isWholeDay(start_, end_);
  // Keys of collaborators deleted since stay chosen: saving keeps them.
  selected_ = record_->resourceIds;
  emit editingChanged();
  emit subjectChanged();
  emit colorChanged();
  emit startChanged();
  emit endChanged();
  emit allDayChanged();
  emit selectionChanged();
}

void ReservationForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

bool ReservationForm::stillStored() const {
  // Deleted elsewhere since the form opened: saving the record would bring
  // it back under its old key.
  return service_ && service_->reservationRegister().get(qint64(key_)) == record_;
}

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
  if (!selected_.removeOne(key)) selected_.append(key);
  emit selectionChanged();
}

QVariantList ReservationForm::paletteVariant() const {
  QVariantList colors;
  for (uint32_t argb : paletteColors()) colors.append(QColor::fromRgba(argb));
  return colors;
}

int ReservationForm::colorIndex() const { return int(paletteColors().indexOf(colorValue_)); }

void ReservationForm::chooseColor(int paletteIndex) {
  if (paletteIndex < 0 || paletteIndex >= paletteColors().size()) return;
  const uint32_t chosen = paletteColors()[paletteIndex];
  if (chosen == colorValue_) return;
  colorValue_ = chosen;
  emit colorChanged();
}

void ReservationForm::setAllDay(bool allDay) {
  if (allDay == allDay_) return;
  allDay_ = allDay;
  emit allDayChanged();
}

QString ReservationForm::startText() const { return start_.toString(kDateTimePattern); }

QString ReservationForm::startDay() const { return start_.date().toString(Qt::ISODate); }

QString ReservationForm::endText() const { return end_.toString(kDateTimePattern); }

QString ReservationForm::endDay() const { return end_.date().toString(Qt::ISODate); }

namespace {

std::optional<QDateTime> pickedInstant(const QString& isoDay, int hour, int minute) {
  const QDate day = QDate::fromString(isoDay, Qt::ISODate);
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

void ReservationForm::tell(const QString& text) {
  if (messages_)
    messages_->show(text);
  else
    qWarning().noquote() << "ReservationForm:" << text;
}

bool ReservationForm::submit() {
  if (saving()) return false;
  if (notFound_) return false;
  // Checked after trimming, stored as typed.
  const QString error =
      subject_.trimmed().isEmpty() ? QStringLiteral("Le titre est requis") : QString();
  if (error != subjectError_) {
    subjectError_ = error;
    emit subjectErrorChanged();
  }
  const QDateTime storedStart =
      allDay_ ? QDateTime(start_.date(), QTime(0, 0), Qt::LocalTime) : start_;
  const QDateTime storedEnd = allDay_ ? QDateTime(end_.date(), QTime(23, 59), Qt::LocalTime) : end_;
  const QString order =
      storedEnd <= storedStart ? QStringLiteral("La fin doit être après le début.") : QString();
  if (order != endError_) {
    endError_ = order;
    emit endErrorChanged();
  }
  if (!subjectError_.isEmpty() || !endError_.isEmpty()) return false;
  if (selected_.size() <= deletedKeys().size()) {
    tell(QStringLiteral("Veuillez assigner au moins un collaborateur."));
    return false;
  }
  // Changed by another workstation since the form read it.
  if (record_ && !stillStored() && service_ && service_->sharedStorage() &&
      service_->reservationRegister().get(qint64(key_))) {
    save_->refuseChangedElsewhere(messages_);
    return false;
  }
  if (record_ && !stillStored()) {
    setNotFound();
    return false;
  }
  if (!service_) {
    qWarning() << "ReservationForm: no data service to save to";
    return false;
  }

  auto record = record_ ? record_ : std::make_shared<Reservation>();
  record->subject = subject_;
  record->colorValue = colorValue_;
  record->resourceIds = selected_;
  record->startTime = storedStart;
  record->endTime = storedEnd;
  // saved() comes once the write is done; refused, the form stays as typed.
  save_->start(service_->addOrUpdateReservation(std::move(record)), messages_,
                record_ ? QStringLiteral("La modification n'a pas été enregistrée.")
                        : QStringLiteral("L'ajout n'a pas été enregistré."));
  return true;
}

bool ReservationForm::deleteReservation() {
  if (!record_ || !service_ || notFound_) return false;
  ornavel::runDetached(service_->deleteReservation(key_), messages_,
                       QStringLiteral("Le rendez-vous n'a pas été supprimé."));
  emit deleted();
  return true;
}

void ReservationForm::reloadStored() {
  recordLoaded_ = false;
  load();
}
