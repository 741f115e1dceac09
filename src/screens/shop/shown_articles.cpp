/*
 * Turns the keys the article table currently shows into text ids for the CSV export, keeping no
 * copy of them.
 */
#include "shown_articles.h"

#include "register_export.h"

void ShownArticles::setTable(QAbstractItemModel* table) {
  // A model of another class becomes null here and so clears the table.
  auto* source = qobject_cast<ArticleDataSource*>(table);
  if (source == table_) return;
  table_ = source;
  emit tableChanged();
}

bool ShownArticles::showsSelection() const { return table_ && table_->selected(); }

QStringList ShownArticles::shownIds() const {
  QStringList ids;
  if (!table_) return ids;
  const auto keys = table_->shownKeys();
  ids.reserve(qsizetype(keys.size()));
  for (const RecordKey& key : keys) ids.append(register_export::keyIdentity(key));
  return ids;
}
