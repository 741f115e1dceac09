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

#include "await_task.h"
#include "vessa_service.h"

namespace support {

using test_support::await;
using test_support::drainEvents;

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
    closeIfOpen(service->plansMaintenanceBox());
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
