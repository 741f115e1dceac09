/*
 * Moves the team mode preference between memory and QSettings, and derives the connection settings
 * and the keychain key from it. load and store must agree on the group and the entry names: a name
 * changed in one alone makes the value fall back to its default at the next load.
 */
#include "team_settings.h"

#include <QSettings>

#include <memory>

#include "team_secrets.h"

namespace {

// Without a file, QSettings uses the application's own organisation and name; a given file is read
// and written as INI on each platform.
std::unique_ptr<QSettings> open(const QString& file) {
  return file.isEmpty() ? std::make_unique<QSettings>()
                        : std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

PgConnectionSettings TeamModePreference::connection() const {
  PgConnectionSettings s;
  s.host = host;
  s.port = port;
  s.database = database;
  s.user = user;
  s.requireTls = requireTls;
  return s;
}

QString TeamModePreference::secretKey() const { return teamSecretKey(user, host, port, database); }

TeamModePreference TeamModePreference::load(const QString& file) {
  auto settings = open(file);
  TeamModePreference p;
  settings->beginGroup(QStringLiteral("teamMode"));
  p.enabled = settings->value(QStringLiteral("enabled"), false).toBool();
  p.host = settings->value(QStringLiteral("host")).toString();
  const int port = settings->value(QStringLiteral("port"), 5432).toInt();
  // 70000 is out of range and unreadable text converts to 0; both become 5432.
  p.port = port > 0 && port < 65536 ? port : 5432;
  // The fallback is the struct's own default, so an absent entry gives "ornavel", while one stored
  // empty stays empty and turns the mode off below.
  p.database = settings->value(QStringLiteral("database"), p.database).toString();
  p.user = settings->value(QStringLiteral("user"), p.user).toString();
  p.requireTls = settings->value(QStringLiteral("requireTls"), true).toBool();
  settings->endGroup();
  // Nothing to connect to: the register stays on this workstation.
  if (p.host.isEmpty() || p.database.isEmpty()) p.enabled = false;
  return p;
}

bool TeamModePreference::store(const QString& file) const {
  auto settings = open(file);
  settings->beginGroup(QStringLiteral("teamMode"));
  settings->setValue(QStringLiteral("enabled"), enabled);
  settings->setValue(QStringLiteral("host"), host);
  settings->setValue(QStringLiteral("port"), port);
  settings->setValue(QStringLiteral("database"), database);
  settings->setValue(QStringLiteral("user"), user);
  settings->setValue(QStringLiteral("requireTls"), requireTls);
  settings->endGroup();
  // QSettings may delay its writing; sync does it now, so that status can report a failure.
  settings->sync();
  return settings->status() == QSettings::NoError;
}
