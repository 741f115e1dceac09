// bench_dashboard [EQUIPEMENTS] [INTERVENTIONS]
//
// Times one rebuild of the dashboard's figures (counters, total cost,
// maintenance states, chart by type) over a register of 10,000 equipment
// records, 50,000 interventions and 10,000 breakdowns by default, read from
// open boxes in a temporary folder as the screen reads them, and the parts of
// that rebuild; then the four trend figures of the "Tendances" section over
// the same register (goal: 16 ms, one frame at 60 Hz).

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
#include "trends_view.h"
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
  // An argument that is not a number becomes 0 through atoi. The modulo operations below use
  // std::max(1, ...) so that an empty register does not divide by zero.
  const int equipementCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int interventionCount = argc > 2 ? std::atoi(argv[2]) : 50000;
  constexpr int kRuns = 15;

  // Declared before the engine and the service so that it is destroyed after them: the folder is
  // removed only when both are gone.
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  try {
    waitForTask(service.init());

    // The register: equipment of twelve types commissioned on every day of
    // the year, interventions spread over them and over the last four years
    // (a quarter in the trends' twelve months), one breakdown per five,
    // repaired within two days except the recent few.
    bench_register::putEquipements(service, equipementCount, kTypes);
    // Read once, so that all records count their days back from the same date even if the filling
    // runs past midnight.
    const QDate today = QDate::currentDate();

    std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> interventions;
    for (int i = 0; i < interventionCount; ++i) {
      const QString id = QStringLiteral("BI%1").arg(i, 6, 10, QChar('0'));
      // Goes round the equipment: with the defaults, intervention 10,000 returns to equipment 0,
      // and each machine gets five.
      const QString on = bench_register::equipementId(i % std::max(1, equipementCount));
      // Starts lie 0 to 1,499 days back, always at nine o'clock, and the cycle begins again at
      // intervention 1,500.
      const QDateTime start(today.addDays(-(i % 1500)), QTime(9, 0));
      // Every third intervention is corrective, the others preventive. Costs run from 100.00 to
      // 100 + 96 * 12.35 = 1285.60, in a cycle of 97 that does not fall in step with the types.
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
      // Gives multiples of three from 0 to 1,497 and repeats every 500 breakdowns.
      const int daysAgo = (i * 3) % 1500;
      const QDateTime down(today.addDays(-daysAgo), QTime(7, 0));
      // Breakdowns less than 20 days old stay open: days 0, 3 and so on to 18, so 7 in every 500,
      // or 140 of the default 10,000. The others are repaired after 1 to 48 hours; i = 47 gives
      // the full 48.
      const std::optional<QDateTime> repaired =
          daysAgo < 20 ? std::nullopt : std::optional<QDateTime>(down.addSecs((1 + i % 48) * 3600));
      // The step of 7 shares no factor with 10,000, so the default breakdowns fall on each machine
      // exactly once.
      pannes.emplace_back(
          vessa::Key(id.toStdString()),
          std::make_shared<Panne>(id, bench_register::equipementId((i * 7) % std::max(1, equipementCount)),
                                  down, repaired, QStringLiteral("Usure")));
    }
    waitForTask(service.pannesBox()->putAll(std::move(pannes)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_dashboard: %s\n", error.what());
    return 1;
  }

  std::printf("register: %zu equipment, %zu interventions, %zu breakdowns; %d runs each\n",
              service.equipementsBox()->length(), service.interventionsBox()->length(),
              service.pannesBox()->length(), kRuns);

  // Kept outside the timed lambda, as the last run's result is printed at the end.
  DashboardFigures figures;
  print("whole rebuild (read the boxes, compute the figures)", time(kRuns, [&] {
          figures = DashboardStats::computeFigures(service);
        }));

  DashboardStats stats;
  print("rebuild as the screen does (with QML properties)", time(kRuns, [&] {
          // Detaches first, so that each run attaches the service anew instead of passing a
          // pointer that is already set.
          stats.setService(nullptr);
          stats.setService(&service);
          // Volatile stores count as observable, so the compiler has to keep the results that are
          // read here.
          volatile auto entries = stats.statEntries().size();
          volatile auto shares = stats.typeShares().size();
          (void)entries;
          (void)shares;
        }));

  // Reads the boxes without computing anything, which shows how much of the whole rebuild is spent
  // on fetching the values.
  print("  read the three boxes' values", time(kRuns, [&] {
          volatile size_t n = service.equipementsBox()->values().size() +
                              service.interventionsBox()->values().size() +
                              service.pannesBox()->values().size();
          (void)n;
        }));

  // Fetched before the clock starts, so that the next figure holds the status calls alone.
  const auto equipementValues = service.equipementsBox()->values();
  print("  for comparison: Equipement::maintenanceStatus() x N", time(kRuns, [&] {
          int late = 0;
          for (const auto& e : equipementValues) late += e->maintenanceStatus() == MaintenanceStatus::enRetard;
          volatile int sink = late;
          (void)sink;
        }));

  // One moment shared by all runs, so that each computes the same twelve months and the runs stay
  // comparable.
  const QDateTime now = QDateTime::currentDateTime();
  trends::Figures trendFigures;
  const Timing trendTiming = time(kRuns, [&] { trendFigures = TrendsView::compute(service, {}, now); });
  // The goal is judged on the median and not on the fastest run: a median of 16.0 ms still meets
  // it, even if single runs took longer.
  std::printf("%-52s median %8.2f ms   fastest %8.2f ms   (goal 16 ms: %s)\n",
              "trends: the four figures (read the boxes, compute)", trendTiming.median,
              trendTiming.fastest, trendTiming.median <= 16.0 ? "met" : "missed");
  TrendsView trendsView;
  print("trends: as the section does (with QML properties)", time(kRuns, [&] {
          trendsView.setService(nullptr);
          trendsView.setService(&service);
          trendsView.refresh();  // the section's first frame does not wait for it
          volatile auto n = trendsView.costTips().size() + trendsView.breakdownTips().size() +
                            trendsView.rankingTips().size() + trendsView.monthLabels().size();
          (void)n;
        }));
  // The same computation and the same `now`, but given the id of one machine, to set against the
  // figure for the whole register.
  print("trends: one machine (its detail)", time(kRuns, [&] {
          volatile auto f = TrendsView::compute(service, bench_register::equipementId(1), now);
          (void)f;
        }));
  // These come from the last timed run. The register is dated from today and its contents follow
  // from the two counts, so a change in the totals is worth checking against the date and the
  // arguments.
  std::printf("trends: %d interventions and %d breakdowns in the 12 months, total %s, "
              "%zu machines ranked\n",
              trendFigures.interventionCount, trendFigures.breakdownCount,
              qPrintable(french_format::wholeEuros(trendFigures.totalCost)),
              trendFigures.ranking.size());

  std::printf("figures: %d equipment, %d interventions, %d breakdowns, total %s, "
              "%d late, %d soon, %lld types\n",
              figures.equipementCount, figures.interventionCount, figures.panneCount,
              qPrintable(french_format::wholeEuros(figures.totalCost)), figures.lateCount,
              figures.soonCount, static_cast<long long>(figures.typeShares.size()));

  // Waits for the service to close while the engine and the folder still exist; both are destroyed
  // when main returns.
  waitForTask(service.close());
  return 0;
}
