/*
 * A flat list model over a vector of chips: setChoices() replaces the rows with a reset, while
 * select() compares each row with a list of keys and announces just the rows that flip.
 */
#include "collaborateur_chips.h"

int CollaborateurChips::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(chips_.size());
}

QVariant CollaborateurChips::data(const QModelIndex& index, int role) const {
  // A row out of range, or an index with a parent, gives an empty value before chips_ is read.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Chip& chip = chips_[index.row()];
  switch (role) {
    case Key: return qint64(chip.key);
    case Name:
    case Qt::DisplayRole: return chip.name;
    case Selected: return chip.selected;
    default: return {};
  }
}

QHash<int, QByteArray> CollaborateurChips::roleNames() const {
  return {{Key, "key"}, {Name, "name"}, {Selected, "selected"}};
}

void CollaborateurChips::setChoices(QList<Chip> chips) {
  beginResetModel();
  chips_ = std::move(chips);
  endResetModel();
}

// The keys are the complete selection, so a chip left out is unselected. A key without a chip is
// ignored.
void CollaborateurChips::select(const QList<int64_t>& keys) {
  for (qsizetype row = 0; row < chips_.size(); ++row) {
    const bool selected = keys.contains(chips_[row].key);
    if (selected == chips_[row].selected) continue;
    chips_[row].selected = selected;
    emit dataChanged(index(int(row)), index(int(row)), {Selected});
  }
}
