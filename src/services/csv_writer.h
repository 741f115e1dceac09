#pragma once
// Tables written for a French spreadsheet: UTF-8 with a byte-order mark, ";"
// between fields, CRLF after every row, a field quoted (its quotes doubled)
// when it holds ";", ",", a tab, a quote or a line break. Dates are dd/MM/yyyy, amounts
// have a decimal comma and no currency sign or grouping.
//
// Texts typed by users may start like a formula ("=", "+", "-", "@" or their
// full-width forms after any blanks); a spreadsheet would run them, so they
// get a leading apostrophe. Values the writer formats itself
// (a negative amount "-3,50") are written as they are.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace csv {

struct Field {
  QString text;
  // Typed by a user: guarded against being read as a formula.
  bool typed = false;
};

// A text as the user typed it.
Field text(const QString& value);
// A text of the application's own (labels, states, identifiers it made).
Field label(const QString& value);
// The local day "05/03/2026"; empty for an invalid date.
Field date(const QDateTime& value);
Field date(const QDate& value);
// The local day and time "05/03/2026 14:30"; empty for an invalid date.
Field dateTime(const QDateTime& value);
// Two decimals after a comma, cents rounded half away from zero, no
// grouping: 1234.5 -> "1234,50", -3.5 -> "-3,50". Empty when not finite.
Field amount(double value);
Field integer(int64_t value);

// The text a spreadsheet reads back as the field's own: the apostrophe put
// before a typed text that starts like a formula.
QString guarded(const Field& field);
// The field as it stands in the file between separators.
QString encoded(const Field& field);

class Writer {
 public:
  explicit Writer(const QStringList& header);

  void addRow(const std::vector<Field>& fields);
  void addRow(std::initializer_list<Field> fields) { addRow(std::vector<Field>(fields)); }

  int rowCount() const { return rows_; }
  // The byte-order mark, the header row, then the rows.
  QByteArray bytes() const { return bytes_; }

 private:
  void append(const std::vector<Field>& fields);

  QByteArray bytes_;
  int rows_ = 0;
};

}  // namespace csv
