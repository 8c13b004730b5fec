/*
 * Keeps one process-wide counter that goes up by one per allocation, fed by AddressSanitizer's
 * malloc hook or by a replaced operator new, whichever the build uses. SoFar reads it; Counted
 * makes one allocation of its own to learn whether it moves. Nothing resets the counter, so
 * callers subtract two readings.
 */
#include "tests/core/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FARECITY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARECITY_ASAN 1
#endif
#endif

namespace {
std::atomic<long long> gAllocations{0};
}

#ifdef FARECITY_ASAN
#include <sanitizer/allocator_interface.h>

namespace {
void CountAllocation(const volatile void*, std::size_t) { gAllocations.fetch_add(1, std::memory_order_relaxed); }
void IgnoreFree(const volatile void*) {}  // the sanitizer takes both hooks or none
[[maybe_unused]] const int gHooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
__attribute__((weak)) void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a request for no bytes
  // asks for one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace fc::allocations {

long long SoFar() { return gAllocations.load(); }

bool Counted() {
  const long long before = gAllocations.load();
  // This probe raises the counter too, so take a first reading after Counted, not before.
  void* volatile probe = ::operator new(16);
  ::operator delete(probe);
  return gAllocations.load() != before;
}

}  // namespace fc::allocations
