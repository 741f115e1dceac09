// bench_kanban [TASKS]
//
// Times, over a kanban box of 5,000 tasks by default (spread over the three
// columns, stored in random key order like the board's UUIDs), read from an
// open box in a temporary folder:
//  - building the board (three column models) from the box;
//  - rebuilding it after a notification that changed nothing;
//  - one move as the window lives it: the status write started (key index,
//    event queued) and the columns brought to the box, a removal in one and
//    an insertion in the other. The disk work that follows runs between
//    timings and is not counted; it does not hold the window.
// The goal is one frame (16 ms) for a move; figures are printed, never judged.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "kanban_board.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using bench_timing::Timing;
using bench_timing::time;
using ornavel::waitForTask;

constexpr double kGoalMs = 16.0;

void print(const char* what, const Timing& t, bool judged = true) {
  std::printf("%-58s median %8.2f ms   fastest %8.2f ms%s\n", what, t.median, t.fastest,
              judged ? (t.median <= kGoalMs ? "   (goal met)" : "   (over the goal)") : "");
}

// Lets the queued box events and the file work of the last write finish.
void settle() {
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int taskCount = std::max(3, argc > 1 ? std::atoi(argv[1]) : 5000);
  constexpr int kRuns = 21;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  std::vector<QString> ids;
  try {
    waitForTask(service.init());
    auto& box = *service.kanbanTasksBox();
    waitForTask(box.deleteAll(box.keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<KanbanTask>>> tasks;
    tasks.reserve(size_t(taskCount));
    const QDateTime due(QDate(2026, 6, 1), QTime(0, 0));
    for (int i = 0; i < taskCount; ++i) {
      const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
      ids.push_back(id);
      tasks.emplace_back(vessa::Key(id.toStdString()),
                         std::make_shared<KanbanTask>(
                             id, QStringLiteral("Tâche %1").arg(i),
                             i % 4 ? QStringLiteral("Description de la tâche %1").arg(i) : QString(),
                             due.addDays(i % 90), kAllKanbanStatuses[size_t(i % 3)], 0xFF448AFFu));
    }
    waitForTask(box.putAll(std::move(tasks)));
    settle();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_kanban: %s\n", error.what());
    return 1;
  }

  std::printf("board: %zu tasks; %d runs each; goal %.0f ms\n", service.kanbanTasksBox()->length(),
              kRuns, kGoalMs);

  print("board: build the three columns", time(kRuns, [&] {
          KanbanBoard board;
          board.setService(&service);
        }), false);

  KanbanBoard board;
  board.setService(&service);
  settle();
  print("board: rebuild after a notification that changed nothing",
        time(kRuns, [&] { board.rebuild(); }), false);

  // Each run moves a different task one column on; the write's disk work and
  // its events are let through between runs, outside the timing.
  std::vector<double> ms;
  std::vector<double> written;
  for (int run = 0; run < kRuns; ++run) {
    const QString& id = ids[size_t(run * 97) % ids.size()];
    const auto task = service.kanbanTasksBox()->get(vessa::Key(id.toStdString()));
    QElapsedTimer timer;
    timer.start();
    board.moveTask(id, (int(task->status) + 1) % 3);
    const double started = double(timer.nsecsElapsed()) / 1e6;
    board.rebuild();
    ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    written.push_back(started);
    settle();
  }
  std::sort(ms.begin(), ms.end());
  std::sort(written.begin(), written.end());
  print("board: one move (write started, two columns changed)", {ms[ms.size() / 2], ms.front()});
  print("  of which: the write started", {written[written.size() / 2], written.front()}, false);
  return 0;
}
