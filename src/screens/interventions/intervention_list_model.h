#pragma once
// Every intervention of the register, latest start first; interventions
// that start at the same moment keep the box's key order (their ids as
// text). A row's title names its equipment, looked up by key when a view
// first asks for that equipment (a rebuild reads no equipment at all).
//
// Rebuilds after the service's notifications and the intervention box's own
// change events, one rebuild per burst, so that a renamed or deleted piece
// of equipment shows at once. Rows move to a fresh list with the smallest
// signals (see RecordListModel), so that a view keeps its place.

#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "intervention.h"
#include "service_list_model.h"

// Its query narrows and orders the rows: the search looks in the kind and the
// equipment's name; filters "kind" ("Préventive", "Corrective"), "urgent"
// (true), "period" ("30j": started in the last 30 days, "12m": in the last
// 12 months) and "equipement" (an equipment's id); orders "start" (latest
// first, the default), "cost" and "duration" (largest first), ties latest
// first.
class InterventionListModel : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  enum Role {
    InterventionIdRole = Qt::UserRole + 1,
    TitleRole,     // "Préventive sur Presse hydraulique"
    SubtitleRole,  // "Du dd/MM/yyyy au dd/MM/yyyy\nCoût: 1 200,00 €"
    UrgentRole,    // bool
  };
  Q_ENUM(Role)

  explicit InterventionListModel(QObject* parent = nullptr);
  ~InterventionListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  QStringList shownIds() const override;

  // Starts deleting the intervention without waiting; the row goes when the
  // box reports it.
  Q_INVOKABLE void deleteIntervention(const QString& id);

 private:
  struct Row {
    std::shared_ptr<Intervention> intervention;
    qint64 start = 0;  // list_order::localSortKey of the start
  };

  void refresh() override;
  std::vector<Row> readRows() const;
  std::vector<Row> shownRows();
  static bool sameContent(const Row& a, const Row& b);

  std::vector<Row> rows_;
  std::vector<Row> source_;  // every intervention, latest start first
  FoldedRowTexts folded_;
};
