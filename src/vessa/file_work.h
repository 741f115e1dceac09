#pragma once
// Where a backend's blocking file work runs: inline on the calling (GUI)
// thread, or on a worker of the global thread pool while the caller's
// coroutine waits. Either way the result or the exception comes back to the
// caller on its own thread, so the key index is only ever touched there.
//
// The worker is the default: a durable write waits for the disk (fdatasync),
// which can take milliseconds that the GUI thread should not spend blocked.
// bench_store measures both.

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace vessa {

enum class FileWorkMode { Inline, Worker };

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
  };
  auto outcome = std::make_shared<Outcome>();
  // The job and its future are named locals: GCC 12 destroys temporaries of a
  // co_await full-expression twice, which freed the captured work twice.
  auto job = [outcome, work = std::move(work)]() {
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
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

}  // namespace vessa
