#pragma once
// Blocking waits for tasks, for command-line tools, benchmarks and tests; the
// application itself never blocks its GUI thread on a task. QCoro::waitFor
// (QCoro 0.8) never returns when the awaited task fails, so the failure is
// caught in a coroutine of our own and rethrown (or handed back) here.

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace ornavel {

// Runs the event loop until the task ends; returns its result or rethrows
// its failure.
template <class T>
T waitForTask(QCoro::Task<T>& task) {
  std::exception_ptr error;
  if constexpr (std::is_void_v<T>) {
    QCoro::waitFor([&]() -> QCoro::Task<void> {
      try {
        co_await task;
      } catch (...) {
        error = std::current_exception();
      }
    }());
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> result;
    QCoro::waitFor([&]() -> QCoro::Task<void> {
      try {
        result.emplace(co_await task);
      } catch (...) {
        error = std::current_exception();
      }
    }());
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

template <class T>
T waitForTask(QCoro::Task<T>&& task) {
  return waitForTask(task);
}

// Runs the event loop until the task ends; returns its failure, or null.
inline std::exception_ptr failureOf(QCoro::Task<void> task) {
  try {
    waitForTask(task);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace ornavel
