#pragma once
// Helpers of the screens' tests that start a real data service in a temporary
// folder.

#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

#include "vessa/vessa_impl.h"
#include "vessa_service.h"

namespace screens_test {

// Waits for a task and rethrows its failure (waitFor alone would never return).
inline void await(QCoro::Task<void>&& task) {
  std::exception_ptr error;
  QCoro::waitFor([&]() -> QCoro::Task<void> {
    try {
      co_await task;
    } catch (...) {
      error = std::current_exception();
    }
  }());
  if (error) std::rethrow_exception(error);
}

// Lets queued box events and notifications arrive.
inline void drainEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// One data service over a folder, with its own engine.
struct ServiceSession {
  explicit ServiceSession(const QString& folder)
      : engine(std::make_unique<vessa::VessaImpl>()),
        service(std::make_unique<VessaService>(*engine, folder)) {}

  ~ServiceSession() {
    if (service->isReady()) await(service->close());
  }

  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
};

}  // namespace screens_test
