/*
 * Upgrades a database to kTeamSchemaVersion. ensureTeamSchema reads the version held, collects the
 * missing steps from teamSchemaStep and runs them with the new version number in one transaction
 * behind an advisory lock. The first step also installs two functions that abort a transaction
 * with their own error codes, and the trigger function that announces changed keys on
 * kChangesChannel.
 */
#include "team_schema.h"

#include "pg_connection.h"
#include "pg_rows.h"
#include "pg_table_sql.h"
#include "stored_kinds.h"
#include "team_errors.h"
#include "team_tables.h"

namespace {

// Serialises schema work between workstations.
constexpr char kSchemaLock[] = "SELECT pg_advisory_xact_lock(7401283)";

// ornavel_announce reads old_rows or new_rows, so one notification covers a whole statement;
// json_agg over no rows gives NULL and nothing is sent. Above 7000 bytes the key list gives way to
// "all", because PostgreSQL by default wants a payload shorter than 8000 bytes.
QList<QByteArray> firstSchema() {
  QList<QByteArray> out{
      "CREATE TABLE ornavel_schema (version integer NOT NULL)",
      "INSERT INTO ornavel_schema (version) VALUES (0)",
      "CREATE TABLE ornavel_keys (register text PRIMARY KEY, last_key bigint NOT NULL)",
      "CREATE FUNCTION ornavel_changed_elsewhere() RETURNS bigint LANGUAGE plpgsql AS $$ "
      "BEGIN RAISE EXCEPTION 'the record was changed on another workstation' "
      "USING ERRCODE = 'ORN01'; END $$",
      "CREATE FUNCTION ornavel_not_empty() RETURNS bigint LANGUAGE plpgsql AS $$ "
      "BEGIN RAISE EXCEPTION 'the database already holds records' "
      "USING ERRCODE = 'ORN02'; END $$",
      "CREATE FUNCTION ornavel_announce() RETURNS trigger LANGUAGE plpgsql AS $$ "
      "DECLARE keys json; payload text; "
      "BEGIN "
      "  IF TG_OP = 'DELETE' THEN "
      "    SELECT json_agg(json_build_array(key_number, key_text)) INTO keys FROM old_rows; "
      "  ELSE "
      "    SELECT json_agg(json_build_array(key_number, key_text)) INTO keys FROM new_rows; "
      "  END IF; "
      "  IF keys IS NULL THEN RETURN NULL; END IF; "
      "  payload := json_build_object('register', TG_TABLE_NAME, 'keys', keys)::text; "
      "  IF octet_length(payload) > 7000 THEN "
      "    payload := json_build_object('register', TG_TABLE_NAME, 'all', true)::text; "
      "  END IF; "
      "  PERFORM pg_notify('" + QByteArray(kChangesChannel) + "', payload); "
      "  RETURN NULL; "
      "END $$",
  };
  for (const PgTableSql& table : teamTables()) out += table.createStatements();
  return out;
}

}  // namespace

QList<QByteArray> teamSchemaStep(int version) {
  switch (version) {
    case 0: return firstSchema();
    // A higher kTeamSchemaVersion needs its own case above: an unknown step adds no statements,
    // yet ensureTeamSchema would still record the new number.
    default: return {};
  }
}

QCoro::Task<int> teamSchemaVersion(PgConnection& connection) {
  // to_regclass gives NULL for an unknown table instead of an error, so a database without the
  // schema reads as version 0.
  const PgResult exists =
      co_await connection.exec("SELECT to_regclass('ornavel_schema') IS NOT NULL");
  if (!exists.flag(0, 0)) co_return 0;
  const PgResult version = co_await connection.exec("SELECT max(version) FROM ornavel_schema");
  co_return int(version.integer(0, 0));
}

QCoro::Task<void> ensureTeamSchema(PgConnection& connection) {
  // Two passes at most. A workstation that waited for the lock fails on a CREATE TABLE already
  // done by the other; its second pass reads version 1 and returns.
  for (int attempt = 0;; ++attempt) {
    const int version = co_await teamSchemaVersion(connection);
    if (version > kTeamSchemaVersion) throw TeamSchemaTooNewError(version);
    if (version == kTeamSchemaVersion) co_return;
    // The lock comes first and PostgreSQL releases it when the transaction ends.
    std::vector<PgStatement> statements{{kSchemaLock, {}}};
    for (int v = version; v < kTeamSchemaVersion; ++v)
      for (QByteArray& sql : teamSchemaStep(v)) statements.push_back({std::move(sql), {}});
    // Recorded in the same transaction as the steps, so a failed upgrade leaves the old number in
    // place.
    statements.push_back({"UPDATE ornavel_schema SET version = $1::integer",
                          {pgInteger(kTeamSchemaVersion)}});
    try {
      co_await connection.transaction(std::move(statements));
      co_return;
    } catch (const TeamServerError&) {
      // Another workstation upgraded it while this one waited for the lock:
      // read the version again, once.
      if (attempt > 0) throw;
    }
  }
}
