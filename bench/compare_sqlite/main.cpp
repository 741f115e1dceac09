// Runs the same workloads on a box and on SQLite and prints them side by side.
//   bench_compare_sqlite [records] [engine]   ("engine": the engine side only, for profiling)

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "engine_side.h"
#include "physical_reference.h"
#include "sqlite_side.h"

using namespace bench;

namespace {

void row(const char* name, const char* unit, double engine, double full, double normal) {
  std::printf("%-34s %12.2f %12.2f %12.2f %8.2fx  %s\n", name, engine, full, normal,
              engine > 0 ? full / engine : 0.0, unit);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Config config;
  if (argc > 1) config.records = std::stoll(argv[1]);

  auto fresh = [] {
    auto* dir = new QTemporaryDir(QDir::currentPath() + "/bench-XXXXXX");
    return dir;
  };
  QTemporaryDir* engineDir = fresh();
  QTemporaryDir* fullDir = fresh();
  QTemporaryDir* normalDir = fresh();

  const Figures e = runEngine(engineDir->path().toStdString(), config);
  if (argc > 2 && std::string(argv[2]) == "engine") {
    std::printf("engine only: load %.2f ms, durable write %.1f us, batch %.2f ms, by key %.1f ns, "
                "by position %.1f ns, delete half and compact %.2f ms\n",
                e.loadMs, e.durableWriteUs, e.batchMs, e.readByKeyNs, e.readByPositionNs,
                e.deleteHalfCompactMs);
    return 0;
  }
  const Figures s = runSqlite(fullDir->path().toStdString(), config, "FULL");
  const Figures n = runSqlite(normalDir->path().toStdString(), config, "NORMAL");
  const PhysicalFigures p = measurePhysical(engineDir->path().toStdString(), e.sizeBefore);

  std::printf("%lld records of about 100 bytes (an Article record)\n", (long long)config.records);
  std::printf("%-34s %12s %12s %12s %9s\n", "workload", "engine", "sqlite FULL", "sqlite NORM",
              "FULL/eng");
  row("open and load into objects", "ms", e.loadMs, s.loadMs, n.loadMs);
  row("durable single write", "us/write", e.durableWriteUs, s.durableWriteUs, n.durableWriteUs);
  row("batch of 1,000 writes", "ms", e.batchMs, s.batchMs, n.batchMs);
  row("read by key (into an object)", "ns/read", e.readByKeyNs, s.readByKeyNs, n.readByKeyNs);
  row("read by position", "ns/read", e.readByPositionNs, s.readByPositionNs, n.readByPositionNs);
  row("delete half and compact/VACUUM", "ms", e.deleteHalfCompactMs, s.deleteHalfCompactMs,
      n.deleteHalfCompactMs);
  row("file size before", "KiB", e.sizeBefore / 1024.0, s.sizeBefore / 1024.0, n.sizeBefore / 1024.0);
  row("file size after", "KiB", e.sizeAfter / 1024.0, s.sizeAfter / 1024.0, n.sizeAfter / 1024.0);
  std::printf("physical reference for %.1f MiB: sequential read %.2f ms, sequential write+sync %.2f ms, "
              "100-byte append+fdatasync %.1f us\n",
              e.sizeBefore / 1048576.0, p.readMs, p.writeMs, p.syncUs);
  delete engineDir;
  delete fullDir;
  delete normalDir;
  return 0;
}
