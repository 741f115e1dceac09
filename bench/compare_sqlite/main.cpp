// Runs the same workloads on a box and on SQLite and prints them side by side.
//   bench_compare_sqlite [records] [engine]   ("engine": the engine side only, in this
//                                              process, for profiling)
//
// Each side runs in a fresh process of its own (this program started again
// with "--side"), so that neither inherits the heap the other warmed up: on a
// virtual machine, first touches of fresh memory cost as much as the work.
// Every side runs `rounds` times, alternating, and the median of each figure
// is printed. "engine" is the box as the application runs it (long file work
// on a worker thread, small batches inline); "eng worker" the same box with
// every file operation on the worker.

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine_side.h"
#include "physical_reference.h"
#include "sqlite_side.h"

using namespace bench;

namespace {

constexpr int kRounds = 3;

std::string serialise(const Figures& f) {
  std::ostringstream out;
  out.precision(17);
  out << "FIGURES " << f.loadMs << ' ' << f.durableWriteUs << ' ' << f.batchMs << ' '
      << f.readByKeyNs << ' ' << f.readByPositionNs << ' ' << f.deleteHalfCompactMs << ' '
      << f.sizeBefore << ' ' << f.sizeAfter << ' ' << f.residentPerEntry << ' '
      << f.recordsPerEntry << ' ' << f.encodedPerEntry;
  return out.str();
}

bool parse(const std::string& text, Figures& f) {
  const auto at = text.find("FIGURES ");
  if (at == std::string::npos) return false;
  std::istringstream in(text.substr(at + 8));
  in >> f.loadMs >> f.durableWriteUs >> f.batchMs >> f.readByKeyNs >> f.readByPositionNs >>
      f.deleteHalfCompactMs >> f.sizeBefore >> f.sizeAfter >> f.residentPerEntry >>
      f.recordsPerEntry >> f.encodedPerEntry;
  return bool(in);
}

// Runs one side in a child process, in a fresh folder under the current one.
Figures runChild(const QString& program, const Config& config, const QString& side) {
  QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, {"--side", side, QString::number(config.records), dir.path()});
  if (!child.waitForFinished(-1) || child.exitCode() != 0)
    qFatal("bench: the %s side failed", qPrintable(side));
  Figures f;
  if (!parse(child.readAllStandardOutput().toStdString(), f))
    qFatal("bench: no figures from the %s side", qPrintable(side));
  return f;
}

