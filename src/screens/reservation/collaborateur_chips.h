#pragma once
// The chips of the reservation form: one per collaborator offered, in the
// box's key order, with its key, its full name and whether it is chosen.
// Choosing or leaving one changes that row only, so a view keeps its
// delegates and the keyboard focus stays on the chip pressed.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

class CollaborateurChips : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role { Key = Qt::UserRole + 1, Name, Selected };
  struct Chip {
    int64_t key = 0;
    QString name;
    bool selected = false;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The collaborators offered, none chosen.
  void setChoices(QList<Chip> chips);
  // The chips of these keys are chosen, the others not.
  void select(const QList<int64_t>& keys);

 private:
  QList<Chip> chips_;
};
