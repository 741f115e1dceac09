/*
 * Turns libpq's non-blocking calls into awaitable tasks on Qt's event loop. Each request becomes a
 * job in a queue, and only the front job has a statement at the server. Socket readiness drives
 * the rest: input is read, finished results move into the job, and its next statement or the next
 * job is sent. The caller's coroutine sleeps on the job and is resumed through a queued event.
 * Once the connection is marked lost it stays so, and the jobs still queued end with an error.
 */
#include "pg_connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <QTimer>

#include <coroutine>
#include <libpq-fe.h>

#include "team_errors.h"

QString PgConnectionSettings::describe() const {
  const QString who = user.isEmpty() ? QString() : user + QLatin1Char('@');
  // A host starting with a slash is a socket folder and gets no port: user "ann", host "/run/pg"
  // and database "team" give "ann@/run/pg/team".
  const QString where = host.startsWith(QLatin1Char('/')) ? host
                                                          : host + QLatin1Char(':') + QString::number(port);
  return who + where + QLatin1Char('/') + database;
}

// ---- Results ----

PgResult::PgResult(pg_result* result) : result_(result, [](pg_result* r) { PQclear(r); }) {}

int PgResult::rows() const { return result_ ? PQntuples(result_.get()) : 0; }
int PgResult::columns() const { return result_ ? PQnfields(result_.get()) : 0; }
// A default-constructed result reads as null in every cell, which keeps the readers below from
// passing a null pointer to libpq.
bool PgResult::isNull(int row, int column) const {
  return !result_ || PQgetisnull(result_.get(), row, column);
}
// Copies the bytes, so they outlive the result they came from.
QByteArray PgResult::bytes(int row, int column) const {
  if (isNull(row, column)) return {};
  return QByteArray(PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column));
}
QString PgResult::text(int row, int column) const {
  if (isNull(row, column)) return {};
  return QString::fromUtf8(PQgetvalue(result_.get(), row, column),
                           PQgetlength(result_.get(), row, column));
}
// Null and unparsable text both read as 0; callers for whom that matters must ask isNull() first.
qint64 PgResult::integer(int row, int column) const { return bytes(row, column).toLongLong(); }
double PgResult::real(int row, int column) const { return bytes(row, column).toDouble(); }
bool PgResult::flag(int row, int column) const {
  const QByteArray b = bytes(row, column);
  return b == "t" || b == "true";
}
// PQcmdTuples gives an empty string for commands that count no rows, which reads as 0 here.
int PgResult::affected() const {
  return result_ ? QByteArray(PQcmdTuples(result_.get())).toInt() : 0;
}

// ---- Jobs ----

// The statements of one exec() or transaction(), and the coroutine that
// waits for them. Shared with the waiting coroutine, so that a connection
// destroyed meanwhile still ends it.
struct PgConnection::Job {
  std::vector<PgStatement> statements;
  bool transaction = false;
  // Index of the statement being run; it moves on only after that statement succeeded.
  std::size_t next = 0;
  // True from sending a statement until libpq's closing null result was read; nothing else may be
  // sent in between.
  bool inFlight = false;
  bool rollingBack = false;
  std::vector<PgResult> results;
  // The first failure. Later ones, such as a failing ROLLBACK, do not replace it.
  std::exception_ptr error;
  bool done = false;
  std::coroutine_handle<> waiter;

  // Ends the job once; further calls do nothing. An error recorded earlier wins over the one
  // passed in.
  void complete(std::exception_ptr failure) {
    if (done) return;
    done = true;
    if (!error) error = std::move(failure);
    // A job can end before anyone waits, for instance when sending fails at once. await_ready()
    // then sees done and the coroutine never suspends.
    if (!waiter) return;
    // Resumed from the event loop, never inside libpq's callbacks or the
    // connection's own code.
    auto handle = std::exchange(waiter, {});
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                              Qt::QueuedConnection);
  }

  struct Awaiter {
    std::shared_ptr<Job> job;
    bool await_ready() const noexcept { return job->done; }
    bool await_suspend(std::coroutine_handle<> handle) {
      if (job->done) return false;
      job->waiter = handle;
      return true;
    }
    void await_resume() const {}
  };
};

