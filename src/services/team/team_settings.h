#pragma once
// The team mode as the settings dialog keeps it, beside the theme in the
// preference store (group "teamMode"): whether it is used at start, and
// where the server is. Never the password: it is in the keychain
// (team_secrets.h).

#include <QString>

#include "pg_connection.h"

struct TeamModePreference {
  bool enabled = false;
  QString host;
  int port = 5432;
  QString database = QStringLiteral("ornavel");
  QString user = QStringLiteral("ornavel");
  bool requireTls = true;

  // The server, without its password.
  PgConnectionSettings connection() const;
  QString secretKey() const;

  // `file` empty: the application's own store.
  static TeamModePreference load(const QString& file);
  // False when the store could not be written.
  bool store(const QString& file) const;
};
