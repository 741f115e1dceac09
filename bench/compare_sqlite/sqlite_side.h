#pragma once
#include <string>

#include "workload.h"

namespace bench {
// Runs every workload on an SQLite database in `dir` (WAL journal) with the
// given synchronous mode ("FULL" or "NORMAL").
Figures runSqlite(const std::string& dir, const Config& config, const std::string& synchronous);
}  // namespace bench
