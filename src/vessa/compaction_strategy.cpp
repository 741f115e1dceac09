/*
 * Weighs obsolete entries against live ones: 61 of 400 (15.25 %) compacts, 61 of 410 does not.
 */
#include "compaction_strategy.h"

namespace vessa {

bool defaultCompactionStrategy(size_t entries, size_t deletedEntries) {
  if (deletedEntries <= 60) return false;
  if (entries == 0) return true;
  return static_cast<double>(deletedEntries) / static_cast<double>(entries) > 0.15;
}

}  // namespace vessa
