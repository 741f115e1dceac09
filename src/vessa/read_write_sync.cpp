/*
 * Resumes the waiters of completed signals from one queue per thread, first in, first out, and
 * gives a new ReadWriteSync two completed signals so that its first task starts without waiting.
 */
#include "read_write_sync.h"

#include <deque>

namespace vessa {
namespace {

// Waiters to resume, shared by every Completion of the thread.
thread_local std::deque<std::coroutine_handle<>> resumeQueue;
thread_local bool draining = false;

}  // namespace

void Completion::complete() {
  if (complete_) return;
  // Set before any waiter resumes, so a co_await made from then on passes straight through.
  complete_ = true;
  for (auto waiter : waiters_) resumeQueue.push_back(waiter);
  waiters_.clear();
  if (draining) return;
  draining = true;
  while (!resumeQueue.empty()) {
    auto next = resumeQueue.front();
    resumeQueue.pop_front();
    next.resume();
  }
  draining = false;
}

ReadWriteSync::ReadWriteSync()
    : lastRead_(std::make_shared<Completion>()), lastWrite_(std::make_shared<Completion>()) {
  lastRead_->complete();
  lastWrite_->complete();
}

}  // namespace vessa
