#include "file_work.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

namespace vessa {
namespace {

// One object per thread that awaits file work: queued resumptions are
// delivered by that thread's event loop. It lives as long as the thread, so
// a resumption never finds it gone.
QObject* resumeContextOfThisThread() {
  thread_local QObject context;
  return &context;
}

}  // namespace

void WorkerHop::await_suspend(std::coroutine_handle<> waiter) {
  QObject* context = resumeContextOfThisThread();
  // A suspended QCoro coroutine is never destroyed from outside (a Task
  // dropped early lets it run to its end), so the handle stays valid.
  QThreadPool::globalInstance()->start([job = std::move(job_), waiter, context] {
    job();
    QMetaObject::invokeMethod(context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
  });
}

}  // namespace vessa
