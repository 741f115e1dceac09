#pragma once
// The base of the record forms (equipment, breakdown, intervention,
// collaborator, reservation): the data service and the message queue the
// screen hands over; the choices and the record to edit read once, when every
// initial property is set, whatever their order; "not found" for a record
// deleted before or while the form is open; the allowed days of its date
// fields; and submit(), whose write the form waits for (FormSave). A form
// keeps its fields, their checks and the record it builds:
//
//   bool registersOpen(const VessaService& s) const override { return s.panneRegister().isOpen(); }
//   bool editMode() const override { return !panneId_.isEmpty(); }
//   bool loadRecord() override;      // reads the record of the key; false: none stored
//   bool checkFields() override;     // every message at once; true when all are right
//   bool recordGone() const override;  // editing, and the record is no longer stored
//   std::shared_ptr<const void> storedRecord() const override;  // what the register holds now
//   void startSave() override { formSave()->start(service()->addOrUpdatePanne(p), messages(), WriteOperation::add); }
//
// The key's setter refuses a second record once one is read
// (keyIsFixed()), then calls recordKeyChanged().

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "form_save.h"
#include "message_queue.h"
#include "vessa_service.h"

class RecordForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ANONYMOUS
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed write is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // A save is running: the form waits for it, and refuses another.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // A record to edit was given (its key, set once, when the form starts).
  Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
  // The record to edit is no longer stored: nothing is saved under its key.
  Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)
  // The days the date fields allow, as "yyyy-MM-dd" (the DateField's
  // firstDay and lastDay).
  Q_PROPERTY(QString firstDay READ firstDay CONSTANT)
  Q_PROPERTY(QString lastDay READ lastDay CONSTANT)

 public:
  ~RecordForm() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  bool saving() const { return save_->saving(); }
  bool notFound() const { return notFound_; }
  QString firstDay() const;
  QString lastDay() const;

  virtual bool editMode() const = 0;

  // Reads the stored record again and shows it: a save was refused because
  // another workstation changed the record since the form read it.
  void reloadStored();

  // Checks every field at once; when all are right and the record edited is
  // still stored, starts saving and returns true; saved() follows once the
  // write is done. Nothing while `saving`, nor once `notFound`.
  Q_INVOKABLE bool submit();

  void classBegin() override;
  void componentComplete() override;

 signals:
  void serviceChanged();
  void messagesChanged();
  void savingChanged();
  void saved();
  void editModeChanged();
  void notFoundChanged();

 protected:
  // A form with date fields allows the days from firstDay to lastDay;
  // without, its range reads empty.
  RecordForm(QDate firstDay, QDate lastDay, QObject* parent);
  explicit RecordForm(QObject* parent) : RecordForm(QDate(), QDate(), parent) {}

  // Whether the registers the form reads are open; nothing is read before.
  virtual bool registersOpen(const VessaService& service) const = 0;
  // Reads what the form offers (the equipment of a breakdown…), once, in
  // creation and in edit mode alike, before the record.
  virtual void loadChoices() {}
  // Reads the record of the key given, once; false when none is stored
  // (the form is then notFound).
  virtual bool loadRecord() = 0;
  // Sets the message of every field; true when all are right.
  virtual bool checkFields() = 0;
  // Editing, and the record is no longer the stored one: saving would bring
  // it back under its key.
  virtual bool recordGone() const = 0;
  // Builds the record and starts its write through formSave().
  virtual void startSave() = 0;
  // What the register holds under the key now (null: nothing). On a shared
  // server another workstation's change replaces the stored object, so the
  // form tells it from the one it read.
  virtual std::shared_ptr<const void> storedRecord() const = 0;

  // The key's setter asks first: true (and a warning) once a record has
  // been read, so that the form never switches to another.
  bool keyIsFixed(const QVariant& asked) const;
  // The key's setter tells once it took a new key.
  void recordKeyChanged();
  ornavel::FormSave* formSave() const { return save_; }
  void setNotFound();

 private:
  void load();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  ornavel::FormSave* save_ = ornavel::FormSave::attach(this);
  QDate firstDay_;
  QDate lastDay_;
  bool constructing_ = false;  // QML is still setting the initial properties
  bool choicesLoaded_ = false;
  bool recordLoaded_ = false;
  bool notFound_ = false;
  // The record as the form read it.
  std::shared_ptr<const void> loadedRecord_;
};
