#include "clock.h"

namespace {

std::function<QDateTime()>& source() {
  static std::function<QDateTime()> s;
  return s;
}

}  // namespace

QDateTime Clock::now() {
  if (source()) return source()().toLocalTime();
  return QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime& instant) {
  const QDateTime fixed = instant.toLocalTime();
  source() = [fixed] { return fixed; };
}

void Clock::setSource(std::function<QDateTime()> s) { source() = std::move(s); }

void Clock::reset() { source() = nullptr; }
