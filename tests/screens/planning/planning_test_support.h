#pragma once
// A started data service in a temporary folder for the planning's tests:
// the demo staff, and reservations made in one line.

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

#include "await_task.h"
#include "vessa/box.h"
#include "vessa/fault_file_system.h"
#include "vessa/file_work.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

namespace planning_test {

using test_support::await;
using test_support::drainEvents;

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

inline std::shared_ptr<Reservation> reservation(const QString& subject, const QDateTime& start,
                                                const QDateTime& end, QList<int64_t> people,
                                                uint32_t color = 0xFF2196F3) {
  auto r = std::make_shared<Reservation>();
  r->subject = subject;
  r->startTime = start;
  r->endTime = end;
  r->resourceIds = people;
  r->colorValue = color;
  return r;
}

struct Register {
  // Its file system fails on demand (`faults`); `mode`: where the file work
  // runs.
  explicit Register(vessa::FileWorkMode mode = vessa::FileWorkMode::Adaptive)
      : faults(std::make_shared<vessa::FaultFileSystem>()),
        engine(std::make_unique<vessa::VessaImpl>(faults, mode)),
        service(std::make_unique<VessaService>(*engine, dir.path())) {
    await(service->init());
    drainEvents();
  }
  ~Register() {
    if (service->isReady()) await(service->close());
  }
  // The box key the reservation was given.
  int64_t add(std::shared_ptr<Reservation> r) {
    await(service->addOrUpdateReservation(r));
    drainEvents();
    return r->key()->asInt();
  }
  // The demo staff's keys, in box order.
  QList<int64_t> staff() const {
    QList<int64_t> keys;
    for (const auto& c : service->collaborateursBox()->values()) keys << c->key()->asInt();
    return keys;
  }

  QTemporaryDir dir;
  std::shared_ptr<vessa::FaultFileSystem> faults;
  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
};

}  // namespace planning_test
