#pragma once
// A large equipment register for the benchmarks that read one: equipment
// B000000, B000001, … of the given types, commissioned one day apart over ten
// years, so that every maintenance state and many anniversaries occur.

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include "equipement.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace bench_register {

// The identifier of the i-th piece of equipment.
inline QString equipementId(int i) { return QStringLiteral("B%1").arg(i, 6, 10, QChar('0')); }

inline void putEquipements(VessaService& service, int count, const QStringList& types) {
  std::vector<std::pair<vessa::Key, std::shared_ptr<Equipement>>> equipements;
  equipements.reserve(count);
  const QDate base(2015, 1, 1);
  for (int i = 0; i < count; ++i) {
    const QString id = equipementId(i);
    equipements.emplace_back(
        vessa::Key(id.toStdString()),
        std::make_shared<Equipement>(id, QStringLiteral("Équipement %1").arg(i),
                                     types[i % types.size()],
                                     QDateTime(base.addDays(i % 3650), QTime(8, 0))));
  }
  ornavel::waitForTask(service.equipementsBox()->putAll(std::move(equipements)));
}

}  // namespace bench_register