namespace {

bool isConnectionFailure(const QString& sqlState) {
  // 08: connection exception; 57P01..57P03: the server shuts down or starts.
  return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P"));
}

// Must run before the result is cleared, since it reads from it. With a live connection, state
// "23505" becomes a TeamServerError, while "57P01" counts as the server being unreachable.
std::exception_ptr errorOf(pg_conn* conn, pg_result* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const QString sqlState = state ? QString::fromLatin1(state) : QString();
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  if (message.empty()) message = PQerrorMessage(conn);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // An error without an SQLSTATE did not come from the server's answer to a statement, so it is
  // treated as a connection failure too.
  if (PQstatus(conn) == CONNECTION_BAD || isConnectionFailure(sqlState) || sqlState.isEmpty())
    return std::make_exception_ptr(TeamServerUnreachableError(message));
  return std::make_exception_ptr(TeamServerError(message, sqlState));
}

// Waits, without blocking, until the socket is ready or the deadline
// passes: true when it is ready. (QCoro's signal awaiting would bind the
// notifier's private signal tag, which the sanitizer rightly refuses.)
class SocketReady {
 public:
  SocketReady(int socket, QSocketNotifier::Type type, QDeadlineTimer deadline)
      : socket_(socket), type_(type), deadline_(deadline) {}

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    // Created only on suspension, when the awaiter has its final address in the coroutine's frame;
    // the lambdas below capture that address.
    notifier_ = std::make_unique<QSocketNotifier>(qintptr(socket_), type_);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { finish(true); });
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { finish(false); });
    // A deadline already past gives 0, so the timeout fires on the next turn of the event loop
    // instead of passing a negative interval.
    timer_.start(std::chrono::milliseconds(std::max<qint64>(deadline_.remainingTime(), 0)));
    notifier_->setEnabled(true);
  }
  bool await_resume() { return ready_; }

 private:
  void finish(bool ready) {
    // The socket and the timer can both fire before the queued resume runs, and a coroutine must
    // not be resumed twice.
    if (done_) return;
    done_ = true;
    ready_ = ready;
    notifier_->setEnabled(false);
    timer_.stop();
    // From the event loop: the notifier and the timer are this awaiter's,
    // and they go once the coroutine goes on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [h = waiter_] { h.resume(); },
                              Qt::QueuedConnection);
  }

  int socket_;
  QSocketNotifier::Type type_;
  QDeadlineTimer deadline_;
  std::coroutine_handle<> waiter_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer timer_;
  bool done_ = false;
  bool ready_ = false;
};

}  // namespace

// ---- Connecting ----

QCoro::Task<std::unique_ptr<PgConnection>> PgConnection::open(PgConnectionSettings settings) {
  const QByteArray host = settings.host.toUtf8();
  const QByteArray port = QByteArray::number(settings.port);
  const QByteArray database = settings.database.toUtf8();
  const QByteArray user = settings.user.toUtf8();
  const QByteArray password = settings.password.toUtf8();
  // "prefer" tries TLS first but accepts a plain connection when the server offers none; "require"
  // does not.
  const QByteArray sslMode = settings.requireTls ? "require" : "prefer";
  std::vector<const char*> keys{"host", "port", "dbname", "sslmode", "application_name",
                                "client_encoding"};
  std::vector<const char*> values{host.constData(), port.constData(), database.constData(),
                                  sslMode.constData(), "ornavel", "UTF8"};
  // Left out when empty, so that libpq falls back on its own default user.
  if (!user.isEmpty()) {
    keys.push_back("user");
    values.push_back(user.constData());
  }
  if (!password.isEmpty()) {
    keys.push_back("password");
    values.push_back(password.constData());
  }
  // libpq reads the two arrays in step and stops at the null key.
  keys.push_back(nullptr);
  values.push_back(nullptr);

  // The final 0 makes libpq take the database name literally, never as a connection string.
  pg_conn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
  if (!conn) throw TeamServerUnreachableError("out of memory");
  // Owned from here on, whatever happens.
  std::unique_ptr<pg_conn, void (*)(pg_conn*)> owned(conn, [](pg_conn* c) { PQfinish(c); });
  if (PQstatus(conn) == CONNECTION_BAD) throw TeamServerUnreachableError(PQerrorMessage(conn));

  // One deadline covers the whole handshake; the rounds of the loop share it rather than each
  // getting the full timeout.
  const QDeadlineTimer deadline(std::chrono::duration_cast<std::chrono::milliseconds>(settings.connectTimeout));
  // libpq asks that the first wait be for writing, as if PQconnectPoll had just said so.
  PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
  while (polling != PGRES_POLLING_OK) {
    if (polling == PGRES_POLLING_FAILED) {
      // A failed handshake leaves no result to ask for an SQLSTATE, so the message text decides
      // which state is reported.
      const std::string message = PQerrorMessage(conn);
      // The server answered and refused the login: not a matter of reach.
      if (PQconnectionNeedsPassword(conn) || message.find("authentication failed") != std::string::npos ||
          message.find("no password supplied") != std::string::npos)
        throw TeamServerError(message, QStringLiteral("28P01"));
      if (message.find("does not exist") != std::string::npos)
        throw TeamServerError(message, QStringLiteral("3D000"));
      throw TeamServerUnreachableError(message);
    }
    const auto type = polling == PGRES_POLLING_READING ? QSocketNotifier::Read : QSocketNotifier::Write;
    // The socket is asked for anew each round, because libpq may open another one when it tries a
    // further address.
    if (!co_await SocketReady(PQsocket(conn), type, deadline))
      throw TeamServerUnreachableError("no answer within the connection timeout");
    polling = PQconnectPoll(conn);
  }
  // Without this, sending could block the event loop, and PQflush would not report output left
  // over.
  if (PQsetnonblocking(conn, 1) != 0) throw TeamServerUnreachableError(PQerrorMessage(conn));
  co_return std::unique_ptr<PgConnection>(new PgConnection(owned.release(), std::move(settings)));
}

