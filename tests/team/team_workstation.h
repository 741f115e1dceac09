#pragma once
// One workstation of the team tests: a data service over a database of the
// test server, started and drained, closed when it goes; and waiting for
// what other workstations should see.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <memory>

#include "team_storage.h"
#include "team_test_support.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

namespace team_test {

struct Workstation {
  explicit Workstation(const PgConnectionSettings& settings)
      : engine(std::make_unique<vessa::VessaImpl>()),
        service(std::make_unique<VessaService>(*engine, std::make_unique<TeamStorage>(settings))) {
    test_support::await(service->init());
    test_support::drainEvents();
  }
  ~Workstation() { test_support::await(service->close()); }

  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
};

// Runs the event loop until `done` or the deadline; whether it came.
template <class Done>
bool within(std::chrono::milliseconds limit, Done done) {
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace team_test
