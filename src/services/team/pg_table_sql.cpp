/*
 * Builds the SQL text and bound parameters for one table, without sending anything. The
 * constructor prepares a select list with the key and version ahead of the fields, the layout that
 * pgReadKey() and kFirstField count on. Parameters are numbered by hand and the field values are
 * appended last, so the SQL and the parameter list must change together, and each value list needs
 * one entry per column, in order. The statements also rely on the ornavel_ functions and the
 * ornavel_keys table being in the database.
 */
#include "pg_table_sql.h"

// Chooses by isNumber() just as keyCondition() does, so the value agrees with the cast written
// there.
PgValue pgKeyValue(const RecordKey& key) {
  return key.isNumber() ? pgInteger(key.number()) : pgText(key.text());
}

// Expects key_number in column 0 and key_text in column 1. The table's CHECK lets exactly one of
// them be NULL, so testing the first is enough.
RecordKey pgReadKey(const PgResult& result, int row) {
  return result.isNull(row, 0) ? RecordKey(result.text(row, 1)) : RecordKey(result.integer(row, 0));
}

// Each element is quoted, so commas, braces, an empty text or the word NULL remain data.
PgValue pgTextArray(const QList<QString>& texts) {
  QByteArray out("{");
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (const char c : texts[i].toUtf8()) {
      // a"b is written as "a\"b". Working byte by byte is sound because UTF-8 never uses ASCII
      // bytes inside a longer character.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + '}';
}

PgTableSql::PgTableSql(QByteArray table, QList<PgColumn> columns)
    : table_(std::move(table)), columns_(std::move(columns)) {
  selectList_ = "key_number, key_text, row_version";
  for (const PgColumn& c : columns_) selectList_ += ", " + pgSelectExpression(c);
}

QByteArray PgTableSql::keyCondition(const RecordKey& key, int n) const {
  const QByteArray p = '$' + QByteArray::number(n);
  return key.isNumber() ? "key_number = " + p + "::bigint" : "key_text = " + p + "::text";
}

// With three columns, valueList(2) covers $2, $3 and $4.
QByteArray PgTableSql::valueList(int first) const {
  QByteArray out;
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    if (i) out += ", ";
    out += pgParameterExpression(columns_[i].type, first + int(i));
  }
  return out;
}

PgStatement PgTableSql::selectAll() const {
  return {"SELECT " + selectList_ + " FROM " + table_, {}};
}

// Two arrays keep the SQL the same for any number of keys, and an empty one matches nothing. Rows
// come in no set order, once each even for a repeated key, and an absent key simply gives no row.
PgStatement PgTableSql::select(const QList<RecordKey>& keys) const {
  QList<QString> texts;
  QList<qint64> numbers;
  for (const RecordKey& k : keys) {
    if (k.isNumber()) numbers.append(k.number());
    else texts.append(k.text());
  }
  return {"SELECT " + selectList_ + " FROM " + table_ +
              " WHERE key_text = ANY($1::text[]) OR key_number = ANY($2::bigint[])",
          {pgTextArray(texts), pgIntegers(numbers)}};
}

namespace {

// One row changed, or the error that tells the register another
// workstation came first.
QByteArray exactlyOne(const QByteArray& write, const QByteArray& result) {
  // count(*) makes this an aggregate query, so the single row's value must be wrapped in max().
  // With no row, the ELSE branch calls the function that raises the error.
  return "WITH w AS (" + write + ") SELECT CASE WHEN count(*) = 1 THEN max(" + result +
         ") ELSE ornavel_changed_elsewhere() END FROM w";
}

}  // namespace

// $1 is the key, $2 the version the caller last read, and the fields start at $3.
PgStatement PgTableSql::update(const RecordKey& key, qint64 version,
                               const QList<PgValue>& values) const {
  QByteArray set;
  for (qsizetype i = 0; i < columns_.size(); ++i)
    set += QByteArray(columns_[i].name) + " = " +
           pgParameterExpression(columns_[i].type, 3 + int(i)) + ", ";
  // Raising the version defeats a stale write: if two stations read version 5, the first update
  // makes it 6 and the second matches no row.
  set += "row_version = row_version + 1, changed_at = now()";
  PgStatement s{exactlyOne("UPDATE " + table_ + " SET " + set + " WHERE " + keyCondition(key, 1) +
                               " AND row_version = $2::bigint RETURNING row_version",
                           "w.row_version"),
                {pgKeyValue(key), pgInteger(version)}};
  s.params += values;
  return s;
}

PgStatement PgTableSql::insert(const RecordKey& key, const QList<PgValue>& values) const {
  QByteArray names;
  for (const PgColumn& c : columns_) names += QByteArray(", ") + c.name;
  const QByteArray keyColumn = key.isNumber() ? "key_number" : "key_text";
  const QByteArray keyValue = key.isNumber() ? "$1::bigint" : "$1::text";
  // PostgreSQL picks a partial unique index only when its WHERE condition is repeated in ON
  // CONFLICT. DO NOTHING returns no row for a key already taken, so exactlyOne() raises its own
  // error instead of a unique violation.
  PgStatement s{exactlyOne("INSERT INTO " + table_ + " (" + keyColumn + names + ") VALUES (" +
                               keyValue + ", " + valueList(2) + ") ON CONFLICT (" + keyColumn +
                               ") WHERE " + keyColumn +
                               " IS NOT NULL DO NOTHING RETURNING row_version",
                           "w.row_version"),
                {pgKeyValue(key)}};
  s.params += values;
  return s;
}

