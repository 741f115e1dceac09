/*
 * Keeps one table-backed register per record kind in step with a PostgreSQL server. connectAndLoad
 * opens the connection, prepares the schema, listens and loads the registers; both open and
 * reconnect go through it. Notifications from other workstations then refresh single registers,
 * and a lost connection starts a timer that leads back to reconnect. The coroutines hold a
 * QPointer to the storage and test it after waiting, because the object can be destroyed in the
 * meantime.
 */
#include "team_storage.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "article.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "panne.h"
#include "plan_maintenance.h"
#include "reservation.h"
#include "stored_kinds.h"
#include "team_errors.h"
#include "team_schema.h"
#include "team_tables.h"

namespace {

template <class E>
void makeRegister(std::vector<std::unique_ptr<PgTableRegister>>& out, PgLink* link) {
  const std::size_t index = storedKindIndex(typeid(E));
  // The slot is the kind's index in storedKinds(), so registerAt(i) and teamTable(i) concern the
  // same kind.
  out[index] = std::make_unique<PgRegister<E>>(teamTable(index), link);
}

}  // namespace

TeamStorage::TeamStorage(PgConnectionSettings settings, QObject* parent)
    : RegisterStorage(parent), settings_(std::move(settings)) {
  // Sized first because makeRegister writes by index. A kind without a line below would leave a
  // null pointer, which the loops over registers_ would follow.
  registers_.resize(storedKinds().size());
  makeRegister<Equipement>(registers_, this);
  makeRegister<Intervention>(registers_, this);
  makeRegister<Panne>(registers_, this);
  makeRegister<Collaborateur>(registers_, this);
  makeRegister<Reservation>(registers_, this);
  makeRegister<Article>(registers_, this);
  makeRegister<KanbanTask>(registers_, this);
  makeRegister<PlanMaintenance>(registers_, this);
  reconnectTimer_.setInterval(std::chrono::seconds(3));
  // Each failed attempt starts the timer again, so the interval runs from the end of one attempt
  // and attempts do not pile up.
  reconnectTimer_.setSingleShot(true);
  connect(&reconnectTimer_, &QTimer::timeout, this, [this] {
    // Nobody awaits this task; reconnect handles connection failures itself.
    [[maybe_unused]] auto running = reconnect();
  });
}

TeamStorage::~TeamStorage() = default;

void TeamStorage::setReconnectInterval(std::chrono::milliseconds interval) {
  reconnectTimer_.setInterval(interval);
}

RegisterSignals& TeamStorage::registerAt(std::size_t kindIndex) {
  return registers_.at(kindIndex)->signalsObject();
}

QCoro::Task<void> TeamStorage::connectAndLoad() {
  QPointer<TeamStorage> self(this);
  // The keychain is asked only when the server wants a password.
  std::unique_ptr<PgConnection> connection;
  // C++ allows no co_await inside a catch handler, so the refusal is kept here and the password is
  // asked for afterwards.
  std::exception_ptr refused;
  try {
    connection = co_await PgConnection::open(settings_);
  } catch (const TeamServerError& e) {
    // 28P01 is PostgreSQL's code for a wrong password. Another error, a password already in the
    // settings, or no source to ask ends the attempt here.
    if (e.sqlState() != QLatin1String("28P01") || !settings_.password.isEmpty() || !passwordSource_)
      throw;
    refused = std::current_exception();
  }
  if (!self) co_return;
  if (!connection) {
    PgConnectionSettings settings = settings_;
    std::optional<QString> password;
    try {
      password = co_await passwordSource_();
    } catch (...) {
      // No keychain here: the refusal stands.
    }
    if (!self) co_return;
    if (!password) std::rethrow_exception(refused);
    // The password goes into a local copy: settings_ stays without it, and a reconnect asks the
    // source again.
    settings.password = *password;
    connection = co_await PgConnection::open(std::move(settings));
    if (!self) co_return;
  }
  co_await ensureTeamSchema(*connection);
  // Listening starts before the registers are read, so a change made elsewhere during the load is
  // announced rather than missed.
  co_await connection->listen(kChangesChannel);
  if (!self) co_return;
  // The registers reach the connection through PgLink::connection(), so they see the new one from
  // here on. The old one is destroyed, and its signal connections with it.
  connection_ = std::move(connection);
  connect(connection_.get(), &PgConnection::notified, this, &TeamStorage::onNotified);
  // Queued, so the handler runs from the event loop and not in the middle of the connection's own
  // code.
  connect(connection_.get(), &PgConnection::connectionLost, this, &TeamStorage::onConnectionLost,
          Qt::QueuedConnection);
  for (auto& reg : registers_) {
    co_await reg->load();
    if (!self) co_return;
  }
  // Every screen reads the new register (the data service notifies).
  emit changedElsewhere();
}