PgConnection::PgConnection(pg_conn* conn, PgConnectionSettings settings)
    : conn_(conn), settings_(std::move(settings)) {
  // The server's notices (NOTICE, WARNING) are not for the user's console.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  // Stays enabled while idle, since notifications can arrive with no statement under way.
  readNotifier_ = new QSocketNotifier(qintptr(PQsocket(conn_)), QSocketNotifier::Read, this);
  connect(readNotifier_, &QSocketNotifier::activated, this, &PgConnection::onReadable);
  writeNotifier_ = new QSocketNotifier(qintptr(PQsocket(conn_)), QSocketNotifier::Write, this);
  // A socket is writable nearly all the time, so this notifier is on only while output is left to
  // send.
  writeNotifier_->setEnabled(false);
  connect(writeNotifier_, &QSocketNotifier::activated, this, &PgConnection::onWritable);
}

PgConnection::~PgConnection() {
  const auto error =
      std::make_exception_ptr(TeamServerUnreachableError("the connection was closed"));
  // The waiting coroutines resume later, when this object is gone. That is why run() touches only
  // the job and its own locals after its co_await.
  for (auto& job : jobs_) job->complete(error);
  jobs_.clear();
  PQfinish(conn_);
}

bool PgConnection::isConnected() const { return !lost_ && PQstatus(conn_) == CONNECTION_OK; }

int PgConnection::backendPid() const { return PQbackendPID(conn_); }

// ---- Statements ----

QCoro::Task<PgResult> PgConnection::exec(QByteArray sql, QList<PgValue> params) {
  std::vector<PgStatement> statements;
  statements.push_back({std::move(sql), std::move(params)});
  auto results = co_await run(std::move(statements), false);
  co_return results.empty() ? PgResult() : results.front();
}

QCoro::Task<std::vector<PgResult>> PgConnection::transaction(std::vector<PgStatement> statements) {
  co_return co_await run(std::move(statements), true);
}

QCoro::Task<void> PgConnection::listen(const QByteArray& channel) {
  // LISTEN takes no bound parameters, so the channel name goes into the SQL itself.
  co_await exec("LISTEN " + channel);
}

QCoro::Task<std::vector<PgResult>> PgConnection::run(std::vector<PgStatement> statements,
                                                     bool transaction) {
  auto job = std::make_shared<Job>();
  job->transaction = transaction;
  if (transaction) job->statements.push_back({"BEGIN", {}});
  for (auto& s : statements) job->statements.push_back(std::move(s));
  if (transaction) job->statements.push_back({"COMMIT", {}});
  if (lost_) {
    job->complete(std::make_exception_ptr(TeamServerUnreachableError("the connection was lost")));
  } else {
    jobs_.push_back(job);
    startNext();
  }
  co_await Job::Awaiter{job};
  if (job->error) std::rethrow_exception(job->error);
  auto results = std::move(job->results);
  // Drops the results of BEGIN and COMMIT: two statements give four results, of which the middle
  // two are returned.
  if (transaction && results.size() >= 2) {
    results.erase(results.begin());
    results.pop_back();
  }
  co_return results;
}

void PgConnection::startNext() {
  if (jobs_.empty() || jobs_.front()->inFlight || lost_) return;
  sendCurrent();
}

