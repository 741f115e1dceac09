#pragma once
// The statements of one register's table. Table and column names come from
// the code (pg_rows.h); every value, key and version is a bound parameter.
// A write that finds the row changed since the version it carries fails
// with the server error kChangedElsewhereState.

#include <QByteArray>
#include <QList>

#include "pg_connection.h"
#include "pg_rows.h"
#include "record_key.h"

inline constexpr char kChangedElsewhereState[] = "ORN01";
// Publishing into a database that holds records.
inline constexpr char kNotEmptyState[] = "ORN02";

class PgTableSql {
 public:
  PgTableSql(QByteArray table, QList<PgColumn> columns);

  const QByteArray& table() const { return table_; }
  // Every row: key_number, key_text, row_version, then the fields.
  PgStatement selectAll() const;
  // The rows under these keys, same columns.
  PgStatement select(const QList<RecordKey>& keys) const;
  // Gives back the new row version.
  PgStatement update(const RecordKey& key, qint64 version, const QList<PgValue>& values) const;
  PgStatement insert(const RecordKey& key, const QList<PgValue>& values) const;
  PgStatement remove(const RecordKey& key, qint64 version) const;
  // Many rows at once, each a key and its values (publishing a register).
  PgStatement insertMany(const QList<RecordKey>& keys, const QList<QList<PgValue>>& values) const;
  int columnCount() const { return int(columns_.size()); }
  // Under the next integer key (at least `wanted`); gives back key and version.
  PgStatement add(qint64 wanted, const QList<PgValue>& values) const;
  // The first field's column in the rows selectAll() and select() give.
  static constexpr int kFirstField = 3;
  // CREATE TABLE and its indexes and triggers.
  QList<QByteArray> createStatements() const;

 private:
  QByteArray keyCondition(const RecordKey& key, int n) const;
  QByteArray valueList(int first) const;

  QByteArray table_;
  QList<PgColumn> columns_;
  QByteArray selectList_;
};

PgValue pgKeyValue(const RecordKey& key);
RecordKey pgReadKey(const PgResult& result, int row);
// A text[] literal.
PgValue pgTextArray(const QList<QString>& texts);
