#pragma once
// The registers on a PostgreSQL server shared by the workstations of a
// site: one connection, one table-backed register per record kind, the
// schema brought up to date at open, and every change another workstation
// makes read again from the server's notifications and announced. When the
// connection drops, writes fail with TeamServerUnreachableError (nothing
// falls back to local data) and the storage reconnects in the background,
// then reads every register again.

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pg_connection.h"
#include "pg_link.h"
#include "pg_register.h"
#include "register_storage.h"

class TeamStorage final : public RegisterStorage, public PgLink {
  Q_OBJECT

 public:
  explicit TeamStorage(PgConnectionSettings settings, QObject* parent = nullptr);
  ~TeamStorage() override;

  // Connects (TeamServerUnreachableError), creates or upgrades the schema,
  // listens to the changes and loads every register.
  QCoro::Task<void> open() override;
  QCoro::Task<void> close() override;
  void holdWrites(bool held) override;
  RegisterSignals& registerAt(std::size_t kindIndex) override;
  void beginTogether() override { beginGroup(); }
  QCoro::Task<void> commitTogether() override { return commitGroup(); }
  QCoro::Task<void> abortTogether(std::exception_ptr error) override { return abortGroup(error); }
  QString location() const override { return settings_.describe(); }

  PgConnection* connection() const override { return connection_.get(); }
  // Runs `statements` in one transaction, then reads every register again
  // (reset()): a restore of the whole register.
  QCoro::Task<void> replaceAll(std::vector<PgStatement> statements);
  bool isReachable() const { return connection_ && connection_->isConnected(); }
  // Where the password comes from when the settings carry none and the
  // server asks for one (the keychain).
  void setPasswordSource(std::function<QCoro::Task<std::optional<QString>>()> source) {
    passwordSource_ = std::move(source);
  }
  // How long after a lost connection the next attempt comes.
  void setReconnectInterval(std::chrono::milliseconds interval);

 private:
  void onNotified(const QString& channel, const QString& payload, int senderPid);
  void onConnectionLost();
  QCoro::Task<void> reconnect();
  QCoro::Task<void> connectAndLoad();

  PgConnectionSettings settings_;
  std::function<QCoro::Task<std::optional<QString>>()> passwordSource_;
  std::unique_ptr<PgConnection> connection_;
  std::vector<std::unique_ptr<PgTableRegister>> registers_;
  QTimer reconnectTimer_;
  bool opened_ = false;
  bool reconnecting_ = false;
};
