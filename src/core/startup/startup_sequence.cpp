#include "startup_sequence.h"

void StartupSequence::setDataFolder(const QString& folder) {
  if (folder == dataFolder_) return;
  dataFolder_ = folder;
  emit dataFolderChanged();
}

QCoro::Task<std::optional<StartupFailure>> StartupSequence::run() const {
  // A copy: the steps outlive a sequence destroyed while one of them waits.
  const QList<StartupStep> steps = steps_;
  for (const StartupStep& step : steps) {
    std::exception_ptr error;
    try {
      co_await step.run();
    } catch (...) {
      error = std::current_exception();
    }
    if (error) co_return StartupFailure{step, error};
  }
  co_return std::nullopt;
}
