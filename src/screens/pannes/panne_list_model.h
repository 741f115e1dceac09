#pragma once
// Every breakdown of the register, newest first (key order kept between
// breakdowns of the same moment), each with the name of its equipment
// (looked up by key when a view first asks) and whether it is repaired.
//
// Rebuilds after the service's notifications and the breakdown box's own
// change events, one rebuild per burst, so that a renamed or deleted piece
// of equipment shows at once. A rebuild that keeps the rows in order only
// signals the rows that changed, and one that adds or removes breakdowns
// signals those rows, so that a view keeps its place; anything else resets
// the model.

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "panne.h"
#include "service_list_model.h"

// Its query narrows the rows: the search looks in the cause and the
// equipment's name; filters "state" ("enCours" or "reparees") and
// "equipement" (an equipment's id). The order stays latest first.
class PanneListModel : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  enum Role {
    PanneIdRole = Qt::UserRole + 1,
    CauseRole,
    SubtitleRole,    // "Équipement: …\nLe dd/MM/yyyy"
    RepairedRole,    // bool
    StatusTextRole,  // "En cours" / "Réparé"
  };
  Q_ENUM(Role)

  explicit PanneListModel(QObject* parent = nullptr);
  ~PanneListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  QStringList shownIds() const override;

  // Starts deleting the breakdown without waiting; the row goes when the box
  // reports it.
  Q_INVOKABLE void deletePanne(const QString& id);

 private:
  struct Row {
    std::shared_ptr<Panne> panne;
  };

  void refresh() override;
  std::vector<Row> readRows() const;
  std::vector<Row> shownRows();
  static bool sameContent(const Row& a, const Row& b);

  std::vector<Row> rows_;
  std::vector<Row> source_;  // every breakdown, latest first
  FoldedRowTexts folded_;
};
