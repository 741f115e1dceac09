/*
 * Turns the registers of a local VessaService into insert statements for the team server. copyRows
 * passes each register to addRows, which appends multi-row inserts and a key counter update to one
 * shared statement list. publishRegister puts a table lock and an emptiness check ahead of them
 * and runs the list as one transaction. replaceRegisterStatements puts the lock and deletes ahead
 * of them and returns the list for its caller to run. The order within the list matters in both:
 * lock, then check or delete, then insert.
 */
#include "team_publish.h"

#include "pg_table_sql.h"
#include "stored_kinds.h"
#include "team_errors.h"
#include "team_schema.h"
#include "team_tables.h"
#include "vessa_service.h"

namespace {

// Bound parameters per statement, well under the server's limit.
constexpr int kParametersPerStatement = 20000;

template <class E>
int addRows(std::vector<PgStatement>& out, const RecordRegister<E>& reg) {
  const PgTableSql& table = teamTable(storedKindIndex(typeid(E)));
  // The 2 counts the parameters a row needs besides its columns. With 18 columns a row takes 20,
  // so a statement holds 20000 / 20 = 1000 rows; std::max keeps at least one row for a very wide
  // table.
  const int perRow = 2 + table.columnCount();
  const int rowsPerStatement = std::max(1, kParametersPerStatement / perRow);
  QList<RecordKey> keys;
  QList<QList<PgValue>> values;
  int copied = 0;
  // Stays -1 when no numeric key is met, and the register then gets no counter row.
  qint64 highest = -1;
  auto flush = [&] {
    if (keys.isEmpty()) return;
    out.push_back(table.insertMany(keys, values));
    keys.clear();
    values.clear();
  };
  for (const RecordKey& key : reg.keys()) {
    const auto record = reg.get(key);
    // A key without a record is neither sent nor counted, and does not raise the counter.
    if (!record) continue;
    keys.append(key);
    values.append(PgRows<E>::values(*record));
    if (key.isNumber()) highest = std::max(highest, key.number());
    ++copied;
    if (keys.size() >= rowsPerStatement) flush();
  }
  // Sends the last, partly filled batch; with no rows left flush adds nothing.
  flush();
  // greatest() keeps the counter from going back: with 50 stored and 42 as the highest key copied,
  // it stays at 50.
  if (highest >= 0)
    out.push_back({"INSERT INTO ornavel_keys (register, last_key) VALUES ($1::text, $2::bigint) "
                   "ON CONFLICT (register) DO UPDATE SET last_key = greatest(ornavel_keys.last_key, "
                   "EXCLUDED.last_key)",
                   {pgText(QString::fromLatin1(table.table())), pgInteger(highest)}});
  return copied;
}

}  // namespace

namespace {

QByteArray allTables() {
  QByteArray tables;
  for (std::size_t i = 0; i < teamTables().size(); ++i)
    tables += (i ? ", " : "") + teamTables()[i].table();
  return tables;
}

// Every record of `local`, in rows for the server; the count in *copied.
void copyRows(std::vector<PgStatement>& statements, const VessaService& local, int* copied) {
  *copied += addRows(statements, local.equipementRegister());
  *copied += addRows(statements, local.interventionRegister());
  *copied += addRows(statements, local.panneRegister());
  *copied += addRows(statements, local.collaborateurRegister());
  *copied += addRows(statements, local.reservationRegister());
  *copied += addRows(statements, local.articleRegister());
  *copied += addRows(statements, local.kanbanTaskRegister());
  *copied += addRows(statements, local.planMaintenanceRegister());
}

}  // namespace

QCoro::Task<int> publishRegister(const VessaService& local, PgConnectionSettings server) {
  // The rows are taken before the first wait: the register as it is now.
  std::vector<PgStatement> statements;
  // No other workstation writes until the copy is in; then none is there.
  QByteArray anyRow = "SELECT CASE WHEN ";
  // Joins one EXISTS per table with OR. The CASE calls ornavel_not_empty(), which raises an error,
  // when one of them finds a row.
  for (std::size_t i = 0; i < teamTables().size(); ++i)
    anyRow += (i ? " OR " : "") + ("EXISTS (SELECT 1 FROM " + teamTables()[i].table() + ")");
  // The lock comes before the check, so no row can slip in between the check and the inserts.
  // EXCLUSIVE mode still lets others read.
  statements.push_back({"LOCK TABLE " + allTables() + " IN EXCLUSIVE MODE", {}});
  statements.push_back({anyRow + " THEN ornavel_not_empty() ELSE 0 END", {}});
  int copied = 0;
  copyRows(statements, local, &copied);

  auto connection = co_await PgConnection::open(std::move(server));
  // The statements name tables and functions that the schema creates, so it must be in place
  // first.
  co_await ensureTeamSchema(*connection);
  try {
    co_await connection->transaction(std::move(statements));
  } catch (const TeamServerError& e) {
    // The state raised by the emptiness check becomes an error of its own type; other server
    // errors pass through unchanged.
    if (e.sqlState() == QLatin1String(kNotEmptyState)) throw TeamDatabaseNotEmptyError();
    throw;
  }
  co_return copied;
}

std::vector<PgStatement> replaceRegisterStatements(const VessaService& source) {
  std::vector<PgStatement> statements;
  statements.push_back({"LOCK TABLE " + allTables() + " IN EXCLUSIVE MODE", {}});
  // The deletes cover the record tables but not ornavel_keys, so the counters survive the
  // replacement.
  for (const PgTableSql& table : teamTables())
    statements.push_back({"DELETE FROM " + table.table(), {}});
  int copied = 0;
  copyRows(statements, source, &copied);
  return statements;
}
