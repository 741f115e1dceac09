#pragma once
// Work that would stall the window (a PDF, a CSV file) runs on a thread of
// its own that ends with the work: nothing of it (font caches included)
// lingers in a pool until the application quits. The caller's coroutine
// waits; the result, or what the work threw (WorkCancelled included), comes
// back to it on its own thread.
//
//   QByteArray bytes = co_await onWorkerThread<QByteArray>("CsvExport", [=] { return build(); });

#include <QString>
#include <QThread>

#include <qcoro/qcorothread.h>
#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

template <class R>
QCoro::Task<R> onWorkerThread(QString name, std::function<R()> work) {
  struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  std::unique_ptr<QThread> worker(QThread::create([outcome, work = std::move(work)] {
    try {
      outcome->value.emplace(work());
    } catch (...) {
      outcome->error = std::current_exception();
    }
  }));
  worker->setObjectName(name);
  worker->start();
  co_await qCoro(worker.get()).waitForFinished();
  worker->wait();
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(*outcome->value);
}
