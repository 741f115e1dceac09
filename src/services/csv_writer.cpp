/*
 * Turns values into Fields, and Fields into the bytes of a table. The functions named after a kind
 * of value fix its spelling and say whether a user typed it; encoded() then guards and quotes that
 * text, and Writer::append() joins the results into one line. Of these functions only text() marks
 * its field as typed, so choosing text() or label() decides whether a cell is guarded.
 */
#include "csv_writer.h"

#include "french_format.h"
#include "money.h"

namespace csv {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");
const QByteArray kRowEnd("\r\n");

// Spreadsheets start a formula with these, in their ASCII and full-width
// forms, and many drop leading blanks (any space or control character,
// no-break spaces too) before looking.
bool isFormulaStart(char32_t c) {
  switch (c) {
    case U'=':
    case U'+':
    case U'-':
    case U'@':
    case U'\uFF1D':  // ＝
    case U'\uFF0B':  // ＋
    case U'\uFF0D':  // －
    case U'\uFF20':  // ＠
      return true;
    default:
      return false;
  }
}

bool isBlank(char32_t c) {
  // Other_Format covers invisible characters such as the zero-width space U+200B, which isSpace()
  // does not report.
  return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control ||
         QChar::category(c) == QChar::Other_Format;
}

bool looksLikeFormula(const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    // Only the first character that is not blank decides: "  =1" is a formula, "a=1" is not.
    if (isBlank(c)) continue;
    return isFormulaStart(c);
  }
  return false;
}

// A spreadsheet may take a comma or a tab for the separator as well.
bool needsQuotes(const QString& text) {
  for (const QChar c : text)
    if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char('\t') ||
        c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      return true;
  return false;
}

}  // namespace

Field text(const QString& value) {
  return {value, true};
}

Field label(const QString& value) {
  return {value, false};
}

Field date(const QDateTime& value) {
  return {value.isValid() ? french_format::shortDate(value) : QString(), false};
}

Field date(const QDate& value) {
  return {french_format::shortDate(value), false};
}

Field dateTime(const QDateTime& value) {
  if (!value.isValid()) return {};
  // Day and time are both taken from the converted value: 23:30 UTC reads 00:30 on the next day
  // where local time is one hour ahead.
  const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
  return {french_format::shortDate(local.date()) + QLatin1Char(' ') +
              local.time().toString(QStringLiteral("HH:mm")),
          false};
}

Field amount(double value) {
  return {money::format(value, money::Style::Csv), false};
}

Field integer(int64_t value) {
  return {QString::number(value), false};
}

QString guarded(const Field& field) {
  return field.typed && looksLikeFormula(field.text) ? QLatin1Char('\'') + field.text : field.text;
}

QString encoded(const Field& field) {
  // The guard comes before the quoting so that the apostrophe lies inside the quotes: a typed
  // =A1;B1 becomes "'=A1;B1".
  QString text = guarded(field);
  if (!needsQuotes(text)) return text;
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

Writer::Writer(const QStringList& header) {
  bytes_ = kByteOrderMark;
  std::vector<Field> fields;
  fields.reserve(size_t(header.size()));
  for (const QString& title : header) fields.push_back(label(title));
  // The header goes through append(), not addRow(), so rowCount() leaves it out.
  append(fields);
}

void Writer::addRow(const std::vector<Field>& fields) {
  append(fields);
  ++rows_;
}

void Writer::append(const std::vector<Field>& fields) {
  QString line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += QLatin1Char(';');
    line += encoded(fields[i]);
  }
  bytes_ += line.toUtf8();
  bytes_ += kRowEnd;
}

}  // namespace csv
