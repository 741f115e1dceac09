// bench_planning [COLLABORATORS] [RESERVATIONS]
//
// Times, over 50 collaborators and 5,000 reservations spread over a year by
// default, read from open boxes in a temporary folder as the screen reads
// them:
//  - the reload of the entries (every reservation read, the detail line of
//    first names built, the calendar's schedule list re-sorted);
//  - the layout of one week page: a page step, then the blocks and lanes of
//    every resource row (a view draws only the rows it shows);
//  - the layout of one month page: a page step, the 42 cells and the
//    selected day's agenda.
// The goal is one frame (16 ms) each; figures are printed, never judged.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "calendar_controller.h"
#include "planning_controller.h"
#include "vessa/box.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using bench_timing::Timing;
using bench_timing::time;
using ornavel::waitForTask;

constexpr double kGoalMs = 16.0;

void print(const char* what, const Timing& t) {
  std::printf("%-52s median %8.2f ms   fastest %8.2f ms%s\n", what, t.median, t.fastest,
              t.median <= kGoalMs ? "   (goal met)" : "   (over the goal)");
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int collaboratorCount = std::max(10, argc > 1 ? std::atoi(argv[1]) : 50);
  const int reservationCount = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5000);
  constexpr int kRuns = 21;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  try {
    waitForTask(service.init());  // the ten demo collaborators
    auto& staffBox = *service.collaborateursBox();
    for (int i = int(staffBox.length()); i < collaboratorCount; ++i) {
      auto c = std::make_shared<Collaborateur>();
      c->prenom = QStringLiteral("Prénom%1").arg(i);
      c->nom = QStringLiteral("NOM%1").arg(i);
      waitForTask(staffBox.add(c));
    }
    std::vector<int64_t> staff;
    for (const auto& c : staffBox.values()) staff.push_back(c->key()->asInt());

    // Working days of 2026, 08:00 to 17:00 starts, one to three hours, one
    // to three people; one in twenty a whole day.
    QRandomGenerator random(20260101);
    std::vector<std::pair<vessa::Key, std::shared_ptr<Reservation>>> batch;
    for (int i = 0; i < reservationCount; ++i) {
      QDate day = QDate(2026, 1, 1).addDays(random.bounded(365));
      if (day.dayOfWeek() > 5) day = day.addDays(8 - day.dayOfWeek());
      auto r = std::make_shared<Reservation>();
      r->subject = QStringLiteral("Intervention %1").arg(i);
      if (random.bounded(20) == 0) {
        r->startTime = QDateTime(day, QTime(0, 0));
        r->endTime = QDateTime(day, QTime(23, 59));
      } else {
        r->startTime = QDateTime(day, QTime(8 + random.bounded(10), 30 * random.bounded(2)));
        r->endTime = r->startTime.addSecs(3600 * (1 + random.bounded(3)));
      }
      r->colorValue = 0xFF2196F3;
      const int people = 1 + random.bounded(3);
      for (int p = 0; p < people; ++p) r->resourceIds << staff[random.bounded(int(staff.size()))];
      batch.emplace_back(vessa::Key(int64_t(i)), std::move(r));
    }
    waitForTask(service.reservationsBox()->putAll(std::move(batch)));

    PlanningController planning;
    planning.setService(&service);
    CalendarController calendar;
    calendar.setData(planning.data());
    calendar.setDisplayDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));

    std::printf("%d collaborators, %d reservations, median of %d runs\n",
                planning.data()->resourceCount(), planning.data()->entryCount(), kRuns);

    print("reload: read every reservation, reset the entries", time(kRuns, [&] { planning.reload(); }));

    size_t blocks = 0;
    calendar.setView(CalendarController::Week);
    print("week page: step, every row's blocks and lanes", time(kRuns, [&] {
            calendar.next();
            for (int row = 0; row < planning.data()->resourceCount(); ++row)
              blocks += size_t(calendar.rowBlocks(row).size());
          }));

    size_t cells = 0;
    calendar.setView(CalendarController::Month);
    calendar.setDisplayDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    print("month page: step, 42 cells and the day's agenda", time(kRuns, [&] {
            calendar.next();
            cells += size_t(calendar.monthCells().size() + calendar.agendaEntries().size());
          }));
    std::printf("(%zu blocks, %zu cells and agenda rows laid out)\n", blocks, cells);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_planning: %s\n", e.what());
    return 1;
  }
  waitForTask(service.close());
  return 0;
}
