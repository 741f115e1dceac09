#pragma once
// What the planning screen does around its calendar: the collaborators as
// resources (read once, when the service is set), the reservations as
// entries, the reservation a tapped entry stands for, and printing.
//
// The entries follow the reservations register as the screens' lists do:
// every change it announces, whoever made it (the form, a write refused and
// undone, another screen), and its reset are read once the burst is over.
// They are also read again after a change of visible dates outside "Liste
// (Tous)" and on "Aujourd'hui". The service's own changed(), told after a
// write of any kind, is not followed: the register tells what concerns the
// planning.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "calendar_data.h"
#include "collaborateur.h"
#include "message_queue.h"
#include "print_job.h"
#include "reservation.h"
#include "vessa_service.h"

class PlanningController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(CalendarData* data READ data CONSTANT)
  // Times the entries were read from the register since the screen opened.
  Q_PROPERTY(int reloadCount READ reloadCount NOTIFY reloaded)
  // The document being generated or shown; null before the first print.
  Q_PROPERTY(PrintJob* printJob READ printJob NOTIFY printJobChanged)

 public:
  explicit PlanningController(QObject* parent = nullptr);
  ~PlanningController() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  CalendarData* data() const { return data_; }
  int reloadCount() const { return reloadCount_; }
  PrintJob* printJob() const { return printJob_; }

  // Resource colours by position: blue, green, red, orange, purple, teal,
  // then blue again.
  static QColor resourceColor(int position);
  // One resource per collaborator of the register, in its order, known by
  // the key the register holds it under.
  static QList<CalendarResource> resourcesFrom(const RecordRegister<Collaborateur>& collaborateurs);
  // One entry per reservation, in the register's order, known by its key.
  // The detail line is the first names of the assigned collaborators still
  // in `collaborateurs`, in the reservation's order, joined with ", ".
  static QList<CalendarEntry> entriesFrom(const RecordRegister<Reservation>& reservations,
                                          const RecordRegister<Collaborateur>& collaborateurs);

  // A date and time as the form takes it ("2025-12-16T14:00:00", local).
  Q_INVOKABLE static QString isoText(const QDateTime& dateTime);

  // The start "Ajouter un rendez-vous" proposes while the page of `shown`
  // is on display (as isoText): the next working hour from now
  // (calendar::nextWorkingHour), or from the start of `shown`'s day when
  // that day is later than today.
  Q_INVOKABLE static QString proposedStart(const QDateTime& shown);

  // Reads every reservation again and resets the calendar's entries.
  Q_INVOKABLE void reload();
  // The calendar's visible dates changed: a reload after the current frame,
  // unless the schedule list is shown (it lists everything already).
  Q_INVOKABLE void visibleDatesChanged(bool scheduleList);
  // The key of the reservation the tapped entry stands for, whole (up to
  // 4,294,967,295); -1 when it is no longer stored.
  Q_INVOKABLE qint64 reservationKeyFor(const QString& entryId) const;
  // The print action: false, after the message, when there is nothing to
  // print; else the document's generation starts in a new printJob.
  Q_INVOKABLE bool printPlanning();

 signals:
  void serviceChanged();
  void messagesChanged();
  void reloaded();
  void printJobChanged();

 private:
  void loadResources();
  // One reload for a burst of announcements and page changes, once the
  // burst is over.
  void scheduleReload();
  void watchRegisters();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  CalendarData* data_;
  QPointer<PrintJob> printJob_;
  int reloadCount_ = 0;
  bool reloadPending_ = false;
  QList<QMetaObject::Connection> registerConnections_;
};
