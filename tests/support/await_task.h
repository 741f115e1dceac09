#pragma once
// Waiting for tasks in tests (through ornavel::waitForTask, which survives a
// failing task), and letting queued events arrive.

#include <QCoreApplication>
#include <QEventLoop>

#include <qcorotask.h>

#include "wait_for_task.h"

namespace test_support {

template <class T>
T await(QCoro::Task<T>& task) {
  return ornavel::waitForTask(task);
}

template <class T>
T await(QCoro::Task<T>&& task) {
  return ornavel::waitForTask(task);
}

// Lets queued box events and notifications arrive.
inline void drainEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

}  // namespace test_support
