#pragma once
// Progress and cancellation of one long piece of work (a backup, the check
// of a backup, a large export, a report): the work reports the steps done out
// of a total and looks at the cancel flag between steps; the screen draws the
// bar and sets the flag from its "Annuler" button. A cancelled piece of work
// leaves nothing behind: no partial file, no change.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// Thrown at the first checkpoint after the flag was set.
class WorkCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "work cancelled"; }
};

struct WorkProgress {
  // Called with the steps done out of the total, on the thread of the work.
  std::function<void(int done, int total)> report;
  // Set (from any thread) to stop the work at its next checkpoint.
  std::shared_ptr<std::atomic<bool>> cancelFlag;

  void step(int done, int total) const {
    if (report) report(done, total);
  }
  bool cancelled() const { return cancelFlag && cancelFlag->load(); }
  // Throws WorkCancelled once the flag is set.
  void checkpoint() const {
    if (cancelled()) throw WorkCancelled();
  }
};
