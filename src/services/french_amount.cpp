/*
 * Reads a finished amount with read() and trims one still being typed with typingFilter(). read()
 * removes the outer blanks and one sign, splits the text at its single decimal mark, lets
 * ungrouped() check the spacing of the whole part, then applies the field's rules; the first check
 * that fails decides the problem reported. typingFilter() is looser, because it must keep
 * unfinished texts such as "1 2", which read() refuses.
 */
#include "french_amount.h"

#include <QStringList>

#include <cmath>

namespace french_amount {

namespace {

bool isGroupSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool allDigits(QStringView text) {
  for (const QChar c : text)
    if (!isAsciiDigit(c)) return false;
  return true;
}

// "1 200" -> "1200"; empty when the groups are not 1-3 digits then threes.
// An empty text stays empty (",75" has no whole part).
std::optional<QString> ungrouped(QStringView wholePart) {
  QString digits;
  qsizetype groupStart = 0;
  bool grouped = false;
  // Runs one step past the end so that the last group is checked by the same code: "1 200" closes
  // "1" at i = 1 and "200" at i = 5.
  for (qsizetype i = 0; i <= wholePart.size(); ++i) {
    if (i < wholePart.size() && !isGroupSpace(wholePart[i])) continue;
    const QStringView group = wholePart.sliced(groupStart, i - groupStart);
    const bool first = groupStart == 0;
    // A space ends this group, so the size limits apply from here on; "1200" has no space and
    // passes whole, while "12 00" fails on its second group.
    if (i < wholePart.size()) grouped = true;
    if (!allDigits(group)) return std::nullopt;
    if (grouped && (first ? group.isEmpty() || group.size() > 3 : group.size() != 3))
      return std::nullopt;
    digits += group;
    groupStart = i + 1;
  }
  return digits;
}

QString ambiguityMessage(const QString& whole, const QString& decimals) {
  QString shortDecimals = decimals;
  while (shortDecimals.endsWith(QLatin1Char('0'))) shortDecimals.chop(1);
  // "1" and "200" offer 1200 or 1,2; with "000" no decimals are left, so the choice is 1000 or 1.
  const QString asDecimal =
      shortDecimals.isEmpty() ? whole : whole + QLatin1Char(',') + shortDecimals;
  return QStringLiteral("Montant ambigu : écrivez %1 ou %2").arg(whole + decimals, asDecimal);
}

}  // namespace

Reading read(const QString& text, Rules rules) {
  Reading reading;
  QString t = text.trimmed();
  if (t.isEmpty()) {
    reading.problem = Problem::Empty;
    return reading;
  }
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
    negative = true;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1Char('+'))) {
    t.remove(0, 1);
  }
  const qsizetype comma = t.indexOf(QLatin1Char(','));
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  const qsizetype marks = t.count(QLatin1Char(',')) + t.count(QLatin1Char('.'));
  // Set ahead of the checks, so each bare return below reports NotANumber.
  reading.problem = Problem::NotANumber;
  if (marks > 1) return reading;
  // Without a mark the whole text is the whole part and the decimals are empty.
  const qsizetype mark = marks == 0 ? t.size() : (comma >= 0 ? comma : point);
  const auto whole = ungrouped(QStringView(t).first(mark));
  const QString decimals = mark < t.size() ? t.sliced(mark + 1) : QString();
  if (!whole || !allDigits(decimals) || (whole->isEmpty() && decimals.isEmpty())) return reading;

  // Tested before the decimal limit and the sign, so "1.200" in a whole-number field, or "-1.200",
  // still gets the message with both spellings. "1,200" is not ambiguous: it reads as 1.2.
  if (point >= 0 && decimals.size() == 3) {
    reading.problem = Problem::Ambiguous;
    reading.ambiguity = ambiguityMessage(whole->isEmpty() ? QStringLiteral("0") : *whole, decimals);
    return reading;
  }
  if (rules.maxDecimals >= 0 && decimals.size() > rules.maxDecimals) return reading;
  if (negative) {
    reading.problem = Problem::Negative;
    return reading;
  }

  if (rules.maxDecimals == 0) {
    // Exact integer arithmetic: above 2^53 a double would round the limit away.
    bool ok = false;
    const qulonglong value = whole->toULongLong(&ok);
    // The conversion also fails when the digits overflow 64 bits, hence TooLarge. maxWhole must
    // not be negative, as the cast would make it a huge limit.
    if (!ok || value > qulonglong(rules.maxWhole)) {
      reading.problem = Problem::TooLarge;
      return reading;
    }
    reading.whole = int64_t(value);
    reading.value = double(value);
    reading.problem = Problem::None;
    return reading;
  }
  bool ok = false;
  const double value = (*whole + QLatin1Char('.') + decimals).toDouble(&ok);
  if (!ok || !std::isfinite(value)) return reading;
  reading.value = value;
  reading.problem = Problem::None;
  return reading;
}

QString typingFilter(const QString& text) {
  qsizetype end = 0;
  bool markSeen = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A space or mark counts only right after a digit, so "1  2" is cut to "1 " and "-5" to
    // nothing.
    const bool afterDigit = i > 0 && isAsciiDigit(text[i - 1]);
    if (isAsciiDigit(c)) {
      end = i + 1;
    } else if (afterDigit && !markSeen &&
               (isGroupSpace(c) || c == QLatin1Char(',') || c == QLatin1Char('.'))) {
      // Once a mark is seen, spaces are refused too: "1,5 2" keeps "1,5".
      markSeen = !isGroupSpace(c);
      end = i + 1;
    } else {
      break;
    }
  }
  return text.first(end);
}

}  // namespace french_amount