// The median of each figure over the rounds.
Figures median(std::vector<Figures> runs) {
  auto mid = [&runs](auto member) {
    std::vector<double> values;
    for (const Figures& f : runs) values.push_back(double(f.*member));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  Figures m;
  m.loadMs = mid(&Figures::loadMs);
  m.durableWriteUs = mid(&Figures::durableWriteUs);
  m.batchMs = mid(&Figures::batchMs);
  m.readByKeyNs = mid(&Figures::readByKeyNs);
  m.readByPositionNs = mid(&Figures::readByPositionNs);
  m.deleteHalfCompactMs = mid(&Figures::deleteHalfCompactMs);
  m.sizeBefore = uint64_t(mid(&Figures::sizeBefore));
  m.sizeAfter = uint64_t(mid(&Figures::sizeAfter));
  m.residentPerEntry = mid(&Figures::residentPerEntry);
  m.recordsPerEntry = mid(&Figures::recordsPerEntry);
  m.encodedPerEntry = mid(&Figures::encodedPerEntry);
  return m;
}

// The goal of a workload: SQLite FULL at least this many times the engine's
// time; 0 for a row without one.
void row(const char* name, const char* unit, double engine, double worker, double full,
         double normal, double goal = 0) {
  const double ratio = engine > 0 ? full / engine : 0.0;
  std::printf("%-31s %11.2f %11.2f %11.2f %11.2f %8.2fx  %-9s", name, engine, worker, full,
              normal, ratio, unit);
  if (goal > 0) std::printf(" goal >= %.1fx (%s)", goal, ratio >= goal ? "met" : "missed");
  std::printf("\n");
}

// The engine's time against a physical reference, with its goal: at most
// `goal` times the reference.
void againstReference(const char* what, double engine, const char* reference, double referenceMs,
                      double goal) {
  const double ratio = referenceMs > 0 ? engine / referenceMs : 0.0;
  std::printf("%s: %.2f ms, %.2fx %s (%.2f ms), goal <= %.1fx (%s)\n", what, engine, ratio,
              reference, referenceMs, goal, ratio <= goal ? "met" : "missed");
}

// The engine's memory per entry; SQLite keeps no record in memory.
void printMemory(const Figures& e) {
  constexpr double kGoalBeyondEncoded = 200;
  const double beyond = e.residentPerEntry - e.encodedPerEntry;
  std::printf("memory per entry (engine): %.0f resident bytes, %.0f beyond the %.0f encoded bytes "
              "(goal <= %.0f, %s); the record objects alone %.0f, the key index and frames %.0f\n",
              e.residentPerEntry, beyond, e.encodedPerEntry, kGoalBeyondEncoded,
              beyond <= kGoalBeyondEncoded ? "met" : "missed", e.recordsPerEntry,
              e.residentPerEntry - e.recordsPerEntry);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Config config;
  const QStringList args = app.arguments();

  if (args.size() == 5 && args[1] == "--side") {
    config.records = args[3].toLongLong();
    const std::string dir = args[4].toStdString();
    const QString side = args[2];
    const Figures f = side == "engine"   ? runEngine(dir, config, vessa::FileWorkMode::Adaptive)
                      : side == "worker" ? runEngine(dir, config, vessa::FileWorkMode::Worker)
                                         : runSqlite(dir, config, side.toStdString());
    std::printf("%s\n", serialise(f).c_str());
    return 0;
  }

  if (args.size() > 1) config.records = args[1].toLongLong();
  if (args.size() > 2 && args[2] == "engine") {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const Figures e = runEngine(dir.path().toStdString(), config, vessa::FileWorkMode::Adaptive);
    std::printf("engine only: load %.2f ms, durable write %.1f us, batch %.2f ms, by key %.1f ns, "
                "by position %.1f ns, delete half and compact %.2f ms\n",
                e.loadMs, e.durableWriteUs, e.batchMs, e.readByKeyNs, e.readByPositionNs,
                e.deleteHalfCompactMs);
    printMemory(e);
    return 0;
  }

  std::vector<Figures> engineRuns, workerRuns, fullRuns, normalRuns;
  for (int round = 0; round < kRounds; ++round) {
    engineRuns.push_back(runChild(app.applicationFilePath(), config, "engine"));
    workerRuns.push_back(runChild(app.applicationFilePath(), config, "worker"));
    fullRuns.push_back(runChild(app.applicationFilePath(), config, "FULL"));
    normalRuns.push_back(runChild(app.applicationFilePath(), config, "NORMAL"));
  }
  const Figures e = median(engineRuns);
  const Figures i = median(workerRuns);
  const Figures s = median(fullRuns);
  const Figures n = median(normalRuns);
  QTemporaryDir physicalDir(QDir::currentPath() + "/bench-XXXXXX");
  const PhysicalFigures p = measurePhysical(physicalDir.path().toStdString(), e.sizeBefore);
  // Copying the live bytes: reading them and writing them to a synced file.
  const PhysicalFigures live = measurePhysical(physicalDir.path().toStdString(), e.sizeAfter);

  std::printf("%lld records of about 100 bytes (an Article record); each side in a fresh "
              "process, median of %d rounds\n",
              (long long)config.records, kRounds);
  std::printf("%-31s %11s %11s %11s %11s %9s\n", "workload", "engine", "eng worker",
              "sqlite FULL", "sqlite NORM", "FULL/eng");
  row("open and load into objects", "ms", e.loadMs, i.loadMs, s.loadMs, n.loadMs, 3.5);
  row("durable single write", "us/write", e.durableWriteUs, i.durableWriteUs, s.durableWriteUs,
      n.durableWriteUs, 1.5);
  row("batch of 1,000 writes", "ms", e.batchMs, i.batchMs, s.batchMs, n.batchMs, 1.5);
  row("read by key (into an object)", "ns/read", e.readByKeyNs, i.readByKeyNs, s.readByKeyNs,
      n.readByKeyNs, 40);
  row("read by position", "ns/read", e.readByPositionNs, i.readByPositionNs, s.readByPositionNs,
      n.readByPositionNs);
  row("delete half and compact/VACUUM", "ms", e.deleteHalfCompactMs, i.deleteHalfCompactMs,
      s.deleteHalfCompactMs, n.deleteHalfCompactMs, 2);
  row("file size before", "KiB", e.sizeBefore / 1024.0, i.sizeBefore / 1024.0,
      s.sizeBefore / 1024.0, n.sizeBefore / 1024.0);
  row("file size after", "KiB", e.sizeAfter / 1024.0, i.sizeAfter / 1024.0, s.sizeAfter / 1024.0,
      n.sizeAfter / 1024.0);
  std::printf("physical reference for %.1f MiB: sequential read %.2f ms, sequential write+sync %.2f ms, "
              "100-byte append+fdatasync %.1f us\n",
              e.sizeBefore / 1048576.0, p.readMs, p.writeMs, p.syncUs);
  againstReference("open and load into objects (engine)", e.loadMs, "a sequential read of the file",
                   p.readMs, 3);
  againstReference("delete half and compact (engine)", e.deleteHalfCompactMs,
                   "copying the live bytes", live.readMs + live.writeMs, 1.5);
  printMemory(e);
  return 0;
}
