#pragma once
// The equipment register as the list screen shows it: every record of the
// equipment box, up-to-date ones first, then soon, then late (key order kept
// within a state), each with its state and next maintenance date worked out
// from the current day.
//
// Its query (ServiceListModel::query) narrows and orders the rows: the search
// looks in the name and the type; filters "state" (a MaintenanceStatus) and
// "type" (a type's name); orders "state" (the default), "name", "next" (next
// maintenance first) and "commissioning" (oldest first), ties in the state
// order.
//
// Rebuilds after the service's notifications and the box's own change events,
// one rebuild per burst. A rebuild that keeps the records' order only signals
// the rows that changed, and one that adds or removes records signals those
// rows, so that a view keeps its place; anything else resets the model.

#include <QDateTime>
#include <QStringList>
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
  // The types of the register, each once, in alphabetical order: the type filter's choices.
  Q_PROPERTY(QStringList types READ types NOTIFY typesChanged)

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
  QStringList shownIds() const override;

  int statusFilter() const { return statusFilter_; }
  void setStatusFilter(int status);
  QStringList types() const { return types_; }

 signals:
  void statusFilterChanged();
  void typesChanged();


 private:
  struct Row {
    std::shared_ptr<Equipement> equipement;
    MaintenanceStatus status = MaintenanceStatus::aJour;
    QDate next;  // the day of the next maintenance
  };

  void refresh() override;
  std::vector<Row> readRows() const;
  std::vector<Row> shownRows();
  void updateTypes();
  static bool sameContent(const Row& a, const Row& b);

  std::vector<Row> rows_;
  std::vector<Row> source_;  // every row, in the state order
  FoldedRowTexts folded_;
  QStringList types_;
  int statusFilter_ = -1;
};
