#pragma once
// Waiting for tasks in tests. QCoro::waitFor (QCoro 0.8) never returns when
// the awaited task fails, so the failure is caught in a coroutine of our own
// and rethrown here.

#include <QCoreApplication>
#include <QEventLoop>

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace test_support {

template <class T>
T await(QCoro::Task<T>& task) {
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
T await(QCoro::Task<T>&& task) {
  return await(task);
}

// Lets queued box events and notifications arrive.
inline void drainEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

}  // namespace test_support
