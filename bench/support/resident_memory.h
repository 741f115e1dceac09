#pragma once
// Resident memory of this process, for the benchmarks' memory per entry.
// Freed heap memory is handed back first (malloc_trim), so that the next
// growth is memory the measured work really keeps, not pages the allocator
// happened to hold from earlier work.

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace bench_memory {

inline uint64_t residentBytes() {
  unsigned long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu %lu", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE));
}

inline uint64_t trimmedResidentBytes() {
  malloc_trim(0);
  return residentBytes();
}

}  // namespace bench_memory
