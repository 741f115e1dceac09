/*
 * Carries register writes to the server and reports each outcome to the write that asked. Outside
 * a group, a write is sent at once; inside one, its statements join a shared list, with a count of
 * how many are its own. Both ways end in send(), which cuts the results apart by those counts, or
 * tells every write of the failure before throwing it.
 */
#include "pg_link.h"

#include "pg_table_sql.h"
#include "record_register.h"
#include "team_errors.h"

namespace {

// The server's refusal of a write that carried an old row version is the
// register's own error.
std::exception_ptr asRegisterError(std::exception_ptr failure) {
  // Rethrowing is how the type inside an exception_ptr is found; any other failure is returned
  // unchanged.
  try {
    std::rethrow_exception(failure);
  } catch (const TeamServerError& e) {
    if (e.sqlState() == QLatin1String(kChangedElsewhereState))
      return std::make_exception_ptr(RecordChangedElsewhereError());
  } catch (...) {
  }
  return failure;
}

}  // namespace

QCoro::Task<void> PgLink::submit(std::vector<PgStatement> statements, PgSettle settle) {
  if (group_) {
    group_->parts.push_back({statements.size(), std::move(settle)});
    for (auto& s : statements) group_->statements.push_back(std::move(s));
    co_return;
  }
  std::vector<Part> parts;
  parts.push_back({statements.size(), std::move(settle)});
  co_await send(connection(), std::move(statements), std::move(parts));
}

void PgLink::beginGroup() {
  // Beginning again while a group is open keeps that group and its writes.
  if (!group_) group_ = std::make_unique<Group>();
}

QCoro::Task<void> PgLink::commitGroup() {
  // Taken out before anything is awaited, so writes submitted meanwhile do not join a group
  // already being sent.
  auto group = std::move(group_);
  if (!group) co_return;
  co_await send(connection(), std::move(group->statements), std::move(group->parts));
}

QCoro::Task<void> PgLink::send(PgConnection* connection, std::vector<PgStatement> statements,
                               std::vector<Part> parts) {
  std::exception_ptr failure;
  std::vector<PgResult> results;
  if (statements.empty()) {
    // Nothing for the server (a removal of absent keys).
  } else if (!connection || !connection->isConnected()) {
    failure = std::make_exception_ptr(TeamServerUnreachableError("not connected"));
  } else {
    // The connection may go while the server answers: the parts hold what
    // they need themselves.
    QPointer<PgConnection> guard(connection);
    try {
      // A single statement is atomic by itself and needs no BEGIN and COMMIT.
      if (statements.size() == 1)
        results.push_back(co_await connection->exec(std::move(statements.front().sql),
                                                    std::move(statements.front().params)));
      else
        results = co_await connection->transaction(std::move(statements));
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    failure = asRegisterError(failure);
    for (auto& part : parts) co_await part.settle.failed(failure);
    std::rethrow_exception(failure);
  }
  // Counts of 1, 2 and 1 take results 0, 1 to 2, and 3. A write without statements gets an empty
  // list.
  std::size_t at = 0;
  for (auto& part : parts) {
    std::vector<PgResult> mine(results.begin() + qsizetype(at),
                               results.begin() + qsizetype(at + part.count));
    at += part.count;
    part.settle.done(mine);
  }
}

// The error goes only to the writes; this task does not throw it itself.
QCoro::Task<void> PgLink::abortGroup(std::exception_ptr error) {
  auto group = std::move(group_);
  if (!group) co_return;
  for (auto& part : group->parts) co_await part.settle.failed(error);
}
