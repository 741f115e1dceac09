/*
 * Folding works one character at a time: fold() walks the text and handles spacing itself, while
 * appendFolded() turns each other character into base letters. foldedWords() puts a search through
 * the same fold(), so containsAll() can compare plain substrings with no case or accent rules of
 * its own.
 */
#include "search_text.h"

namespace search_text {
namespace {

// A letter's base without its accents, lower case; ligatures give two letters.
void appendFolded(QString& out, QChar c) {
  // The letters listed in the switch have no canonical decomposition, so the accent removal below
  // would leave them as they are.
  const char16_t u = c.unicode();
  if (u < 0x80) {
    out.append(c.toLower());
    return;
  }
  switch (u) {
    case u'Œ': case u'œ': out.append(u"oe"); return;
    case u'Æ': case u'æ': out.append(u"ae"); return;
    case u'ß': out.append(u"ss"); return;
    case u'Ø': case u'ø': out.append(u'o'); return;
    case u'Đ': case u'đ': out.append(u'd'); return;
    case u'Ł': case u'ł': out.append(u'l'); return;
    case u'\u00A0': case u'\u202F': out.append(u' '); return;  // no-break spaces
    case u'’': out.append(u'\''); return;
  }
  if (c.category() == QChar::Mark_NonSpacing) return;  // a combining accent
  if (c.decompositionTag() == QChar::Canonical) {
    // The decomposition starts with the base letter; the accents follow it.
    const QString parts = c.decomposition();
    for (QChar part : parts) {
      if (part.category() == QChar::Mark_NonSpacing) continue;
      // "É" decomposes to "E" and an accent; the accent is skipped and "E" comes back through the
      // ASCII branch as "e".
      appendFolded(out, part);
    }
    return;
  }
  out.append(c.toLower());
}

}  // namespace

QString fold(QStringView text) {
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (QChar c : text) {
    if (c.isSpace()) {
      // Spaces are only noted here and written before the next character, so leading and trailing
      // runs add nothing.
      pendingSpace = !out.isEmpty();
      continue;
    }
    if (pendingSpace) out.append(u' ');
    pendingSpace = false;
    appendFolded(out, c);
  }
  return out;
}

QStringList foldedWords(QStringView search) {
  // Without SkipEmptyParts, a blank search would give one empty word instead of none.
  return fold(search).split(u' ', Qt::SkipEmptyParts);
}

// Words may match in any order and inside longer words: "elec pompe" finds "pompe electrique".
bool containsAll(QStringView folded, const QStringList& words) {
  for (const QString& word : words)
    if (!folded.contains(word)) return false;
  return true;
}

}  // namespace search_text
