#pragma once
// The articles the shop's table shows, for the CSV export: while its search,
// its "À commander" filter or its order is on, the rows of every page, in
// their order; else none (the export then writes the whole register).
//
//   ShownArticles { id: shownArticles; table: shop.table }
//   CsvExportButton { registerName: "articles"; list: shownArticles }

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "article_data_source.h"
#include "shown_rows.h"

class ShownArticles : public QObject, public ShownRows {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(ShownRows)
  // The shop's table (an ArticleDataSource); anything else shows no rows.
  Q_PROPERTY(QAbstractItemModel* table READ table WRITE setTable NOTIFY tableChanged)

 public:
  using QObject::QObject;

  QAbstractItemModel* table() const { return table_; }
  void setTable(QAbstractItemModel* table);

  bool showsSelection() const override;
  // The articles' keys, "12" or "s:" and a text key.
  QStringList shownIds() const override;

 signals:
  void tableChanged();

 private:
  QPointer<ArticleDataSource> table_;
};
