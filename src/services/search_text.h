#pragma once
// What a list's search compares: texts folded so that case and accents do
// not count. "Électricité" and "electricite" fold alike, "Œuvre" to
// "oeuvre", "Straße" to "strasse".

#include <QString>
#include <QStringList>
#include <QStringView>

namespace search_text {

// Lower case, accents dropped, ligatures spelled out, every run of spaces one
// space, no space at either end.
QString fold(QStringView text);

// The words of a search as fold() gives them; none for a blank search.
QStringList foldedWords(QStringView search);

// Whether every word (folded) occurs somewhere in `folded` (a fold() result);
// no word: everything matches.
bool containsAll(QStringView folded, const QStringList& words);

}  // namespace search_text
