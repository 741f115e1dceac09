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

void row(const char* name, const char* unit, double engine, double worker, double full,
         double normal) {
  std::printf("%-31s %11.2f %11.2f %11.2f %11.2f %8.2fx  %s\n", name, engine, worker, full,
              normal, engine > 0 ? full / engine : 0.0, unit);
}

// The engine's memory per entry; SQLite keeps no record in memory.
void printMemory(const Figures& e) {
  std::printf("memory per entry (engine): %.0f resident bytes, %.0f beyond the %.0f encoded bytes; "
              "the record objects alone %.0f, the key index and frames %.0f\n",
              e.residentPerEntry, e.residentPerEntry - e.encodedPerEntry, e.encodedPerEntry,
              e.recordsPerEntry, e.residentPerEntry - e.recordsPerEntry);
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

  std::printf("%lld records of about 100 bytes (an Article record); each side in a fresh "
              "process, median of %d rounds\n",
              (long long)config.records, kRounds);
  std::printf("%-31s %11s %11s %11s %11s %9s\n", "workload", "engine", "eng worker",
              "sqlite FULL", "sqlite NORM", "FULL/eng");
  row("open and load into objects", "ms", e.loadMs, i.loadMs, s.loadMs, n.loadMs);
  row("durable single write", "us/write", e.durableWriteUs, i.durableWriteUs, s.durableWriteUs,
      n.durableWriteUs);
  row("batch of 1,000 writes", "ms", e.batchMs, i.batchMs, s.batchMs, n.batchMs);
  row("read by key (into an object)", "ns/read", e.readByKeyNs, i.readByKeyNs, s.readByKeyNs,
      n.readByKeyNs);
  row("read by position", "ns/read", e.readByPositionNs, i.readByPositionNs, s.readByPositionNs,
      n.readByPositionNs);
  row("delete half and compact/VACUUM", "ms", e.deleteHalfCompactMs, i.deleteHalfCompactMs,
      s.deleteHalfCompactMs, n.deleteHalfCompactMs);
  row("file size before", "KiB", e.sizeBefore / 1024.0, i.sizeBefore / 1024.0,
      s.sizeBefore / 1024.0, n.sizeBefore / 1024.0);
  row("file size after", "KiB", e.sizeAfter / 1024.0, i.sizeAfter / 1024.0, s.sizeAfter / 1024.0,
      n.sizeAfter / 1024.0);
  std::printf("physical reference for %.1f MiB: sequential read %.2f ms, sequential write+sync %.2f ms, "
              "100-byte append+fdatasync %.1f us\n",
              e.sizeBefore / 1048576.0, p.readMs, p.writeMs, p.syncUs);
  printMemory(e);
  return 0;
}
