#pragma once
// Where a backend's blocking file work runs: inline on the calling (GUI)
// thread, or on a worker of the global thread pool while the caller's
// coroutine waits. Either way the result or the exception comes back to the
// caller on its own thread, so the key index is only ever touched there.
//
// Adaptive is the default: long work (opening a box, compaction, a large
// batch) runs on the worker, where waiting for the disk does not stall the
// window; a small batch is written inline, since its write and sync cost less
// than the two thread wake-ups of a trip to the worker (bench_compare_sqlite
// measures both). Worker sends all work to the worker; tests run the engine
// in every mode.
//
// Console lines that work on the worker writes reach their sinks on the
// awaiting thread, before the result (console_sink.h).

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "console_sink.h"

namespace vessa {

enum class FileWorkMode { Inline, Worker, Adaptive };

// Adaptive runs here as Worker; the backend picks Inline for small batches.
template <class R>
QCoro::Task<R> runFileWork(FileWorkMode mode, std::function<R()> work) {
  if (mode == FileWorkMode::Inline) {
    if constexpr (std::is_void_v<R>) {
      work();
      co_return;
    } else {
      co_return work();
    }
  }
  // QFuture carries only QException subclasses across threads, so the
  // exception travels beside it.
  struct Outcome {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
    std::vector<std::function<void()>> consoleLines;  // held on the worker
  };
  auto outcome = std::make_shared<Outcome>();
  // The job and its future are named locals: GCC 12 destroys temporaries of a
  // co_await full-expression twice, which freed the captured work twice.
  auto job = [outcome, work = std::move(work)]() {
    HoldConsoleLines hold(outcome->consoleLines);
    try {
      if constexpr (std::is_void_v<R>) {
        work();
      } else {
        outcome->value.emplace(work());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
  };
  QFuture<void> future = QtConcurrent::run(std::move(job));
  co_await future;
  // Back on the awaiting thread: the lines the work wrote, then its result.
  for (const auto& line : outcome->consoleLines) line();
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

}  // namespace vessa
