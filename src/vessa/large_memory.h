#pragma once
// Memory for the key index's large arrays (the hash index, the node slabs of
// a large box), on Linux in 2 MiB pages where the system allows them on
// request (transparent huge pages in "madvise" mode, Debian's default).
// Those arrays are read at random, and with 4 KiB pages nearly every random
// read also missed the address translation cache, which in a virtual
// machine costs as much again as the read: lookups by key took a third
// less time on huge pages. Smaller blocks, and other systems, get plain
// allocations.

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vessa::large_memory {

constexpr size_t kHugePage = size_t{2} << 20;

// Uninitialised memory of at least `bytes`, aligned for any object; throws
// std::bad_alloc. Give it back with release().
inline void* allocate(size_t bytes) {
  void* memory = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugePage) {
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (posix_memalign(&memory, kHugePage, rounded) == 0) {
      madvise(memory, rounded, MADV_HUGEPAGE);  // a hint: refused, the pages stay small
      return memory;
    }
    memory = nullptr;
  }
#endif
  memory = std::malloc(bytes ? bytes : 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

inline void release(void* memory) { std::free(memory); }

struct Release {
  void operator()(void* memory) const { release(memory); }
};

}  // namespace vessa::large_memory
