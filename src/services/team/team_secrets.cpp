/*
 * Reads, writes and removes secrets by key, in the system's keychain or in a hash in memory. Each
 * SystemKeychain method sets up a QtKeychain job, awaits it in run, then turns its error code into
 * a result or a SecretStoreUnavailableError. The method's unique_ptr owns the job across the wait.
 */
#include "team_secrets.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

constexpr char kService[] = "ornavel-mode-equipe";

// Runs a job to its end; the job is ours (no auto-delete).
QCoro::Task<void> run(QKeychain::Job& job) {
  // QtKeychain jobs delete themselves after finishing by default; the callers still read error()
  // and the text afterwards, and their unique_ptr deletes the job.
  job.setAutoDelete(false);
  // Never a plain-text file in place of the keychain.
  job.setInsecureFallback(false);
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void unavailable(const QKeychain::Job& job) {
  throw SecretStoreUnavailableError(job.errorString().toStdString());
}

}  // namespace

// For example "ornavel@db1:5432/ornavel". A change to one of the four parts gives another key,
// under which the earlier password is not found.
QString teamSecretKey(const QString& user, const QString& host, int port, const QString& database) {
  return user + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port) +
         QLatin1Char('/') + database;
}

QCoro::Task<std::optional<QString>> SystemKeychain::read(QString key) {
  auto job = std::make_unique<QKeychain::ReadPasswordJob>(QString::fromLatin1(kService));
  job->setKey(key);
  co_await run(*job);
  // A missing entry is an ordinary answer, not a failure of the keychain.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) unavailable(*job);
  co_return job->textData();
}

QCoro::Task<void> SystemKeychain::write(QString key, QString secret) {
  auto job = std::make_unique<QKeychain::WritePasswordJob>(QString::fromLatin1(kService));
  job->setKey(key);
  job->setTextData(secret);
  co_await run(*job);
  if (job->error() != QKeychain::NoError) unavailable(*job);
}

QCoro::Task<void> SystemKeychain::remove(QString key) {
  auto job = std::make_unique<QKeychain::DeletePasswordJob>(QString::fromLatin1(kService));
  job->setKey(key);
  co_await run(*job);
  // Removing a key that is not there counts as done, so the call can be repeated.
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
    unavailable(*job);
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
  if (!available) throw SecretStoreUnavailableError("no keychain in this test");
  const auto it = secrets.constFind(key);
  co_return it == secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> MemorySecretStore::write(QString key, QString secret) {
  if (!available) throw SecretStoreUnavailableError("no keychain in this test");
  // Replaces a secret already kept under this key.
  secrets.insert(key, secret);
  co_return;
}

QCoro::Task<void> MemorySecretStore::remove(QString key) {
  if (!available) throw SecretStoreUnavailableError("no keychain in this test");
  secrets.remove(key);
  co_return;
}
