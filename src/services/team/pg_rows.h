#pragma once
// How each record kind lies in its table on the server: its columns (typed,
// in order) and the conversions of a record to bound parameters and of a
// row back to a record. One specialisation of PgRows per kind, in
// pg_rows.cpp; the tables' names come from the kinds' table
// (stored_kinds.h), so a new kind is one more specialisation.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

#include "pg_connection.h"

enum class PgColumnType {
  Text,
  BigInt,
  Real,
  Flag,
  Time,       // an instant, sent and read as milliseconds since 1970
  BigIntList  // a list of integers
};

struct PgColumn {
  const char* name;
  PgColumnType type;
  bool nullable = false;
};

// The SQL type of a column ("timestamptz", "bigint[]", …).
QByteArray pgSqlType(PgColumnType type);
// The expression that turns parameter $n into the column's value.
QByteArray pgParameterExpression(PgColumnType type, int n);
// The expression that reads a column back in the form the conversions take.
QByteArray pgSelectExpression(const PgColumn& column);

// Text forms of the parameters.
PgValue pgText(const QString& text);
PgValue pgInteger(qint64 n);
PgValue pgReal(double x);
PgValue pgFlag(bool b);
// Refuses an invalid date-time (std::invalid_argument): nothing could read it back.
PgValue pgTime(const QDateTime& time);
PgValue pgIntegers(const QList<qint64>& list);
QDateTime pgReadTime(const PgResult& result, int row, int column);
QList<qint64> pgReadIntegers(const PgResult& result, int row, int column);

// The table of one record kind: the box name in lower case with an
// underscore before each capital ("kanbanTasks" -> "kanban_tasks").
QByteArray pgTableName(const QString& boxName);

template <class E>
struct PgRows {
  // The fields' columns, in the order of values() and read().
  static const QList<PgColumn>& columns();
  static QList<PgValue> values(const E& record);
  // The record from the row's columns first .. first + columns().size() - 1.
  static std::shared_ptr<E> read(const PgResult& result, int row, int first);
};