void PgConnection::sendCurrent() {
  Job& job = *jobs_.front();
  // The conditional makes a copy that lives until the function returns, so the value pointers
  // collected below stay valid during the send.
  const PgStatement& statement =
      job.rollingBack ? PgStatement{"ROLLBACK", {}} : job.statements[job.next];
  std::vector<const char*> values;
  values.reserve(std::size_t(statement.params.size()));
  for (const PgValue& v : statement.params) values.push_back(v ? v->constData() : nullptr);
  job.inFlight = true;
  // The null type list lets the server infer the parameter types, and the final 0 asks for results
  // in text form.
  if (!PQsendQueryParams(conn_, statement.sql.constData(), int(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0)) {
    fail(errorOf(conn_, nullptr));
    return;
  }
  onWritable();
}

void PgConnection::onWritable() {
  if (lost_) return;
  // PQflush gives 0 when everything went out, 1 when some is left and -1 on failure.
  const int flushed = PQflush(conn_);
  if (flushed < 0) {
    fail(errorOf(conn_, nullptr));
    return;
  }
  writeNotifier_->setEnabled(flushed == 1);
}

void PgConnection::onReadable() {
  if (lost_) return;
  if (!PQconsumeInput(conn_) || PQstatus(conn_) == CONNECTION_BAD) {
    deliverNotifications();
    fail(errorOf(conn_, nullptr));
    return;
  }
  // Sending may have waited for the server to read.
  if (writeNotifier_->isEnabled()) onWritable();
  // A slot of notified() may delete this connection, so each step after an emit checks first.
  QPointer<PgConnection> self(this);
  deliverNotifications();
  if (self) pump();
  // Reading the results may have parsed notifications that came with them;
  // no more socket activity would announce them.
  if (self && !lost_) deliverNotifications();
}

void PgConnection::deliverNotifications() {
  QPointer<PgConnection> self(this);
  while (PGnotify* note = PQnotifies(conn_)) {
    const QString channel = QString::fromUtf8(note->relname);
    const QString payload = QString::fromUtf8(note->extra);
    const int pid = note->be_pid;
    // Freed before the emit, as the copies above are all the signal needs.
    PQfreemem(note);
    emit notified(channel, payload, pid);
    if (!self) return;
  }
}

// PQgetResult would block while libpq is busy, so the loop stops then and the next readable event
// continues it. A null result ends the statement, and only after it may another be sent.
void PgConnection::pump() {
  while (!jobs_.empty() && jobs_.front()->inFlight && !PQisBusy(conn_)) {
    Job& job = *jobs_.front();
    pg_result* result = PQgetResult(conn_);
    if (result) {
      const ExecStatusType status = PQresultStatus(result);
      if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        if (!job.rollingBack) job.results.emplace_back(result);
        else PQclear(result);
      } else {
        if (!job.error) job.error = errorOf(conn_, result);
        PQclear(result);
      }
      continue;
    }
    // The statement has ended.
    job.inFlight = false;
    if (PQstatus(conn_) == CONNECTION_BAD) {
      fail(job.error ? job.error : errorOf(conn_, nullptr));
      return;
    }
    // With two statements the list is BEGIN, first, second, COMMIT. If the second fails, next is 2
    // and 3 < 4, so ROLLBACK is sent. If COMMIT itself fails, 4 < 4 is false and the job simply
    // ends.
    if (job.error && job.transaction && !job.rollingBack && job.next + 1 < job.statements.size()) {
      job.rollingBack = true;
      sendCurrent();
      return;
    }
    if (!job.error && !job.rollingBack && ++job.next < job.statements.size()) {
      sendCurrent();
      return;
    }
    finishCurrent(job.error);
  }
}

// The job leaves the queue before the next one starts, because sendCurrent() works on the front.
void PgConnection::finishCurrent(std::exception_ptr error) {
  auto job = jobs_.front();
  jobs_.pop_front();
  job->complete(std::move(error));
  startNext();
}

void PgConnection::fail(const std::exception_ptr& error) {
  if (lost_) return;
  lost_ = true;
  readNotifier_->setEnabled(false);
  writeNotifier_->setEnabled(false);
  // The queue is emptied before the jobs are completed; a job with its own error keeps it, the
  // others get this one.
  auto jobs = std::move(jobs_);
  jobs_.clear();
  for (auto& job : jobs) job->complete(error);
  // Emitted last, when isConnected() is already false and every job has its outcome.
  emit connectionLost();
}
