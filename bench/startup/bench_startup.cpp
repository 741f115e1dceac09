// bench_startup [RUNS]
//
// Makes a large register in a temporary folder (10,000 equipment, 50,000
// interventions, 20,000 breakdowns, 5,000 maintenance plans, 1,000
// collaborators, 5,000 reservations, 100,000 articles, 5,000 kanban tasks,
// beside the demo records), then starts the real application RUNS times
// (5 by default), each on a fresh copy of it, with --startup-timing, and
// times from starting the process to the lines it prints: the register
// open, the start-up steps done, the dashboard drawn. The splash screen then
// waits a fixed 3 s by design (the logo fades); the goal, 1.5 s median, is
// for the start without that wait. Without a display the application runs
// on the offscreen platform.

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "bench_register.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using ornavel::waitForTask;

// Compared with the median of the runs once the splash wait is taken off each; it changes the
// printed word, not the exit code.
constexpr double kGoalMs = 1500;

const QStringList kTypes{"Machine", "Transport", "Chauffage", "Pompe", "Compresseur", "Levage"};

// Fills one box after another, each with a single putAll that is waited for before the next batch
// is built. The service must already be initialised. Records are derived from their index, so
// apart from the task ids the register has the same content on each launch.
void fillRegister(VessaService& service) {
  constexpr int kEquipements = 10000;
  bench_register::putEquipements(service, kEquipements, kTypes);
  const QDate base(2015, 1, 1);
  // Wraps any index onto an existing equipment id: intervention 12345 belongs to equipment 2345.
  // Each equipment thus gets five interventions and two breakdowns.
  const auto onEquipement = [](int i) { return bench_register::equipementId(i % kEquipements); };

  std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> interventions;
  for (int i = 0; i < 50000; ++i) {
    // 7919 shares no factor with 50,000, so the ids are shuffled but never repeat, and the batch
    // is not in key order. For i = 7, 55433 % 50000 gives SI005433. The largest product, about 396
    // million, still fits an int.
    const QString id = QStringLiteral("SI%1").arg((i * 7919) % 50000, 6, 10, QChar('0'));
    const QDateTime start(base.addDays(i % 3000), QTime(9, 0));
    interventions.emplace_back(
        vessa::Key(id.toStdString()),
        std::make_shared<Intervention>(id, onEquipement(i), start, start.addSecs(4 * 3600),
                                       i % 3 ? QStringLiteral("Préventive") : QStringLiteral("Corrective"),
                                       100.0 + (i % 97) * 12.35, 4, i % 11 == 0));
  }
  waitForTask(service.interventionsBox()->putAll(std::move(interventions)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> pannes;
  for (int i = 0; i < 20000; ++i) {
    // Same shuffle as for the interventions, over 20,000 ids.
    const QString id = QStringLiteral("SP%1").arg((i * 7919) % 20000, 6, 10, QChar('0'));
    const QDateTime when(base.addDays(i % 3000), QTime(7, 0));
    // Every third breakdown, starting with the first, has no second date; the others get one a day
    // after the first.
    pannes.emplace_back(vessa::Key(id.toStdString()),
                        std::make_shared<Panne>(id, onEquipement(i), when,
                                                i % 3 ? std::optional<QDateTime>(when.addDays(1))
                                                      : std::nullopt,
                                                QStringLiteral("Usure")));
  }
  waitForTask(service.pannesBox()->putAll(std::move(pannes)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<PlanMaintenance>>> plans;
  // Only even indexes get a plan, hence 5,000 of them, each stored under its equipment's id. As i
  // is even, 1 + i % 24 yields the odd values 1 to 23: i = 26 gives 3.
  for (int i = 0; i < kEquipements; i += 2) {
    const QString id = bench_register::equipementId(i);
    plans.emplace_back(vessa::Key(id.toStdString()), std::make_shared<PlanMaintenance>(id, 1 + i % 24));
  }
  waitForTask(service.plansMaintenanceBox()->putAll(std::move(plans)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<Collaborateur>>> staff;
  for (int i = 0; i < 1000; ++i) {
    auto c = std::make_shared<Collaborateur>();
    c->prenom = QStringLiteral("Prénom%1").arg(i);
    c->nom = QStringLiteral("NOM%1").arg(i);
    // Keys are set here, 1000 to 1999, rather than assigned by the box, because the reservations
    // below refer to them by number.
    staff.emplace_back(vessa::Key(int64_t(1000 + i)), std::move(c));
  }
  waitForTask(service.collaborateursBox()->putAll(std::move(staff)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<Reservation>>> reservations;
  for (int i = 0; i < 5000; ++i) {
    auto r = std::make_shared<Reservation>();
    r->subject = QStringLiteral("Intervention %1").arg(i);
    // Starts run from 08:00 to 16:00 and last one to three hours, so the latest end is 19:00 and
    // no reservation crosses midnight.
    r->startTime = QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(8 + i % 9, 0));
    r->endTime = r->startTime.addSecs(3600 * (1 + i % 3));
    r->colorValue = 0xFF2196F3;
    // Both ids stay within 1000 to 1999, the keys given above: i = 3 refers to 1003 and 1021.
    r->resourceIds << int64_t(1000 + i % 1000) << int64_t(1000 + (i * 7) % 1000);
    reservations.emplace_back(vessa::Key(int64_t(i)), std::move(r));
  }
  waitForTask(service.reservationsBox()->putAll(std::move(reservations)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> articles;
  for (int i = 0; i < 100000; ++i)
    articles.emplace_back(
        vessa::Key(int64_t(i)),
        std::make_shared<Article>(QStringLiteral("Visseries"),
                                  QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0')), i % 500,
                                  10, 900, 50, 0.01 * (i % 10000), QStringLiteral("Lot %1").arg(i)));
  waitForTask(service.articlesBox()->putAll(std::move(articles)));

  std::vector<std::pair<vessa::Key, std::shared_ptr<KanbanTask>>> tasks;
  const QDateTime due(QDate(2026, 6, 1), QTime(0, 0));
  for (int i = 0; i < 5000; ++i) {
    // The only random part of the register. The runs still compare, since they all start from
    // copies of one master.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    tasks.emplace_back(vessa::Key(id.toStdString()),
                       std::make_shared<KanbanTask>(id, QStringLiteral("Tâche %1").arg(i), QString(),
                                                    due.addDays(i % 90), kAllKanbanStatuses[size_t(i % 3)],
                                                    0xFF448AFFu));
  }
  waitForTask(service.kanbanTasksBox()->putAll(std::move(tasks)));
}

// Copies the files directly in the folder, not subfolders, and stops at the first failure.
// QFile::copy does not overwrite, so the target must not already hold files of the same names. The
// register must be closed before it is copied.
bool copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files)) {
    if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
  }
  return true;
}

// Milliseconds since just before the process was started. -1 means the line was never seen;
// splashWait stays 0 when no wait is announced, so subtracting it is harmless.
struct Run {
  double registerOpen = -1;
  double stepsDone = -1;
  double drawn = -1;
  double splashWait = 0;
};

// Starts the application on `data` and notes when each line arrives.
Run startOnce(const QString& data, const QString& settings) {
  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  app.setProcessEnvironment(env);
  app.setProcessChannelMode(QProcess::SeparateChannels);
  // Error output is dropped, so the loop below reads only what the application prints on its
  // standard output.
  app.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  // Started before the process, so that creating and loading it counts in each figure.
  clock.start();
  app.start(QStringLiteral(ORNAVEL_APP),
            {QStringLiteral("--data-dir"), data, QStringLiteral("--settings"), settings,
             QStringLiteral("--startup-timing")});
  Run run;
  const QRegularExpression wait(QStringLiteral("waits (\\d+) ms"));
  // Ends once the dashboard line is read, or when nothing arrives for 60 s or the process has
  // ended; drawn then stays at -1 for the caller to see.
  while (run.drawn < 0 && app.waitForReadyRead(60000)) {
    // One read may bring several lines, so all complete ones are taken; a partial line stays
    // buffered until the rest arrives.
    while (app.canReadLine()) {
      const QString line = QString::fromUtf8(app.readLine());
      const double at = double(clock.nsecsElapsed()) / 1e6;
      if (line.startsWith(QLatin1String("startup: register open"))) run.registerOpen = at;
      if (line.startsWith(QLatin1String("startup: steps done"))) run.stepsDone = at;
      if (line.startsWith(QLatin1String("startup: dashboard drawn"))) {
        run.drawn = at;
        const auto match = wait.match(line);
        if (match.hasMatch()) run.splashWait = match.captured(1).toDouble();
      }
    }
  }
  // Lets the application exit by itself, and kills it after 60 s so that a stuck run cannot hold
  // up the next.
  if (!app.waitForFinished(60000)) app.kill();
  return run;
}

// Sorts its own copy, leaving the caller's list as it was. With an even count it takes the upper
// of the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // At least one run, even if the argument is not a number (atoi gives 0): min_element below is
  // dereferenced and needs a non-empty list.
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);

  QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-startup-XXXXXX"));
  if (!dir.isValid()) return 1;
  const QString master = dir.filePath(QStringLiteral("register"));
  {
    // This scope ends the service and the engine before the folder is measured and copied, so no
    // copy is taken from an open register.
    vessa::VessaImpl engine;
    VessaService service(engine, master);
    try {
      waitForTask(service.init());
      fillRegister(service);
      waitForTask(service.close());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "bench_startup: %s\n", error.what());
      return 1;
    }
  }
  qint64 bytes = 0;
  for (QDirIterator it(master, QDir::Files); it.hasNext();) bytes += QFileInfo(it.next()).size();
  std::printf("register: 10,000 equipment, 50,000 interventions, 20,000 breakdowns, 1,000 "
              "collaborators, 5,000 reservations, 100,000 articles, 5,000 tasks (%.1f MiB); "
              "%d runs, each on a fresh copy\n",
              double(bytes) / 1048576.0, runs);

  std::vector<double> open, steps, drawn, work;
  for (int i = 0; i < runs; ++i) {
    const QString copy = dir.filePath(QStringLiteral("run%1").arg(i));
    if (!copyFolder(master, copy)) {
      std::fprintf(stderr, "bench_startup: cannot copy the register\n");
      return 1;
    }
    // Each run also gets its own settings file, so nothing saved by one start carries over to the
    // next.
    const Run r = startOnce(copy, dir.filePath(QStringLiteral("settings%1.ini").arg(i)));
    // One run without the dashboard line ends the benchmark, as its -1 would distort the median
    // and the fastest time.
    if (r.drawn < 0) {
      std::fprintf(stderr, "bench_startup: the application did not report the dashboard drawn\n");
      return 1;
    }
    open.push_back(r.registerOpen);
    steps.push_back(r.stepsDone);
    drawn.push_back(r.drawn);
    // The wait is taken off run by run, before the median: drawn at 4,200 ms with a wait of 3,000
    // ms counts as 1,200 ms.
    work.push_back(r.drawn - r.splashWait);
    // Removed at once, so the disk holds one copy beside the master however many runs are asked
    // for.
    QDir(copy).removeRecursively();
  }
  std::printf("%-56s median %8.0f ms   fastest %8.0f ms\n", "start to the register open", median(open),
              *std::min_element(open.begin(), open.end()));
  std::printf("%-56s median %8.0f ms   fastest %8.0f ms\n", "start to the start-up steps done",
              median(steps), *std::min_element(steps.begin(), steps.end()));
  std::printf("%-56s median %8.0f ms   fastest %8.0f ms\n", "start to the dashboard drawn",
              median(drawn), *std::min_element(drawn.begin(), drawn.end()));
  const double m = median(work);
  std::printf("%-56s median %8.0f ms   fastest %8.0f ms   goal %.0f ms (%s)\n",
              "  without the splash screen's fixed wait", m, *std::min_element(work.begin(), work.end()),
              kGoalMs, m <= kGoalMs ? "met" : "over");
  return 0;
}
