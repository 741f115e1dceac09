#pragma once
// Where a backend's blocking file work runs: inline on the calling (GUI)
// thread, or on a worker of the global thread pool while the caller's
// coroutine waits. Either way the result or the exception comes back to the
// caller on its own thread, so the key index is only ever touched there.
//
// The worker is the default: a durable write waits for the disk (fdatasync),
// which can take milliseconds that the GUI thread should not spend blocked.
// bench_store measures both.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <qcorotask.h>

namespace vessa {

enum class FileWorkMode { Inline, Worker };

// Awaiting it runs the job on the global thread pool and resumes the awaiting
// coroutine on its own thread, through that thread's event loop, once the
// job is done: one wake-up each way. (A QFuture and its watcher took about
// ten posted events per job, which doubled the cost of a durable write.)
// The job must not throw.
class WorkerHop {
 public:
  explicit WorkerHop(std::function<void()> job) : job_(std::move(job)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter);
  void await_resume() const noexcept {}

 private:
  std::function<void()> job_;
};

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
  struct Outcome {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  // The job is a named local: GCC 12 destroys temporaries of a co_await
  // full-expression twice, which freed the captured work twice.
  WorkerHop hop([outcome, work = std::move(work)]() {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
      } else {
        outcome->value.emplace(work());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
  });
  co_await hop;
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

}  // namespace vessa
