#pragma once
// The registers' way to the server: the one connection they share, and the
// grouping of several registers' writes into one transaction (the equipment
// cascade). Inside a group a register's write is taken at once and its task
// ends at once; the group's commit sends every statement in one transaction
// and settles each write with its share of the results, or fails them all.

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "pg_connection.h"

// What a write does with its results, or with the failure of its statements.
struct PgSettle {
  std::function<void(const std::vector<PgResult>&)> done;
  // After a failure: memory put back as the server holds it (read again
  // when the server answered), before the write's task ends.
  std::function<QCoro::Task<void>(std::exception_ptr)> failed;
};

class PgLink {
 public:
  // The open connection, or null while the server is out of reach.
  virtual PgConnection* connection() const = 0;

  // Sends `statements` (one transaction when there are several) and settles
  // the write; inside a group, only adds them to it. The task ends with the
  // write's outcome (at once inside a group).
  QCoro::Task<void> submit(std::vector<PgStatement> statements, PgSettle settle);

  // Opens a group for the writes asked for until commitGroup().
  void beginGroup();
  // Sends the group's statements in one transaction; the task fails with
  // the first failure after every write of the group was settled.
  QCoro::Task<void> commitGroup();
  // Fails every write of the group with `error`, sending nothing.
  QCoro::Task<void> abortGroup(std::exception_ptr error);
  bool inGroup() const { return group_ != nullptr; }

 protected:
  ~PgLink() = default;

 private:
  struct Part {
    std::size_t count;
    PgSettle settle;
  };
  struct Group {
    std::vector<PgStatement> statements;
    std::vector<Part> parts;
  };
  static QCoro::Task<void> send(PgConnection* connection, std::vector<PgStatement> statements,
                                std::vector<Part> parts);
  std::unique_ptr<Group> group_;
};
