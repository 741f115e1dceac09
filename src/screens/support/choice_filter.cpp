/*
 * Filtering happens in two stages. Whenever the choices or the roles change, each choice's text
 * and detail are folded once into folded_; a new search then only tests those strings and fills
 * shown_ with the positions that match. Rows are indexes into shown_, so the displayed values are
 * read from choices_ at that position. folded_ must therefore be rebuilt before shown_ is.
 */
#include "choice_filter.h"

#include <algorithm>

#include "search_text.h"

ChoiceFilter::ChoiceFilter(QObject* parent) : QAbstractListModel(parent) {}

void ChoiceFilter::setChoices(const QVariantList& choices) {
  choices_ = choices;
  readChoices();
}

void ChoiceFilter::setTextRole(const QString& role) {
  if (role == textRole_) return;
  textRole_ = role;
  readChoices();
}

void ChoiceFilter::setDetailRole(const QString& role) {
  if (role == detailRole_) return;
  detailRole_ = role;
  readChoices();
}

void ChoiceFilter::setSearch(const QString& search) {
  if (search == search_) return;
  search_ = search;
  emit searchChanged();
  // A search that folds to the same words, such as one differing only in case, still notifies but
  // leaves the rows and the view's state alone.
  const QStringList words = search_text::foldedWords(search);
  if (words == words_) return;
  words_ = words;
  select();
}

QString ChoiceFilter::textOf(int choice) const {
  return choices_[choice].toMap().value(textRole_).toString();
}

QString ChoiceFilter::detailOf(int choice) const {
  return detailRole_.isEmpty() ? QString()
                               : choices_[choice].toMap().value(detailRole_).toString();
}

void ChoiceFilter::readChoices() {
  folded_.clear();
  folded_.reserve(size_t(choices_.size()));
  // The space keeps the end of the text and the start of the detail from running together into a
  // false match.
  for (int i = 0; i < choices_.size(); ++i)
    folded_.push_back(search_text::fold(textOf(i) + QLatin1Char(' ') + detailOf(i)));
  emit choicesChanged();
  select();
}

void ChoiceFilter::select() {
  const int before = count();
  beginResetModel();
  shown_.clear();
  for (int i = 0; i < int(folded_.size()); ++i)
    if (search_text::containsAll(folded_[size_t(i)], words_)) shown_.push_back(i);
  endResetModel();
  if (count() != before) emit countChanged();
}

int ChoiceFilter::choiceIndexAt(int row) const {
  return row >= 0 && row < count() ? shown_[size_t(row)] : -1;
}

int ChoiceFilter::rowOfChoice(int choiceIndex) const {
  // The binary search relies on shown_ being ascending, which select() ensures by walking the
  // choices in order. With shown_ = {1, 4, 7}, choice 4 gives row 1, while choice 5 lands on 7 and
  // gives -1.
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), choiceIndex);
  return it != shown_.end() && *it == choiceIndex ? int(it - shown_.begin()) : -1;
}

int ChoiceFilter::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant ChoiceFilter::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const int choice = shown_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case TextRole: return textOf(choice);
    case DetailRole: return detailOf(choice);
    case ChoiceIndexRole: return choice;
  }
  return {};
}

QHash<int, QByteArray> ChoiceFilter::roleNames() const {
  // Not "text": a delegate (a button) has a text of its own.
  return {{TextRole, "choiceText"}, {DetailRole, "choiceDetail"}, {ChoiceIndexRole, "choiceIndex"}};
}
