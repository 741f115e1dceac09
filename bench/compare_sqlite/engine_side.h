#pragma once
#include <string>

#include "file_work.h"
#include "workload.h"

namespace bench {
// Runs every workload on a box in `dir`, its file work in the given mode
// (Adaptive is the application's).
Figures runEngine(const std::string& dir, const Config& config, vessa::FileWorkMode mode);
}  // namespace bench
