#pragma once
// Copies this workstation's register into the empty database of a team
// server, every record kind in one transaction: refused, changing nothing,
// when the database already holds a record (TeamDatabaseNotEmptyError).
// The integer-key counters start after the highest key copied.

#include <qcoro/qcorotask.h>

#include <vector>

#include "pg_connection.h"

class VessaService;

// The records copied, all kinds together.
QCoro::Task<int> publishRegister(const VessaService& local, PgConnectionSettings server);

// One transaction's statements that replace everything the server holds
// with the records of `source` (a restore); the key counters never go back.
std::vector<PgStatement> replaceRegisterStatements(const VessaService& source);
