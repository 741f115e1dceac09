#pragma once
// The shared register's tables on the server, created and upgraded by the
// application: a version table (ornavel_schema), the integer-key counters
// (ornavel_keys), one table per record kind (stored_kinds.h) with typed
// columns, its key, a row version and the time of the last change, and the
// triggers that announce every change on the channel kChangesChannel.

#include <QByteArray>
#include <QList>

#include <qcoro/qcorotask.h>

class PgConnection;

inline constexpr int kTeamSchemaVersion = 1;
// The notification channel; its payload is {"register": table, "keys":
// [[number, text], …]} or {"register": table, "all": true} for a change too
// large to list.
inline constexpr char kChangesChannel[] = "ornavel_changes";

// The statements that take a database from `version` to version + 1.
QList<QByteArray> teamSchemaStep(int version);

// Brings the database to kTeamSchemaVersion, each upgrade in one
// transaction (two workstations starting together: the second waits and
// finds it done). TeamSchemaTooNewError when the database is newer.
QCoro::Task<void> ensureTeamSchema(PgConnection& connection);

// The schema version the database holds (0: none).
QCoro::Task<int> teamSchemaVersion(PgConnection& connection);
