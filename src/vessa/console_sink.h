#pragma once
// Where the engine's console lines ("Restoring compacted file." and the like)
// go, and how lines written by file work on a worker reach the thread that
// owns the engine.
//
// A sink is only ever called on the thread that awaits the engine's work:
// a line written while file work runs on a worker is held, and runFileWork
// hands it to its sink on the awaiting thread when that work is done, right
// before its result. A sink may therefore touch GUI-thread state freely.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vessa {

using ConsoleSink = std::function<void(const std::string& line)>;

namespace detail {
// Set on a worker while it runs file work: the lines it holds back.
inline thread_local std::vector<std::function<void()>>* tHeldConsoleLines = nullptr;
}  // namespace detail

// Holds the console lines written on this thread for the scope's life.
class HoldConsoleLines {
 public:
  explicit HoldConsoleLines(std::vector<std::function<void()>>& lines)
      : previous_(detail::tHeldConsoleLines) {
    detail::tHeldConsoleLines = &lines;
  }
  ~HoldConsoleLines() { detail::tHeldConsoleLines = previous_; }
  HoldConsoleLines(const HoldConsoleLines&) = delete;
  HoldConsoleLines& operator=(const HoldConsoleLines&) = delete;

 private:
  std::vector<std::function<void()>>* previous_;
};

// A sink that writes through `sink` at once, or holds the line when it is
// written by file work on a worker (see above).
inline ConsoleSink heldOnFileWorkers(ConsoleSink sink) {
  if (!sink) return sink;
  return [sink = std::move(sink)](const std::string& line) {
    if (auto* held = detail::tHeldConsoleLines) {
      held->push_back([sink, line] { sink(line); });
    } else {
      sink(line);
    }
  };
}

}  // namespace vessa