// A deleted row has no new version to give, so a constant 0 stands in as the value exactlyOne()
// needs.
PgStatement PgTableSql::remove(const RecordKey& key, qint64 version) const {
  return {exactlyOne("DELETE FROM " + table_ + " WHERE " + keyCondition(key, 1) +
                         " AND row_version = $2::bigint RETURNING 0 AS gone",
                     "w.gone"),
          {pgKeyValue(key), pgInteger(version)}};
}

// $1 names the counter, $2 is the wanted key, and the fields start at $3. With the counter at 9,
// wanted 3 and a largest key of 7, the result is greatest(9 + 1, greatest(3, 8)) = 10; an empty
// table with no counter and wanted 0 starts at 0. The upsert locks the counter's row, so
// simultaneous additions wait and get different keys.
PgStatement PgTableSql::add(qint64 wanted, const QList<PgValue>& values) const {
  QByteArray names;
  for (const PgColumn& c : columns_) names += QByteArray(", ") + c.name;
  // The counter never goes back, so a removed record's key is never given
  // again (reservations keep the keys of removed collaborators).
  PgStatement s{
      "WITH k AS (INSERT INTO ornavel_keys AS c (register, last_key) VALUES ($1::text, "
      "greatest($2::bigint, (SELECT coalesce(max(key_number), -1) + 1 FROM " + table_ + "))) "
      "ON CONFLICT (register) DO UPDATE SET last_key = greatest(c.last_key + 1, EXCLUDED.last_key) "
      "RETURNING last_key), "
      "w AS (INSERT INTO " + table_ + " (key_number" + names + ") SELECT k.last_key, " +
          valueList(3) + " FROM k RETURNING key_number, row_version) "
      "SELECT key_number, row_version FROM w",
      {pgText(QString::fromLatin1(table_)), pgInteger(wanted)}};
  s.params += values;
  return s;
}

// The table must be created first, since the indexes and triggers name it. There is one trigger
// per event because PostgreSQL does not allow transition tables on a trigger for several events.
QList<QByteArray> PgTableSql::createStatements() const {
  QByteArray fields;
  for (const PgColumn& c : columns_)
    fields += QByteArray(c.name) + ' ' + pgSqlType(c.type) + (c.nullable ? "" : " NOT NULL") + ", ";
  const QByteArray& t = table_;
  return {
      "CREATE TABLE " + t + " (key_number bigint, key_text text, " + fields +
          "row_version bigint NOT NULL DEFAULT 1, "
          "changed_at timestamptz NOT NULL DEFAULT now(), "
          "CONSTRAINT " + t + "_one_key CHECK ((key_number IS NULL) <> (key_text IS NULL)))",
      "CREATE UNIQUE INDEX " + t + "_key_number ON " + t + " (key_number) WHERE key_number IS NOT NULL",
      "CREATE UNIQUE INDEX " + t + "_key_text ON " + t + " (key_text) WHERE key_text IS NOT NULL",
      "CREATE TRIGGER " + t + "_inserted AFTER INSERT ON " + t +
          " REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION ornavel_announce()",
      "CREATE TRIGGER " + t + "_updated AFTER UPDATE ON " + t +
          " REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION ornavel_announce()",
      "CREATE TRIGGER " + t + "_deleted AFTER DELETE ON " + t +
          " REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION ornavel_announce()",
  };
}

// keys must not be empty and must match values in length. A key already present fails the whole
// statement, as there is no ON CONFLICT. PostgreSQL accepts at most 65535 parameters per
// statement: with 8 columns a row takes 10, so 6553 rows is the limit.
PgStatement PgTableSql::insertMany(const QList<RecordKey>& keys,
                                   const QList<QList<PgValue>>& values) const {
  QByteArray names = "key_number, key_text";
  for (const PgColumn& c : columns_) names += QByteArray(", ") + c.name;
  PgStatement s{"INSERT INTO " + table_ + " (" + names + ") VALUES ", {}};
  int n = 1;
  for (qsizetype row = 0; row < keys.size(); ++row) {
    if (row) s.sql += ", ";
    s.sql += "($" + QByteArray::number(n) + "::bigint, $" + QByteArray::number(n + 1) + "::text, " +
             valueList(n + 2) + ')';
    // With three columns, the first row uses $1 to $5 and the second starts at $6.
    n += 2 + int(columns_.size());
    const RecordKey& key = keys[row];
    // Both key columns are listed for every row, and the one not used is NULL, as the CHECK
    // constraint requires.
    s.params << (key.isNumber() ? pgInteger(key.number()) : PgValue())
             << (key.isText() ? pgText(key.text()) : PgValue());
    s.params += values[row];
  }
  return s;
}
