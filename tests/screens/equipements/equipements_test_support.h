#pragma once
// A data service over a temporary folder, started with the demo register,
// for the equipment screens' tests; records made in one line; the clock
// pinned in the Paris zone.

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "await_task.h"
#include "clock.h"
#include "vessa/fault_file_system.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

namespace equipements_test {

using test_support::await;
using test_support::drainEvents;

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

inline std::shared_ptr<Equipement> equipement(const QString& id, const QDate& commissioned,
                                              const QString& nom = QStringLiteral("Machine"),
                                              const QString& type = QStringLiteral("Machine")) {
  return std::make_shared<Equipement>(id, nom, type, QDateTime(commissioned, QTime(8, 0)));
}

inline std::shared_ptr<Intervention> intervention(const QString& id, const QString& equipementId,
                                                  bool urgent = false, double cost = 100.0,
                                                  QDate start = QDate(2025, 1, 2)) {
  return std::make_shared<Intervention>(id, equipementId, QDateTime(start, QTime(9, 0)),
                                        QDateTime(start, QTime(17, 0)),
                                        QStringLiteral("Corrective"), cost, 8, urgent);
}

inline std::shared_ptr<Panne> panne(const QString& id, const QString& equipementId,
                                    QDate day = QDate(2025, 1, 3),
                                    std::optional<QDateTime> repaired = std::nullopt) {
  return std::make_shared<Panne>(id, equipementId, QDateTime(day, QTime(7, 30)),
                                 std::move(repaired), QStringLiteral("Fuite"));
}

// One started service; the file system may inject faults, and the file work
// may be forced onto the worker so that every write completes later.
struct Register {
  explicit Register(std::shared_ptr<vessa::FaultFileSystem> faults = nullptr,
                    vessa::FileWorkMode mode = vessa::FileWorkMode::Adaptive)
      : fs(std::move(faults)) {
    engine = std::make_unique<vessa::VessaImpl>(
        fs ? std::shared_ptr<vessa::FileSystem>(fs) : vessa::defaultFileSystem(), mode);
    service = std::make_unique<VessaService>(*engine, dir.path());
  }

  ~Register() {
    if (fs) fs->clearFaults();
    if (service->isReady()) await(service->close());
  }

  void start() {
    await(service->init());
    drainEvents();
  }

  // The equipment box holds these records and nothing else.
  void setEquipements(const std::vector<std::shared_ptr<Equipement>>& records) {
    auto& box = *service->equipementsBox();
    await(box.deleteAll(box.keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Equipement>>> entries;
    for (const auto& r : records) entries.emplace_back(vessa::Key(r->id.toStdString()), r);
    await(box.putAll(std::move(entries)));
    drainEvents();
  }

  QTemporaryDir dir;
  std::shared_ptr<vessa::FaultFileSystem> fs;
  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<VessaService> service;
};

}  // namespace equipements_test
