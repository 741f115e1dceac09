#pragma once
// A reader of the tests' own for the files the CSV writer makes, written from
// the rules the files must follow rather than from the writer: a byte-order
// mark, then rows ended by CRLF, fields split on ";", a quoted field may hold
// anything, a doubled quote inside it is one quote. Whatever breaks a rule is
// reported, so that a test sees a malformed file instead of odd values.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace csv_test {

struct Table {
  QList<QStringList> rows;  // the header row first
  QString error;            // empty when the file follows the rules
};

inline Table parse(const QByteArray& bytes) {
  Table table;
  const QByteArray bom("\xEF\xBB\xBF");
  if (!bytes.startsWith(bom)) {
    table.error = QStringLiteral("no byte-order mark");
    return table;
  }
  const QString text = QString::fromUtf8(bytes.mid(bom.size()));
  if (text.toUtf8() != bytes.mid(bom.size())) {
    table.error = QStringLiteral("not UTF-8");
    return table;
  }
  QStringList row;
  QString field;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the current field was quoted and has closed
  bool fieldStarted = false;
  qsizetype i = 0;
  auto fail = [&](const QString& why) {
    table.error = why + QStringLiteral(" at character %1").arg(i);
  };
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < text.size() && text.at(i + 1) == u'"') {
          field += u'"';
          i += 2;
          continue;
        }
        quoted = false;
        wasQuoted = true;
      } else {
        field += c;
      }
      ++i;
      continue;
    }
    if (c == u';') {
      row << field;
      field.clear();
      wasQuoted = fieldStarted = false;
    } else if (c == u'\r') {
      if (i + 1 >= text.size() || text.at(i + 1) != u'\n') {
        fail(QStringLiteral("bare CR outside quotes"));
        return table;
      }
      row << field;
      table.rows << row;
      row.clear();
      field.clear();
      wasQuoted = fieldStarted = false;
      ++i;
    } else if (c == u'\n') {
      fail(QStringLiteral("bare LF outside quotes"));
      return table;
    } else if (c == u'"') {
      if (fieldStarted || wasQuoted) {
        fail(QStringLiteral("quote inside an unquoted field"));
        return table;
      }
      quoted = true;
      fieldStarted = true;
    } else {
      if (wasQuoted) {
        fail(QStringLiteral("text after a closing quote"));
        return table;
      }
      field += c;
      fieldStarted = true;
    }
    ++i;
  }
  if (quoted)
    fail(QStringLiteral("unterminated quote"));
  else if (fieldStarted || wasQuoted || !row.isEmpty())
    fail(QStringLiteral("last row without CRLF"));
  return table;
}

inline Table read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("cannot open ") + path};
  return parse(file.readAll());
}

}  // namespace csv_test
