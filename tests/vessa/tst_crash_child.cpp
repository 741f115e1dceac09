// Helper process of the crash and lock tests.
//
//   tst_crash_child hold <dir> <box>
//     Opens the box, prints "ready" and waits until its standard input
//     closes (or it is killed).
//   tst_crash_child write <dir> <box>
//     Writes numbered batches (crashBatch() below) to the box, one after the
//     other, printing "ack <n>" once batch n is durable, and compacts every
//     few batches; runs until it is killed.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>

#include "tst_crash_batches.h"
#include "vessa_impl.h"

using namespace vessa;

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

QCoro::Task<void> hold(VessaImpl& vessa, std::string name) {
  try {
    auto box = co_await vessa.openBox<Value>(name);
    say("ready");
  } catch (const std::exception& e) {
    say(std::string("error ") + e.what());
    QCoreApplication::exit(2);
  }
}

QCoro::Task<void> writeForever(VessaImpl& vessa, std::string name) {
  try {
    auto box = co_await vessa.openBox<Value>(name);
    const auto counter = box->get(kCounterKey);
    int64_t n = counter ? counter->asInt() : 0;
    say("start " + std::to_string(n));
    for (;;) {
      ++n;
      // The deletion (when there is one) is a batch of its own; the puts,
      // ending with the counter, are one batch and one write.
      std::vector<std::pair<Key, std::shared_ptr<Value>>> puts;
      std::vector<Key> deletions;
      for (const CrashFrame& f : crashBatch(n)) {
        if (f.deleted) {
          deletions.push_back(f.key);
        } else {
          puts.emplace_back(f.key, std::make_shared<Value>(f.value));
        }
      }
      if (!deletions.empty()) co_await box->deleteAll(deletions);
      co_await box->putAll(puts);
      say("ack " + std::to_string(n));
      if (n % kCompactEvery == 0) {
        co_await box->compact();
        say("compacted " + std::to_string(n));
      }
    }
  } catch (const std::exception& e) {
    say(std::string("error ") + e.what());
    QCoreApplication::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::cerr << "usage: tst_crash_child hold|write <dir> <box>\n";
    return 64;
  }
  const std::string mode = argv[1];
  VessaImpl vessa(defaultFileSystem(), FileWorkMode::Worker, [](const std::string&) {});
  vessa.init(argv[2]);
  const std::string name = argv[3];

  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[256];
    if (std::fread(buffer, 1, sizeof buffer, stdin) == 0) app.quit();
  });

  QTimer::singleShot(0, &app, [&] {
    if (mode == "hold") hold(vessa, name);
    if (mode == "write") writeForever(vessa, name);
  });
  return app.exec();
}
