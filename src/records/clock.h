#pragma once
// The one source of "now" for everything that depends on the current date.
// Production code asks Clock::now(); tests pin it to a chosen instant (exactly
// midnight, a daylight-saving day) with ScopedClock.

#include <QDateTime>

#include <functional>

class Clock {
 public:
  // The current local date and time, or the instant a test has set.
  static QDateTime now();

  // Every later now() returns this instant (converted to local time).
  static void setNow(const QDateTime& instant);
  // Every later now() calls this source; useful for a clock that moves.
  static void setSource(std::function<QDateTime()> source);
  // Back to the system clock.
  static void reset();
};

// Pins the clock for the lifetime of the object, then restores the system clock.
class ScopedClock {
 public:
  explicit ScopedClock(const QDateTime& instant) { Clock::setNow(instant); }
  ~ScopedClock() { Clock::reset(); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};
