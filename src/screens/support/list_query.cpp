/*
 * Keeps the search, filters and order of each named list and announces changes. The setters ignore
 * a value equal to the stored one, so a binding that writes it back starts no loop.
 */
#include "list_query.h"

#include "search_text.h"

void ListQuery::setSearch(const QString& search) {
  if (search == search_) return;
  search_ = search;
  const QStringList words = search_text::foldedWords(search);
  // A space typed after a word changes nothing shown.
  const bool sameWords = words == words_;
  words_ = words;
  emit searchChanged();
  if (!sameWords) emit changed();
}

void ListQuery::setSearchOpen(bool open) {
  if (open == searchOpen_) return;
  searchOpen_ = open;
  emit searchOpenChanged();
}

void ListQuery::setSort(const QString& sort) {
  if (sort == sort_) return;
  sort_ = sort;
  emit changed();
}

void ListQuery::setFilter(const QString& name, const QVariant& value) {
  // The number 0 and false still count as filters; a null value or an empty string does not.
  const bool off = !value.isValid() || value.isNull() ||
                   (value.typeId() == QMetaType::QString && value.toString().isEmpty());
  if (off) {
    if (filters_.remove(name) > 0) emit changed();
    return;
  }
  if (filters_.value(name) == value) return;
  filters_.insert(name, value);
  emit changed();
}

void ListQuery::clear() {
  if (search_.isEmpty() && filters_.isEmpty()) return;
  // Emptied directly, not through the setters, so that listeners get one changed() with everything
  // already cleared.
  search_.clear();
  words_.clear();
  filters_.clear();
  emit searchChanged();
  emit changed();
}

ListQuery* ListQueries::of(const QString& listName) {
  // A reference into the hash: a new name inserts a null pointer, and the assignment below fills
  // that entry.
  ListQuery*& query = queries_[listName];
  if (!query) {
    query = new ListQuery(this);
    // Owned here, never by the page that asked.
    QQmlEngine::setObjectOwnership(query, QQmlEngine::CppOwnership);
  }
  return query;
}
