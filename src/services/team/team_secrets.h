#pragma once
// Where the team server's password is kept: the system's keychain, never the
// preference file or a log. Behind an interface, so that tests use one in
// memory. A machine without a keychain service keeps no password at all.

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

// The keychain cannot be used (no service on this machine, access refused).
class SecretStoreUnavailableError : public std::runtime_error {
 public:
  explicit SecretStoreUnavailableError(const std::string& detail)
      : std::runtime_error("The system's keychain cannot be used: " + detail) {}
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Nothing when no secret is kept under `key`; SecretStoreUnavailableError.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<void> write(QString key, QString secret) = 0;
  virtual QCoro::Task<void> remove(QString key) = 0;
};

// The system's keychain through QtKeychain (the secret service on Linux,
// the credential store on Windows), with no fallback to a file.
class SystemKeychain final : public SecretStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString secret) override;
  QCoro::Task<void> remove(QString key) override;
};

// In memory, for tests; `available` false behaves as a machine without a
// keychain.
class MemorySecretStore final : public SecretStore {
 public:
  bool available = true;
  QHash<QString, QString> secrets;

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString secret) override;
  QCoro::Task<void> remove(QString key) override;
};

// The key of one server's password: "user@host:port/database".
QString teamSecretKey(const QString& user, const QString& host, int port, const QString& database);
