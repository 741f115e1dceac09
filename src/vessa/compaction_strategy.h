#pragma once
// When a box rewrites its file without the obsolete frames.

#include <cstddef>
#include <functional>

namespace vessa {

// (number of entries, number of deleted entries) -> compact now?
using CompactionStrategy = std::function<bool(size_t entries, size_t deletedEntries)>;

// Yes when more than 60 entries were replaced or removed since the last
// compaction and they make up more than 15 % of the live entries (always
// true past 60 for a box emptied by deletions).
bool defaultCompactionStrategy(size_t entries, size_t deletedEntries);

}  // namespace vessa
