#pragma once
// The breakdown form's state and its save: a new breakdown when `panneId` is
// empty, else the breakdown of that id, read once when the form starts, with
// the equipment choices read at the same moment. Fields are checked only by
// submit(), all at once; the cause is stored exactly as typed.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "form_save.h"
#include "message_queue.h"
#include "vessa_service.h"

class PanneForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed write is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // A save is running: the form waits for it, and refuses another.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // Empty: a new breakdown. Set once, when the form starts.
  Q_PROPERTY(QString panneId READ panneId WRITE setPanneId NOTIFY panneIdChanged)
  Q_PROPERTY(bool editMode READ editMode NOTIFY panneIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY panneIdChanged)
  // [{id, nom}] in the equipment box's key order.
  Q_PROPERTY(QVariantList equipementChoices READ equipementChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  // Position of `equipementId` among the choices, -1 when none is selected.
  Q_PROPERTY(int equipementIndex READ equipementIndex NOTIFY equipementIdChanged)
  Q_PROPERTY(QString cause READ cause WRITE setCause NOTIFY causeChanged)
  // Days as "yyyy-MM-dd" (for the date picker) and as shown; the repair
  // date's texts are empty while there is none.
  Q_PROPERTY(QString datePanneIso READ datePanneIso NOTIFY datePanneChanged)
  Q_PROPERTY(QString datePanneText READ datePanneText NOTIFY datePanneChanged)
  Q_PROPERTY(QString dateReparationIso READ dateReparationIso NOTIFY dateReparationChanged)
  Q_PROPERTY(QString dateReparationText READ dateReparationText NOTIFY dateReparationChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString equipementError READ equipementError NOTIFY errorsChanged)
  Q_PROPERTY(QString causeError READ causeError NOTIFY errorsChanged)
  // "La date de réparation doit suivre la date de panne." under the repair day.
  Q_PROPERTY(QString dateReparationError READ dateReparationError NOTIFY errorsChanged)
  // The breakdown to edit is no longer stored: nothing is saved under its id.
  Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)

 public:
  explicit PanneForm(QObject* parent = nullptr);
  ~PanneForm() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  bool saving() const { return save_->saving(); }
  // Shows the stored record again (a save refused as changed elsewhere).
  void reloadStored();
  void setMessages(MessageQueue* messages);
  QString panneId() const { return panneId_; }
  void setPanneId(const QString& id);

  bool editMode() const { return !panneId_.isEmpty(); }
  QString title() const;
  QVariantList equipementChoices() const { return choices_; }
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);
  int equipementIndex() const;
  QString cause() const { return cause_; }
  void setCause(const QString& cause);
  QDateTime datePanne() const { return datePanne_; }
  std::optional<QDateTime> dateReparation() const { return dateReparation_; }
  QString datePanneIso() const;
  QString datePanneText() const;
  QString dateReparationIso() const;
  QString dateReparationText() const;
  QString equipementError() const { return equipementError_; }
  QString causeError() const { return causeError_; }
  QString dateReparationError() const { return dateReparationError_; }
  bool notFound() const { return notFound_; }

  // The day the picker gave ("yyyy-MM-dd") becomes the date, at midnight.
  // A repair day before the breakdown is taken here and refused by submit().
  Q_INVOKABLE void pickDatePanne(const QString& isoDay);
  Q_INVOKABLE void pickDateReparation(const QString& isoDay);
  Q_INVOKABLE void clearDateReparation();
  // Checks every field; when all are right, starts saving the breakdown and
  // returns true; saved() follows once the write is done. Nothing while
  // `saving`.
  Q_INVOKABLE bool submit();

  void classBegin() override;
  void componentComplete() override;

 signals:
  void serviceChanged();
  void messagesChanged();
  void panneIdChanged();
  void choicesChanged();
  void equipementIdChanged();
  void causeChanged();
  void datePanneChanged();
  void dateReparationChanged();
  void errorsChanged();
  void notFoundChanged();
  void saved();
  void savingChanged();

 private:
  void load();
  void addMissingChoice();
  bool stillStored() const;
  void setNotFound();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  ornavel::FormSave* save_ = ornavel::FormSave::attach(this);
  // The record as the form read it: another one under its id since then was
  // written by another workstation.
  std::shared_ptr<Panne> loadedRecord_;
  QString panneId_;
  bool constructing_ = false;  // QML is still setting the initial properties
  bool choicesLoaded_ = false;
  bool recordLoaded_ = false;
  QVariantList choices_;
  QString equipementId_;
  QString cause_;
  QDateTime datePanne_;
  std::optional<QDateTime> dateReparation_;
  QString equipementError_;
  QString causeError_;
  QString dateReparationError_;
  bool notFound_ = false;
};
