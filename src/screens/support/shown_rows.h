#pragma once
// What the CSV export takes from the screen it starts from: whether the rows
// shown differ from the register as it stands (a search, a filter or an
// order is on) and which they are, in their order. Every list model is one
// (ServiceListModel); a table that is no list model gets a small adapter
// (the shop's ShownArticles).
//
//   class MyRows : public QObject, public ShownRows {
//     Q_OBJECT
//     Q_INTERFACES(ShownRows)
//     ...
//   };

#include <QObject>
#include <QStringList>

class ShownRows {
 public:
  virtual ~ShownRows() = default;
  // The rows shown are a selection, or another order, of the register's.
  virtual bool showsSelection() const = 0;
  // The identities of the rows shown, in their order, as
  // register_export::snapshot() reads them.
  virtual QStringList shownIds() const = 0;
};

#define ShownRows_iid "org.ornavel.ShownRows"
Q_DECLARE_INTERFACE(ShownRows, ShownRows_iid)
