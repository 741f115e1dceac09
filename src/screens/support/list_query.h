#pragma once
// What a list shows of its register: the words searched, the filters on and
// the order chosen. One ListQuery per list, held by `ListQueries` (a QML
// singleton, one per engine: the application's life), so that a list found
// again after opening a record shows what it showed before.
//
//   EquipementListModel { query: ListQueries.of("equipements") }
//   query.search = "compresseur"; query.setFilter("state", 2); query.sort = "name"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class ListQuery : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Obtenu par ListQueries.of(nom)")
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  // Whether the title bar's search field is open (kept with the search).
  Q_PROPERTY(bool searchOpen READ searchOpen WRITE setSearchOpen NOTIFY searchOpenChanged)
  Q_PROPERTY(QVariantMap filters READ filters NOTIFY changed)
  // The order's name; empty: the list's own order.
  Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
  // A search or a filter is on: the list shows part of its register.
  Q_PROPERTY(bool narrowed READ narrowed NOTIFY changed)

 public:
  using QObject::QObject;

  QString search() const { return search_; }
  void setSearch(const QString& search);
  bool searchOpen() const { return searchOpen_; }
  void setSearchOpen(bool open);
  QVariantMap filters() const { return filters_; }
  QString sort() const { return sort_; }
  void setSort(const QString& sort);
  bool narrowed() const { return !words_.isEmpty() || !filters_.isEmpty(); }

  // The search's words, folded (search_text::fold).
  const QStringList& words() const { return words_; }
  // A filter's value; invalid when off.
  Q_INVOKABLE QVariant filter(const QString& name) const { return filters_.value(name); }
  // An invalid, null or empty value turns the filter off.
  Q_INVOKABLE void setFilter(const QString& name, const QVariant& value);
  // Every filter off and the search emptied; the order stays.
  Q_INVOKABLE void clear();

 signals:
  // The rows shown may differ: the words, a filter or the order changed.
  void changed();
  void searchChanged();
  void searchOpenChanged();

 private:
  QString search_;
  QStringList words_;
  bool searchOpen_ = false;
  QVariantMap filters_;
  QString sort_;
};

class ListQueries : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  // The query of the list named so, made on first use and kept.
  Q_INVOKABLE ListQuery* of(const QString& listName);

 private:
  QHash<QString, ListQuery*> queries_;
};

// The folded search text of each row of a list, made the first time a search
// needs it and kept until the rows are read again.
class FoldedRowTexts {
 public:
  void reset(size_t rows) {
    texts_.assign(rows, QString());
    ready_.assign(rows, false);
  }
  template <class TextOf>
  const QString& at(size_t row, TextOf textOf) {
    if (!ready_[row]) {
      texts_[row] = textOf();
      ready_[row] = true;
    }
    return texts_[row];
  }

 private:
  std::vector<QString> texts_;
  std::vector<bool> ready_;
};
