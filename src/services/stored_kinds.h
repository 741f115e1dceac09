#pragma once
// The record kinds the register keeps, one row each (stored_kinds.cpp).
// Start-up opens their boxes in the table's order, closing and a restore
// close them in it, a backup lists them in it, and the folder's own files,
// the command line and the backup messages read each kind's name and label
// from it. A new record kind is one more row, plus its register's accessor
// in the data service.

#include <QString>

#include <cstddef>
#include <memory>
#include <typeindex>
#include <vector>

class StoredBox;

struct StoredKind {
  // The box's name; its files are this name lower-cased.
  QString boxName;
  // French, for backups and the command line.
  QString label;
  // Backups written before this kind existed lack its box; they restore
  // with the box empty.
  bool addedLater = false;
  // The record type, for the data service's typed accessors.
  std::type_index type;
  // A holder for the kind's box and its register.
  std::unique_ptr<StoredBox> (*makeStoredBox)();
};

// Every kind, in order.
const std::vector<StoredKind>& storedKinds();
// Every kind's box name, in the same order.
const std::vector<QString>& storedBoxNames();
// The row of the kind whose records are `type`; aborts on a type with no row.
std::size_t storedKindIndex(std::type_index type);
// The label of the box named `boxName` (the name itself for an unknown one).
QString storedKindLabel(const QString& boxName);
