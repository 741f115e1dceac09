#pragma once
// One connection to a PostgreSQL server through libpq, driven by Qt's event
// loop: statements are sent without blocking and their results awaited as
// tasks, so the window keeps drawing while the server answers. Statements
// run one after the other in the order asked; a transaction's statements
// run together, nothing else between them. Notifications of the channels
// the connection listens to arrive as notified(), from the event loop.
//
// Every value travels as a bound parameter in text form: no text from a
// record or a user is ever part of a statement's SQL.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;
class QSocketNotifier;

// Where and as whom to connect. The password is never logged or shown.
struct PgConnectionSettings {
  QString host;      // a name, an address, or a folder holding the server's Unix socket
  int port = 5432;
  QString database;
  QString user;
  QString password;  // empty: none, or the server's own means (peer, .pgpass)
  bool requireTls = false;
  std::chrono::seconds connectTimeout{10};

  // "user@host:port/database", for messages (never the password).
  QString describe() const;
};

// A parameter in text form, or null.
using PgValue = std::optional<QByteArray>;

struct PgStatement {
  QByteArray sql;
  QList<PgValue> params;
};

// The rows a statement gave back (shared, cheap to copy).
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(pg_result* result);

  int rows() const;
  int columns() const;
  bool isNull(int row, int column) const;
  QByteArray bytes(int row, int column) const;
  QString text(int row, int column) const;
  qint64 integer(int row, int column) const;
  double real(int row, int column) const;
  bool flag(int row, int column) const;
  // Rows a statement without RETURNING changed.
  int affected() const;

 private:
  std::shared_ptr<pg_result> result_;
};

class PgConnection : public QObject {
  Q_OBJECT

 public:
  ~PgConnection() override;

  // Connects without blocking; TeamServerUnreachableError when the server
  // cannot be reached or refuses the login.
  static QCoro::Task<std::unique_ptr<PgConnection>> open(PgConnectionSettings settings);

  QCoro::Task<PgResult> exec(QByteArray sql, QList<PgValue> params = {});
  // All the statements or none (BEGIN ... COMMIT; ROLLBACK on the first
  // failure, whose error the task ends with). Results in order.
  QCoro::Task<std::vector<PgResult>> transaction(std::vector<PgStatement> statements);
  // LISTEN on a channel named by the code (never by outside input).
  QCoro::Task<void> listen(const QByteArray& channel);

  // False once the connection was lost; every later statement fails with
  // TeamServerUnreachableError.
  bool isConnected() const;
  // The server process serving this connection (its notifications carry it).
  int backendPid() const;
  const PgConnectionSettings& settings() const { return settings_; }

 signals:
  void notified(const QString& channel, const QString& payload, int senderPid);
  void connectionLost();

 private:
  struct Job;
  PgConnection(pg_conn* conn, PgConnectionSettings settings);
  QCoro::Task<std::vector<PgResult>> run(std::vector<PgStatement> statements, bool transaction);
  void pump();
  void startNext();
  void sendCurrent();
  void onReadable();
  void onWritable();
  void fail(const std::exception_ptr& error);
  void finishCurrent(std::exception_ptr error);
  void deliverNotifications();

  pg_conn* conn_ = nullptr;
  PgConnectionSettings settings_;
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool lost_ = false;
};
