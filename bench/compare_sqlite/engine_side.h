#pragma once
#include <string>

#include "workload.h"

namespace bench {
// Runs every workload on a box in `dir`.
Figures runEngine(const std::string& dir, const Config& config);
}  // namespace bench
