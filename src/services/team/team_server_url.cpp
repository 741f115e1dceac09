/*
 * Turns a PostgreSQL address into connection settings, checking scheme, password, host, database
 * and sslmode in that order. The first check that fails writes its message through `error`, which
 * must therefore point to a string, and returns nothing; on success *error is left as it was.
 */
#include "team_server_url.h"

#include <QUrl>
#include <QUrlQuery>

std::optional<PgConnectionSettings> teamServerFromUrl(const QString& text, QString* error) {
  const QUrl url(text, QUrl::StrictMode);
  const auto refuse = [error](const QString& why) -> std::optional<PgConnectionSettings> {
    *error = why;
    return std::nullopt;
  };
  if (!url.isValid() ||
      (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
    return refuse(QStringLiteral("--server needs an address postgresql://user@host/database"));
  if (!url.password().isEmpty())
    return refuse(QStringLiteral(
        "--server takes no password: it is read from the system's keychain"));
  PgConnectionSettings settings;
  settings.host = url.host(QUrl::FullyDecoded);
  const QUrlQuery query(url);
  // postgresql://user@/db?host=/run/postgresql: a socket folder.
  if (query.hasQueryItem(QStringLiteral("host")))
    settings.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
  if (settings.host.isEmpty()) return refuse(QStringLiteral("--server needs a host"));
  // PostgreSQL's usual port when the address gives none.
  settings.port = url.port(5432);
  settings.user = url.userName(QUrl::FullyDecoded);
  // The path "/ornavel" loses its slash and becomes "ornavel". It is decoded first, so an encoded
  // slash in the name is refused below like a plain one.
  settings.database = url.path(QUrl::FullyDecoded).mid(1);
  if (settings.database.isEmpty() || settings.database.contains(QLatin1Char('/')))
    return refuse(QStringLiteral("--server needs a database: postgresql://user@host/database"));
  const QString sslMode = query.queryItemValue(QStringLiteral("sslmode"));
  if (!sslMode.isEmpty() && sslMode != QLatin1String("require") && sslMode != QLatin1String("prefer"))
    return refuse(QStringLiteral("--server takes sslmode=require or sslmode=prefer"));
  // Without sslmode the value is empty, which counts like "prefer": TLS is not required.
  settings.requireTls = sslMode == QLatin1String("require");
  return settings;
}