QCoro::Task<void> TeamStorage::open() {
  co_await connectAndLoad();
  // Set after a full load: a first open that fails throws to its caller and starts no attempts in
  // the background.
  opened_ = true;
}

void TeamStorage::holdWrites(bool held) {
  for (auto& reg : registers_) reg->holdWrites(held);
}

QCoro::Task<void> TeamStorage::close() {
  // Cleared first, so that a loss or a failed attempt reported later does not start the timer
  // again.
  opened_ = false;
  reconnectTimer_.stop();
  for (auto& reg : registers_) reg->close();
  connection_.reset();
  co_return;
}

void TeamStorage::onNotified(const QString& channel, const QString& payload, int senderPid) {
  if (channel != QLatin1String(kChangesChannel) || !connection_) return;
  // This workstation's own writes are already in memory.
  if (senderPid == connection_->backendPid()) return;
  // A payload that is not a JSON object leaves the table name empty, and the note is dropped when
  // no register matches.
  const QJsonObject note = QJsonDocument::fromJson(payload.toUtf8()).object();
  const QByteArray table = note.value(QStringLiteral("register")).toString().toUtf8();
  PgTableRegister* target = nullptr;
  for (auto& reg : registers_)
    if (reg->table().table() == table) target = reg.get();
  if (!target) return;
  QPointer<TeamStorage> self(this);
  // Everything comes in as parameters, not captures: a coroutine copies its parameters into its
  // own frame, while captures would vanish with the lambda when onNotified returns.
  auto refreshed = [](QPointer<TeamStorage> self, PgTableRegister* target,
                      QJsonObject note) -> QCoro::Task<void> {
    try {
      if (note.value(QStringLiteral("all")).toBool()) {
        co_await target->refreshAll();
      } else {
        QList<RecordKey> keys;
        for (const QJsonValue& entry : note.value(QStringLiteral("keys")).toArray()) {
          const QJsonArray pair = entry.toArray();
          // The pair [42, null] gives the number key 42, and [null, "A7"] the text key "A7".
          if (!pair.at(0).isNull())
            keys.append(RecordKey(qint64(pair.at(0).toDouble())));
          else
            keys.append(RecordKey(pair.at(1).toString()));
        }
        co_await target->refresh(std::move(keys));
      }
    } catch (...) {
      // The connection went meanwhile: everything is read again once back.
      co_return;
    }
    // Emitted after the refresh, so that listeners read the new rows.
    if (self) emit self->changedElsewhere();
  };
  [[maybe_unused]] auto running = refreshed(self, target, note);
}

void TeamStorage::onConnectionLost() {
  qWarning().noquote() << "Team server connection lost:" << settings_.describe();
  emit reachableChanged(false);
  if (opened_) reconnectTimer_.start();
}

QCoro::Task<void> TeamStorage::reconnect() {
  // One attempt at a time, and none once the storage is closed.
  if (reconnecting_ || !opened_) co_return;
  reconnecting_ = true;
  QPointer<TeamStorage> self(this);
  try {
    co_await connectAndLoad();
  } catch (...) {
    if (self) {
      reconnecting_ = false;
      if (opened_) reconnectTimer_.start();
    }
    co_return;
  }
  if (!self) co_return;
  reconnecting_ = false;
  qDebug().noquote() << "Team server connection back:" << settings_.describe();
  // Comes after the registers are loaded, not as soon as the connection is open.
  emit reachableChanged(true);
  emit changedElsewhere();
}

QCoro::Task<void> TeamStorage::replaceAll(std::vector<PgStatement> statements) {
  QPointer<TeamStorage> self(this);
  if (!isReachable()) throw TeamServerUnreachableError("not connected");
  // A failure throws here, before the registers in memory are touched.
  co_await connection_->transaction(std::move(statements));
  if (!self) co_return;
  // onNotified skips notes caused by this connection, so the registers must be read again here.
  for (auto& reg : registers_) {
    co_await reg->load();
    if (!self) co_return;
  }
  // Every screen reads the new register (the data service notifies).
  emit changedElsewhere();
}
