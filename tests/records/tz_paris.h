#pragma once
// Runs the test in the Paris zone, whatever the machine's, so that local
// midnights and daylight-saving days are the ones the cases name. Included by
// a test's single source file before anything reads the local time.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace {
const bool kParisZone = [] {
  qputenv("TZ", "Europe/Paris");
  tzset();
  return true;
}();
}  // namespace
