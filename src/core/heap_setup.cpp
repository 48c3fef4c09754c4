#include "core/heap_setup.hpp"

#include <cstdlib>  // defines __GLIBC__ under the GNU C library

// The sanitizers bring their own allocators, and a build linked with mimalloc has its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TORLUNE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TORLUNE_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(TORLUNE_OWN_ALLOCATOR)
#include <malloc.h>
#endif

namespace torlune::core {

bool keep_heap_between_frames() {
#if defined(__GLIBC__) && !defined(TORLUNE_OWN_ALLOCATOR)
  // Up to TRIM of free memory stays at the top of each heap before any goes back, and a heap
  // grows by at least PAD at a time; blocks up to MMAP come from the heap (a fixed threshold:
  // the default one rises and falls with what is freed).
  constexpr int MB = 1 << 20;
  constexpr int TRIM = 64 * MB, PAD = 16 * MB, MMAP = 32 * MB;
  return mallopt(M_MMAP_THRESHOLD, MMAP) == 1 && mallopt(M_TRIM_THRESHOLD, TRIM) == 1 && mallopt(M_TOP_PAD, PAD) == 1;
#else
  return false;
#endif
}

}  // namespace torlune::core
