#pragma once
// The team tests' server (tests/team/team_server.sh, started by CTest's
// fixture "team_server", which names its socket folder in
// ORNAVEL_TEST_PG_HOST) and a database of its own for each test.

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>

#include "await_task.h"
#include "pg_connection.h"

namespace test_support {

// The test server, or nothing when the test runs without it.
inline std::optional<PgConnectionSettings> testServer() {
  const QString host = qEnvironmentVariable("ORNAVEL_TEST_PG_HOST");
  if (host.isEmpty()) return std::nullopt;
  PgConnectionSettings settings;
  settings.host = host;
  settings.port = 5432;
  settings.database = QStringLiteral("postgres");
  settings.user = QStringLiteral("ornavel_test");
  return settings;
}

// A new, empty database on the test server, dropped when the object goes.
class TestDatabase {
 public:
  explicit TestDatabase(const PgConnectionSettings& server) : server_(server) {
    static std::atomic<int> counter{0};
    name_ = QStringLiteral("ornavel_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    auto admin = await(PgConnection::open(server_));
    await(admin->exec("CREATE DATABASE " + name_.toUtf8()));
  }
  ~TestDatabase() {
    // Nothing can be awaited once the application object is gone.
    if (!QCoreApplication::instance()) return;
    try {
      auto admin = await(PgConnection::open(server_));
      await(admin->exec("DROP DATABASE IF EXISTS " + name_.toUtf8() + " WITH (FORCE)"));
    } catch (...) {
    }
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const QString& name() const { return name_; }
  PgConnectionSettings settings() const {
    PgConnectionSettings s = server_;
    s.database = name_;
    return s;
  }

 private:
  PgConnectionSettings server_;
  QString name_;
};

}  // namespace test_support
