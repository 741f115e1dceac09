#pragma once
// Puts the file work of one box in order. A write task starts when the last
// write task has ended; a read-write task (compaction, close) starts when the
// last read task and the last write task have both ended and becomes both.
// The order is fixed when the task is requested, not when it starts. A task's
// end is its success or its failure alike, so a failed task never blocks the
// ones queued behind it; each caller gets its own task's result or error.
//
// Everything here runs on one thread (the GUI thread).

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include <qcorotask.h>

namespace vessa {

// A one-shot signal that coroutines can co_await. complete() resumes the
// waiters; resumptions that happen inside another completion are queued and
// run by the outermost one, so a long chain of queued tasks does not grow the
// stack.
class Completion {
 public:
  bool isComplete() const { return complete_; }
  void complete();

  struct Awaiter {
    Completion& completion;
    bool await_ready() const noexcept { return completion.complete_; }
    void await_suspend(std::coroutine_handle<> waiter) { completion.waiters_.push_back(waiter); }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{*this}; }

 private:
  bool complete_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

class ReadWriteSync {
 public:
  ReadWriteSync();

  template <class T>
  QCoro::Task<T> syncWrite(std::function<QCoro::Task<T>()> task) {
    auto previous = lastWrite_;
    auto mine = std::make_shared<Completion>();
    lastWrite_ = mine;
    return run<T>(std::move(task), {std::move(previous)}, std::move(mine));
  }

  template <class T>
  QCoro::Task<T> syncReadWrite(std::function<QCoro::Task<T>()> task) {
    std::vector<std::shared_ptr<Completion>> previous{lastRead_, lastWrite_};
    auto mine = std::make_shared<Completion>();
    lastRead_ = mine;
    lastWrite_ = mine;
    return run<T>(std::move(task), std::move(previous), std::move(mine));
  }

  // True when no task is queued or running.
  bool isIdle() const { return lastRead_->isComplete() && lastWrite_->isComplete(); }

 private:
  struct CompleteOnExit {
    std::shared_ptr<Completion> completion;
    ~CompleteOnExit() { completion->complete(); }
  };

  template <class T>
  static QCoro::Task<T> run(std::function<QCoro::Task<T>()> task,
                            std::vector<std::shared_ptr<Completion>> previous,
                            std::shared_ptr<Completion> mine) {
    CompleteOnExit guard{std::move(mine)};
    for (auto& before : previous) co_await *before;
    previous.clear();
    if constexpr (std::is_void_v<T>) {
      co_await task();
    } else {
      co_return co_await task();
    }
  }

  std::shared_ptr<Completion> lastRead_;
  std::shared_ptr<Completion> lastWrite_;
};

}  // namespace vessa
