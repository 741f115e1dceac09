#pragma once
// The reservation form's state and its writes: a new reservation when
// `reservationKey` is -1, else the reservation stored under that key, read
// once when the form starts. A key that names nobody, or a reservation
// deleted while the form is open, turns `notFound` on: nothing is saved
// under the old key. A new
// reservation starts at `proposedStart` and lasts one hour. Nothing is
// written before submit() or deleteReservation(); the subject is stored
// exactly as typed.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "form_save.h"
#include "message_queue.h"
#include "reservation.h"
#include "vessa_service.h"

class ReservationForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where refusals and failed writes are told to the user (`Messages`).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // A save is running: the form waits for it, and refuses another.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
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
  // The reservation to edit is no longer stored.
  Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)

  Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString subjectError READ subjectError NOTIFY subjectErrorChanged)

  // [{key, name}]: every collaborator, in the box's key order, read when the
  // form starts.
  Q_PROPERTY(QVariantList collaborateurChoices READ collaborateurChoices NOTIFY choicesChanged)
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

 public:
  static const QList<uint32_t>& paletteColors();

  explicit ReservationForm(QObject* parent = nullptr);
  ~ReservationForm() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  bool saving() const { return save_->saving(); }
  // Shows the stored record again (a save refused as changed elsewhere).
  void reloadStored();
  void setMessages(MessageQueue* messages);
  qint64 reservationKey() const { return key_; }
  void setReservationKey(qint64 key);
  QString proposedStart() const { return proposedStart_; }
  void setProposedStart(const QString& isoDateTime);

  bool isEditing() const { return record_ != nullptr; }
  bool notFound() const { return notFound_; }
  QString endError() const { return endError_; }
  QVariantList deletedKeys() const;
  QString title() const;
  QString subject() const { return subject_; }
  void setSubject(const QString& subject);
  QString subjectError() const { return subjectError_; }

  QVariantList collaborateurChoices() const { return choices_; }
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

  // Checks the subject (after trimming) and that the end follows the start,
  // then that a collaborator who still exists is chosen; when all hold,
  // starts saving and returns true; saved() follows once the write is done.
  // Nothing while `saving`.
  Q_INVOKABLE bool submit();
  // Editing only: starts deleting the reservation without waiting, emits
  // deleted() and returns true.
  Q_INVOKABLE bool deleteReservation();

  void classBegin() override;
  void componentComplete() override;

 signals:
  void serviceChanged();
  void messagesChanged();
  void reservationKeyChanged();
  void proposedStartChanged();
  void editingChanged();
  void notFoundChanged();
  void endErrorChanged();
  void subjectChanged();
  void subjectErrorChanged();
  void choicesChanged();
  void selectionChanged();
  void colorChanged();
  void allDayChanged();
  void startChanged();
  void endChanged();
  void saved();
  void savingChanged();
  void deleted();

 private:
  void load();
  void applyProposedStart();
  void tell(const QString& text);
  void setNotFound();
  bool stillStored() const;

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  ornavel::FormSave* save_ = ornavel::FormSave::attach(this);
  qint64 key_ = -1;
  QString proposedStart_;
  bool constructing_ = false;  // QML is still setting the initial properties
  bool choicesLoaded_ = false;
  bool recordLoaded_ = false;
  bool notFound_ = false;
  QString endError_;
  // The stored record itself: an edit changes it in place and saves it under
  // its own key, so that a refused write leaves what the file holds.
  std::shared_ptr<Reservation> record_;
  QString subject_;
  QString subjectError_;
  QVariantList choices_;
  QList<int64_t> selected_;
  uint32_t colorValue_;
  bool allDay_ = false;
  QDateTime start_;
  QDateTime end_;
};
