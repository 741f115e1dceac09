#pragma once
// The reservation form's state and its writes: a new reservation when
// `reservationKey` is -1, else the reservation stored under that key, read
// once when the form starts. A key that names nobody, or a reservation
// deleted while the form is open, turns `notFound` on: nothing is saved
// under the old key. A new reservation starts at `proposedStart` and lasts
// one hour. Nothing is written before submit() or deleteReservation(); the
// subject is stored exactly as typed. A save without a collaborator is
// refused with a message (`messages`), the other refusals under their field.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

#include "collaborateur_chips.h"
#include "record_form.h"
#include "reservation.h"

class ReservationForm : public RecordForm {
  Q_OBJECT
  QML_ELEMENT
  // -1: a new reservation. Set once, when the form starts.
  Q_PROPERTY(qint64 reservationKey READ reservationKey WRITE setReservationKey NOTIFY
                 reservationKeyChanged)
  // The start offered to a new reservation, as an ISO date and time
  // ("2026-03-03T09:00:00"); empty or unreadable: now.
  Q_PROPERTY(QString proposedStart READ proposedStart WRITE setProposedStart NOTIFY
                 proposedStartChanged)
  // True once the reservation of the key has been read.
  Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingChanged)
  Q_PROPERTY(QString title READ title NOTIFY editingChanged)

  Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString subjectError READ subjectError NOTIFY subjectErrorChanged)

  // [{key, name}]: every collaborator, in the box's key order, read when the
  // form starts.
  Q_PROPERTY(QVariantList collaborateurChoices READ collaborateurChoices NOTIFY choicesChanged)
  // The chips of those collaborators (key, name, selected), for the view.
  Q_PROPERTY(QAbstractItemModel* collaborateurChips READ collaborateurChips CONSTANT)
  // The chosen keys, in the order they were chosen.
  Q_PROPERTY(QVariantList selectedKeys READ selectedKeysVariant NOTIFY selectionChanged)
  // The chosen keys whose collaborator was deleted: shown as removable
  // chips, never counted as an assigned collaborator.
  Q_PROPERTY(QVariantList deletedKeys READ deletedKeys NOTIFY selectionChanged)

  // The ten colours offered, in display order, and their French names.
  Q_PROPERTY(QVariantList palette READ paletteVariant CONSTANT)
  Q_PROPERTY(QStringList paletteNames READ paletteNames CONSTANT)
  // Position of the chosen colour in the palette; -1 when the stored colour
  // is none of them.
  Q_PROPERTY(int colorIndex READ colorIndex NOTIFY colorChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

  Q_PROPERTY(bool allDay READ allDay WRITE setAllDay NOTIFY allDayChanged)

  // "dd/MM/yyyy HH:mm", and the pieces the pickers open on.
  Q_PROPERTY(QString startText READ startText NOTIFY startChanged)
  Q_PROPERTY(QString startDay READ startDay NOTIFY startChanged)
  Q_PROPERTY(int startHour READ startHour NOTIFY startChanged)
  Q_PROPERTY(int startMinute READ startMinute NOTIFY startChanged)
  Q_PROPERTY(QString endText READ endText NOTIFY endChanged)
  // Empty until a submit; "La fin doit être après le début." under the end.
  Q_PROPERTY(QString endError READ endError NOTIFY endErrorChanged)
  Q_PROPERTY(QString endDay READ endDay NOTIFY endChanged)
  Q_PROPERTY(int endHour READ endHour NOTIFY endChanged)
  Q_PROPERTY(int endMinute READ endMinute NOTIFY endChanged)

  // The start or the end is picked in two steps, the day then the time:
  // pickStartTime() (pickEndTime()) as the date picker opens, chooseDay()
  // with its day, chooseTime() with the time picker's hour and minute, which
  // sets the value (pickStart(), pickEnd()). cancelPick() at either step
  // changes nothing. Not while `allDay`.
  Q_PROPERTY(bool choosingTime READ choosingTime NOTIFY pickStepChanged)
  // The hour and minute the time picker opens on: those of the value picked.
  Q_PROPERTY(int pickHour READ pickHour NOTIFY pickStepChanged)
  Q_PROPERTY(int pickMinute READ pickMinute NOTIFY pickStepChanged)

 public:
  static const QList<uint32_t>& paletteColors();

  explicit ReservationForm(QObject* parent = nullptr);
  ~ReservationForm() override;

  qint64 reservationKey() const { return key_; }
  void setReservationKey(qint64 key);
  QString proposedStart() const { return proposedStart_; }
  void setProposedStart(const QString& isoDateTime);

  bool editMode() const override { return key_ >= 0; }
  bool isEditing() const { return record_ != nullptr; }
  QString endError() const { return endError_; }
  QVariantList deletedKeys() const;
  QString title() const;
  QString subject() const { return subject_; }
  void setSubject(const QString& subject);
  QString subjectError() const { return subjectError_; }

  QVariantList collaborateurChoices() const { return choices_; }
  CollaborateurChips* collaborateurChips() { return &chips_; }
  QList<int64_t> selectedKeys() const { return selected_; }
  QVariantList selectedKeysVariant() const;
  // Appends the key when it is not chosen yet, removes it when it is.
  Q_INVOKABLE void toggleCollaborateur(qint64 key);
  Q_INVOKABLE bool isSelected(qint64 key) const { return selected_.contains(key); }

  QVariantList paletteVariant() const;
  static QStringList paletteNames();
  int colorIndex() const;
  QColor color() const { return QColor::fromRgba(colorValue_); }
  uint32_t colorValue() const { return colorValue_; }
  Q_INVOKABLE void chooseColor(int paletteIndex);

  bool allDay() const { return allDay_; }
  void setAllDay(bool allDay);

  QDateTime start() const { return start_; }
  QDateTime end() const { return end_; }
  QString startText() const;
  QString startDay() const;
  int startHour() const { return start_.time().hour(); }
  int startMinute() const { return start_.time().minute(); }
  QString endText() const;
  QString endDay() const;
  int endHour() const { return end_.time().hour(); }
  int endMinute() const { return end_.time().minute(); }

  // The day the date picker gave ("yyyy-MM-dd") at the hour and minute the
  // time picker gave, seconds zero. A start after the end pushes the end to
  // one hour after the start; an end is taken as picked, even before the
  // start. An unreadable day or time changes nothing.
  Q_INVOKABLE void pickStart(const QString& isoDay, int hour, int minute);
  Q_INVOKABLE void pickEnd(const QString& isoDay, int hour, int minute);

  enum class PickStep { None, Day, Time };
  PickStep pickStep() const { return pickStep_; }
  bool pickingEnd() const { return pickingEnd_; }
  bool choosingTime() const { return pickStep_ == PickStep::Time; }
  int pickHour() const;
  int pickMinute() const;
  // The day step begins; false (nothing begins) while `allDay`.
  Q_INVOKABLE bool pickStartTime();
  Q_INVOKABLE bool pickEndTime();
  // The day picked: the time step follows. An unreadable day ends the
  // sequence. Nothing outside the day step.
  Q_INVOKABLE void chooseDay(const QString& isoDay);
  // The time picked: the value becomes the day at that time. Nothing
  // outside the time step.
  Q_INVOKABLE void chooseTime(int hour, int minute);
  Q_INVOKABLE void cancelPick();

  // Editing only: starts deleting the reservation without waiting, emits
  // deleted() and returns true.
  Q_INVOKABLE bool deleteReservation();

 signals:
  void reservationKeyChanged();
  void proposedStartChanged();
  void editingChanged();
  void endErrorChanged();
  void subjectChanged();
  void subjectErrorChanged();
  void choicesChanged();
  void selectionChanged();
  void colorChanged();
  void allDayChanged();
  void startChanged();
  void endChanged();
  void pickStepChanged();
  void deleted();

 private:
  bool registersOpen(const VessaService& service) const override;
  void loadChoices() override;
  bool loadRecord() override;
  // The subject (after trimming) and that the end follows the start, then
  // that a collaborator who still exists is chosen.
  bool checkFields() override;
  bool recordGone() const override;
  std::shared_ptr<const void> storedRecord() const override;
  void startSave() override;
  void applyProposedStart();
  bool beginPick(bool end);
  void setPickStep(PickStep step, bool end);
  void tell(const QString& text);
  // The start and end as stored: whole days from 00:00 to 23:59.
  QDateTime storedStart() const;
  QDateTime storedEnd() const;

  qint64 key_ = -1;
  QString proposedStart_;
  QString endError_;
  // The stored record itself: an edit changes it in place and saves it under
  // its own key, so that a refused write leaves what the file holds.
  std::shared_ptr<Reservation> record_;
  QString subject_;
  QString subjectError_;
  QVariantList choices_;
  CollaborateurChips chips_;
  QList<int64_t> selected_;
  uint32_t colorValue_;
  bool allDay_ = false;
  QDateTime start_;
  QDateTime end_;
  PickStep pickStep_ = PickStep::None;
  bool pickingEnd_ = false;
  QDate pickedDay_;
};
