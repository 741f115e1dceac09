#pragma once
// Helpers of the screens' tests that start a real data service in a temporary
// folder.

#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

#include "await_task.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

namespace screens_test {

using test_support::await;
using test_support::drainEvents;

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
