// bench_dashboard [EQUIPEMENTS] [INTERVENTIONS]
//
// Times one rebuild of the dashboard's figures (counters, total cost,
// maintenance states, chart by type) over a register of 10,000 equipment
// records and 50,000 interventions by default, read from open boxes in a
// temporary folder as the screen reads them, and the parts of that rebuild.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "bench_register.h"
#include "bench_timing.h"
#include "dashboard_stats.h"
#include "french_format.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using ornavel::waitForTask;

using bench_timing::Timing;
using bench_timing::time;

void print(const char* what, const Timing& t) {
  std::printf("%-52s median %8.2f ms   fastest %8.2f ms\n", what, t.median, t.fastest);
}

const QStringList kTypes{"Machine", "Transport", "Chauffage", "Pompe", "Compresseur",
                         "Convoyeur", "Levage", "Électrique", "Froid", "Hydraulique",
                         "Pneumatique", "Usinage"};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int equipementCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int interventionCount = argc > 2 ? std::atoi(argv[2]) : 50000;
  constexpr int kRuns = 15;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  try {
    waitForTask(service.init());

    // The register: equipment of twelve types commissioned on every day of
    // the year, interventions spread over them, one breakdown per five.
    bench_register::putEquipements(service, equipementCount, kTypes);
    const QDate base(2015, 1, 1);

    std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> interventions;
    for (int i = 0; i < interventionCount; ++i) {
      const QString id = QStringLiteral("BI%1").arg(i, 6, 10, QChar('0'));
      const QString on = bench_register::equipementId(i % std::max(1, equipementCount));
      const QDateTime start(base.addDays(i % 3000), QTime(9, 0));
      interventions.emplace_back(
          vessa::Key(id.toStdString()),
          std::make_shared<Intervention>(id, on, start, start.addSecs(4 * 3600),
                                         i % 3 ? QStringLiteral("Préventive")
                                               : QStringLiteral("Corrective"),
                                         100.0 + (i % 97) * 12.35, 4, i % 11 == 0));
    }
    waitForTask(service.interventionsBox()->putAll(std::move(interventions)));

    std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> pannes;
    for (int i = 0; i < interventionCount / 5; ++i) {
      const QString id = QStringLiteral("BP%1").arg(i, 6, 10, QChar('0'));
      pannes.emplace_back(vessa::Key(id.toStdString()),
                          std::make_shared<Panne>(id, QStringLiteral("B000001"),
                                                  QDateTime(base, QTime(7, 0)), std::nullopt,
                                                  QStringLiteral("Usure")));
    }
    waitForTask(service.pannesBox()->putAll(std::move(pannes)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_dashboard: %s\n", error.what());
    return 1;
  }

  std::printf("register: %zu equipment, %zu interventions, %zu breakdowns; %d runs each\n",
              service.equipementsBox()->length(), service.interventionsBox()->length(),
              service.pannesBox()->length(), kRuns);

  DashboardFigures figures;
  print("whole rebuild (read the boxes, compute the figures)", time(kRuns, [&] {
          figures = DashboardStats::computeFigures(service);
        }));

  DashboardStats stats;
  print("rebuild as the screen does (with QML properties)", time(kRuns, [&] {
          stats.setService(nullptr);
          stats.setService(&service);
          volatile auto entries = stats.statEntries().size();
          volatile auto shares = stats.typeShares().size();
          (void)entries;
          (void)shares;
        }));

  print("  read the three boxes' values", time(kRuns, [&] {
          volatile size_t n = service.equipementsBox()->values().size() +
                              service.interventionsBox()->values().size() +
                              service.pannesBox()->values().size();
          (void)n;
        }));

  const auto equipementValues = service.equipementsBox()->values();
  print("  for comparison: Equipement::maintenanceStatus() x N", time(kRuns, [&] {
          int late = 0;
          for (const auto& e : equipementValues) late += e->maintenanceStatus() == MaintenanceStatus::enRetard;
          volatile int sink = late;
          (void)sink;
        }));

  std::printf("figures: %d equipment, %d interventions, %d breakdowns, total %s, "
              "%d late, %d soon, %lld types\n",
              figures.equipementCount, figures.interventionCount, figures.panneCount,
              qPrintable(french_format::wholeEuros(figures.totalCost)), figures.lateCount,
              figures.soonCount, static_cast<long long>(figures.typeShares.size()));

  waitForTask(service.close());
  return 0;
}
