#pragma once
// Helpers of the data service tests: waiting for a task that may fail, letting
// queued box events arrive, and a service started in a temporary folder.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

#include "vessa_service.h"

namespace support {

// QCoro::waitFor never returns when the task fails, so the failure is caught
// in a coroutine of our own and rethrown here.
template <class T>
T await(QCoro::Task<T>&& task) {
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

// Box events are delivered from the event loop after the write was asked for.
inline void drainEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// One start of the application against a folder: a fresh engine and service.
struct Session {
  explicit Session(const QString& folder)
      : engine(std::make_unique<vessa::VessaImpl>()),
        service(std::make_unique<VessaService>(*engine, folder)) {}

  // Closes whatever boxes are still open, so that the folder's locks are free.
  ~Session() {
    auto closeIfOpen = [](auto& box) {
      if (box && box->isOpen()) await(box->close());
    };
    closeIfOpen(service->equipementsBox());
    closeIfOpen(service->interventionsBox());
    closeIfOpen(service->pannesBox());
    closeIfOpen(service->collaborateursBox());
    closeIfOpen(service->reservationsBox());
    closeIfOpen(service->articlesBox());
    closeIfOpen(service->kanbanTasksBox());
  }

  void start() {
    await(service->init());
    drainEvents();
  }

  void stop() { await(service->close()); }

  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
};

}  // namespace support
