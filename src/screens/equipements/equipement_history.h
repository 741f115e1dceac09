#pragma once
// The two histories of one piece of equipment (its interventions and its
// breakdowns, in the box's key order) and the rows of the detail page that
// show them under their headings.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "intervention.h"
#include "panne.h"

class InterventionHistoryModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // "Préventive" or "Corrective"
    DateTextRole,                 // start day, dd/MM/yyyy
    UrgentRole,
    CostTextRole,  // "1 234,50 €"
    IdRole,
  };
  Q_ENUM(Role)

  using QAbstractListModel::QAbstractListModel;

  // Resets the model, unless these are the records it already shows.
  void setRecords(std::vector<std::shared_ptr<Intervention>> records);
  const std::vector<std::shared_ptr<Intervention>>& records() const { return records_; }
  int count() const { return int(records_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  std::vector<std::shared_ptr<Intervention>> records_;
};

class PanneHistoryModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    CauseRole = Qt::UserRole + 1,
    DateTextRole,  // breakdown day, dd/MM/yyyy
    IdRole,
  };
  Q_ENUM(Role)

  using QAbstractListModel::QAbstractListModel;

  void setRecords(std::vector<std::shared_ptr<Panne>> records);
  const std::vector<std::shared_ptr<Panne>>& records() const { return records_; }
  int count() const { return int(records_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  std::vector<std::shared_ptr<Panne>> records_;
};

// The whole detail page as one list, so that it scrolls as one view that
// creates delegates only for what is on screen, however long a history is:
//   the information card's row, heading "Historique des interventions", the
//   intervention rows or one empty row, heading "Historique des pannes", the
//   breakdown rows or one empty row.
// (The card is a row rather than the view's header: Qt 6.4 does not create a
// ListView header or footer declared in a file with ComponentBehavior: Bound.)
class EquipementHistoryRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role {
    RowKindRole = Qt::UserRole + 1,  // "info", "heading", "empty", "intervention", "panne"
    TextRole,      // heading, empty text, intervention type or breakdown cause
    DateTextRole,  // rows of records only
    UrgentRole,    // interventions only
    CostTextRole,  // interventions only
    RecordIdRole,  // the intervention's or breakdown's id; empty on other rows
  };
  Q_ENUM(Role)

  EquipementHistoryRows(InterventionHistoryModel* interventions, PanneHistoryModel* pannes,
                        QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  int interventionRows() const;

  QPointer<InterventionHistoryModel> interventions_;
  QPointer<PanneHistoryModel> pannes_;
};
