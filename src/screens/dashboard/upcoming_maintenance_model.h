#pragma once
// The dashboard's "À venir" card: the equipment whose maintenance is late or
// due within 30 days, the earliest first, under the maintenance rule the
// service applies. Rebuilds after the service's notifications.

#include <QDate>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "equipement.h"
#include "maintenance_status.h"
#include "service_list_model.h"

class UpcomingMaintenanceModel : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  enum Role {
    EquipementIdRole = Qt::UserRole + 1,
    NomRole,
    DateTextRole,    // "05/03/2026"
    StatusRole,      // int: the MaintenanceStatus value
    StatusTextRole,  // "En retard", "Bientôt requise"
    PlanSubjectRole, // "Maintenance préventive — Presse hydraulique"
  };
  Q_ENUM(Role)

  explicit UpcomingMaintenanceModel(QObject* parent = nullptr);
  ~UpcomingMaintenanceModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The subject a reservation planning this maintenance gets.
  static QString planSubject(const QString& nom);

 private:
  struct Row {
    std::shared_ptr<Equipement> equipement;
    MaintenanceStatus status = MaintenanceStatus::aJour;
    QDate next;
  };

  void refresh() override;
  std::vector<Row> readRows() const;

  std::vector<Row> rows_;
};
