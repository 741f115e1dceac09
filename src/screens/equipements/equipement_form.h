#pragma once
// The equipment form's state and its save: a new record when `equipementId`
// is empty, else the record of that id, read once when the form starts.
// Fields are checked only by submit(), all at once; texts are stored exactly
// as typed, blanks included.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "form_save.h"
#include "message_queue.h"
#include "vessa_service.h"

class EquipementForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed write is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // A save is running: the form waits for it, and refuses another.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // Empty: creation. Set once, when the form starts.
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  Q_PROPERTY(bool editMode READ editMode NOTIFY equipementIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY equipementIdChanged)
  Q_PROPERTY(QString nom READ nom WRITE setNom NOTIFY nomChanged)
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
  // The commissioning day as "yyyy-MM-dd" (for the date picker) and as shown.
  Q_PROPERTY(QString dateIso READ dateIso NOTIFY dateChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
  // Months between two preventive maintenances, as typed (1 to 120).
  Q_PROPERTY(QString periodicite READ periodicite WRITE setPeriodicite NOTIFY periodiciteChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString periodiciteError READ periodiciteError NOTIFY errorsChanged)
  Q_PROPERTY(QString nomError READ nomError NOTIFY errorsChanged)
  Q_PROPERTY(QString typeError READ typeError NOTIFY errorsChanged)
  // The equipment to edit is no longer stored: nothing is saved under its id.
  Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)

 public:
  explicit EquipementForm(QObject* parent = nullptr);
  ~EquipementForm() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  bool saving() const { return save_->saving(); }
  // Shows the stored record again (a save refused as changed elsewhere).
  void reloadStored();
  void setMessages(MessageQueue* messages);
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);

  bool editMode() const { return !equipementId_.isEmpty(); }
  QString title() const;
  QString nom() const { return nom_; }
  void setNom(const QString& nom);
  QString type() const { return type_; }
  void setType(const QString& type);
  QString periodicite() const { return periodicite_; }
  void setPeriodicite(const QString& months);
  QString periodiciteError() const { return periodiciteError_; }
  QDateTime dateMiseEnService() const { return date_; }
  QString dateIso() const;
  QString dateText() const;
  QString nomError() const { return nomError_; }
  QString typeError() const { return typeError_; }

  // The day the date picker gave ("yyyy-MM-dd"): the date becomes that day
  // at midnight, unless that is already the date.
  Q_INVOKABLE void pickDate(const QString& isoDay);
  // Checks every field; when all are right, starts saving the record and
  // returns true; saved() follows once the write is done. Nothing while
  // `saving`.
  Q_INVOKABLE bool submit();

  void classBegin() override;
  void componentComplete() override;

 signals:
  void serviceChanged();
  void messagesChanged();
  void equipementIdChanged();
  void nomChanged();
  void typeChanged();
  void periodiciteChanged();
  void dateChanged();
  void errorsChanged();
  void saved();
  void savingChanged();
  void notFoundChanged();

 public:
  bool notFound() const { return notFound_; }

 private:
  void setNotFound();
  void loadRecord();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  ornavel::FormSave* save_ = ornavel::FormSave::attach(this);
  // The record as the form read it: another one under its id since then was
  // written by another workstation.
  std::shared_ptr<Equipement> loadedRecord_;
  QString equipementId_;
  bool constructing_ = false;  // QML is still setting the initial properties
  bool loaded_ = false;
  bool notFound_ = false;
  QString nom_;
  QString type_;
  QDateTime date_;
  QString nomError_;
  QString typeError_;
  QString periodicite_ = QString::number(PlanMaintenance::kDefaultPeriodiciteMois);
  QString periodiciteError_;
};
