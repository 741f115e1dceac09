#pragma once
// One piece of equipment as the detail screen shows it: its figures, its two
// histories, and its deletion. Holds no copy of the record between
// notifications: every notification of the service reads it again, so an
// edit shows at once and a deletion turns `found` false.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "equipement.h"
#include "equipement_history.h"
#include "message_queue.h"
#include "vessa_service.h"

class EquipementDetail : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed write is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  Q_PROPERTY(bool found READ found NOTIFY detailChanged)
  Q_PROPERTY(QString nom READ nom NOTIFY detailChanged)
  Q_PROPERTY(QString type READ type NOTIFY detailChanged)
  Q_PROPERTY(int status READ status NOTIFY detailChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY detailChanged)
  Q_PROPERTY(QString nextMaintenanceText READ nextMaintenanceText NOTIFY detailChanged)
  Q_PROPERTY(QString commissioningText READ commissioningText NOTIFY detailChanged)
  // "2 juin 2024" or "Aucune"; empty when not found.
  Q_PROPERTY(QString lastPreventiveText READ lastPreventiveText NOTIFY detailChanged)
  // "12 mois"; empty when not found.
  Q_PROPERTY(QString periodiciteText READ periodiciteText NOTIFY detailChanged)
  Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY detailChanged)
  Q_PROPERTY(InterventionHistoryModel* interventions READ interventions CONSTANT)
  Q_PROPERTY(PanneHistoryModel* pannes READ pannes CONSTANT)
  Q_PROPERTY(EquipementHistoryRows* historyRows READ historyRows CONSTANT)

 public:
  explicit EquipementDetail(QObject* parent = nullptr);
  ~EquipementDetail() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);

  bool found() const { return equipement_ != nullptr; }
  QString nom() const;
  QString type() const;
  int status() const { return int(status_); }
  QString statusText() const;
  // "jeudi 5 mars 2026"; empty when not found.
  QString nextMaintenanceText() const;
  QString commissioningText() const;
  QString lastPreventiveText() const;
  QString periodiciteText() const;
  // The question the confirmation dialog asks.
  QString deleteMessage() const;

  InterventionHistoryModel* interventions() const { return interventions_; }
  PanneHistoryModel* pannes() const { return pannes_; }
  EquipementHistoryRows* historyRows() const { return historyRows_; }

  // Reads the record and its histories again.
  Q_INVOKABLE void refresh();
  // The confirmation of a deletion opens on the record as it is now.
  Q_INVOKABLE void noteDeletionAsked();
  // Starts deleting the record and its history without waiting; a failure
  // ends in a message to the user. False, deleting nothing, when another
  // workstation changed the record since the confirmation opened: the user
  // is told, and is to be asked again.
  Q_INVOKABLE bool deleteEquipement();
  // What a failed deletion left done: "Les interventions ont été supprimées,
  // mais pas les pannes ni l'équipement." and the like.
  static QString partialDeletionText(bool interventionsDeleted, bool pannesDeleted);

 signals:
  void serviceChanged();
  void messagesChanged();
  void equipementIdChanged();
  void detailChanged();

 private:

  QPointer<VessaService> service_;
  // The record the open confirmation shows.
  std::shared_ptr<Equipement> askedFor_;
  QPointer<MessageQueue> messages_;
  QMetaObject::Connection serviceConnection_;
  QString equipementId_;
  std::shared_ptr<Equipement> equipement_;
  MaintenanceStatus status_ = MaintenanceStatus::aJour;
  std::optional<QDateTime> lastPreventive_;
  int periodiciteMois_ = 0;
  QDate next_;
  InterventionHistoryModel* interventions_;
  PanneHistoryModel* pannes_;
  EquipementHistoryRows* historyRows_;
};
