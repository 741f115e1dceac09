#pragma once
// The equipment register as the list screen shows it: every record of the
// equipment box, up-to-date ones first, then soon, then late (key order kept
// within a state), each with its state and next maintenance date worked out
// from the current day.
//
// Rebuilds after the service's notifications and the box's own change events,
// one rebuild per burst. A rebuild that keeps the records' order only signals
// the rows that changed, and one that adds or removes records signals those
// rows, so that a view keeps its place; anything else resets the model.

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "equipement.h"
#include "service_list_model.h"

class EquipementListModel : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT
  // Only the equipment in this MaintenanceStatus; -1 (the default): all.
  Q_PROPERTY(int statusFilter READ statusFilter WRITE setStatusFilter NOTIFY statusFilterChanged)

 public:
  enum Role {
    EquipementIdRole = Qt::UserRole + 1,
    NomRole,
    TypeRole,
    StatusRole,      // int: the MaintenanceStatus value
    StatusIconRole,  // "check", "warning_amber", "error_outline"
    SubtitleRole,    // "Type: …\nProch. maint: dd/MM/yyyy"
  };
  Q_ENUM(Role)

  explicit EquipementListModel(QObject* parent = nullptr);
  ~EquipementListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int statusFilter() const { return statusFilter_; }
  void setStatusFilter(int status);

 signals:
  void statusFilterChanged();


 private:
  struct Row {
    std::shared_ptr<Equipement> equipement;
    MaintenanceStatus status = MaintenanceStatus::aJour;
    QDate next;  // the day of the next maintenance
  };

  void refresh() override;
  std::vector<Row> readRows() const;
  static bool sameContent(const Row& a, const Row& b);

  std::vector<Row> rows_;
  int statusFilter_ = -1;
};
