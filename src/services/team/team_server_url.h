#pragma once
// The team server named on the command line:
// postgresql://user@host[:port]/database[?sslmode=require], or
// postgresql://user@/database?host=/run/postgresql for the folder of the
// server's Unix socket.
// A password in the address is refused: it would show in the list of
// running programs; the password comes from the system's keychain.

#include <QString>

#include <optional>

#include "pg_connection.h"

// Nothing, with *error set (English, for the command line), when the
// address is not understood.
std::optional<PgConnectionSettings> teamServerFromUrl(const QString& url, QString* error);
