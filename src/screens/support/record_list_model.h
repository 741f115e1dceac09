#pragma once
// The base of the screens' list models: moves the rows a view shows to a
// freshly read and sorted list with the smallest signals that describe the
// change, so that a view keeps its place and its delegates.
//
//   - the same records in the same order: rows whose content changed are
//     signalled (dataChanged), nothing else;
//   - records added or removed, the others keeping their relative order:
//     one removal per run of gone rows, one insertion per run of new rows;
//   - anything else (a record moved by its new sort key): a reset.

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class RecordListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  using QAbstractListModel::QAbstractListModel;

 protected:
  // `rows` becomes `next`. `idOf(row)` is the record's identity (a text);
  // `sameContent(a, b)` tells whether two rows of one record show the same.
  // Returns whether the number of rows changed.
  template <class Row, class IdOf, class SameContent>
  bool replaceRows(std::vector<Row>& rows, std::vector<Row> next, IdOf idOf,
                   SameContent sameContent) {
    const size_t sizeBefore = rows.size();

    // The usual notification changes nothing or edits records in place: the
    // same records in the same order need no search.
    bool sameOrder = next.size() == rows.size();
    for (size_t i = 0; sameOrder && i < next.size(); ++i) sameOrder = idOf(next[i]) == idOf(rows[i]);
    if (!sameOrder) reorderLike(rows, next, idOf);

    // Same identities in the same order now: the rows take their new records,
    // and those that look different are signalled.
    int firstChanged = -1;
    int lastChanged = -1;
    for (size_t i = 0; i < next.size(); ++i) {
      if (!sameContent(rows[i], next[i])) {
        if (firstChanged < 0) firstChanged = int(i);
        lastChanged = int(i);
      }
      rows[i] = std::move(next[i]);
    }
    if (firstChanged >= 0) emit dataChanged(index(firstChanged), index(lastChanged));
    return rows.size() != sizeBefore;
  }

 private:
  // Brings `rows` to the identities and order of `next` by removals and
  // insertions, or else by a reset; contents are left to replaceRows.
  template <class Row, class IdOf>
  void reorderLike(std::vector<Row>& rows, const std::vector<Row>& next, IdOf idOf) {
    const auto reset = [&] {
      beginResetModel();
      rows = next;
      endResetModel();
    };
    QSet<QString> oldIds;
    QSet<QString> newIds;
    oldIds.reserve(qsizetype(rows.size()));
    newIds.reserve(qsizetype(next.size()));
    for (const Row& r : rows) oldIds.insert(idOf(r));
    for (const Row& r : next) newIds.insert(idOf(r));

    // Removals and insertions alone reach the new order only when the rows
    // on both sides keep their relative order, and identities are unique (a
    // record stored under a key other than its id could repeat one).
    bool keptInOrder =
        oldIds.size() == qsizetype(rows.size()) && newIds.size() == qsizetype(next.size());
    if (keptInOrder) {
      size_t j = 0;
      for (const Row& r : rows) {
        if (!newIds.contains(idOf(r))) continue;
        while (j < next.size() && !oldIds.contains(idOf(next[j]))) ++j;
        if (j == next.size() || idOf(next[j]) != idOf(r)) {
          keptInOrder = false;
          break;
        }
        ++j;
      }
    }
    if (!keptInOrder) return reset();

    // Removals, last run first so that earlier positions stay valid.
    for (int i = int(rows.size()) - 1; i >= 0;) {
      if (newIds.contains(idOf(rows[size_t(i)]))) {
        --i;
        continue;
      }
      int first = i;
      while (first > 0 && !newIds.contains(idOf(rows[size_t(first - 1)]))) --first;
      beginRemoveRows({}, first, i);
      rows.erase(rows.begin() + first, rows.begin() + i + 1);
      endRemoveRows();
      i = first - 1;
    }
    // Insertions at their final positions, first run first.
    for (size_t i = 0; i < next.size();) {
      if (oldIds.contains(idOf(next[i]))) {
        ++i;
        continue;
      }
      size_t last = i;
      while (last + 1 < next.size() && !oldIds.contains(idOf(next[last + 1]))) ++last;
      beginInsertRows({}, int(i), int(last));
      rows.insert(rows.begin() + qsizetype(i), next.begin() + qsizetype(i),
                  next.begin() + qsizetype(last) + 1);
      endInsertRows();
      i = last + 1;
    }
  }
};
