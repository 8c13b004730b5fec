// Bullet's small blocks (its tree nodes, broadphase proxies, shapes) come from
// arenas of their own, one for each size, instead of malloc's heap among everything else. A query
// walks the broadphase tree from its root, and in a city of thousands of walkers malloc leaves
// every node on a cache line and a page of its own among the walkers' other data; kept side by
// side, the nodes of the whole tree fit in a few megabytes that stay in the cache.
#include <sys/mman.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/core/FreeList.h"

// The sanitizers' build keeps malloc's blocks, whose overruns they can see.
#ifndef FARECITY_HEAP_BLOCKS

namespace fc::physics {
namespace {

class SmallBlockArenas {
 public:
  static constexpr std::size_t kStep = 16, kLargest = 512, kClasses = kLargest / kStep;
  static constexpr std::size_t kClassBytes = std::size_t{16} << 20;  // address space only, until used

  SmallBlockArenas() {
    // Reserved, not committed: a page costs memory once a block on it is used.
    void* p = mmap(nullptr, kClasses * kClassBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p == MAP_FAILED) return;  // malloc's heap for everything, as without arenas
    base_ = static_cast<char*>(p);
    for (std::size_t c = 0; c < kClasses; c++) classes_[c].cursor = base_ + c * kClassBytes;
  }

  void* allocate(std::size_t size, int alignment) {
    if (base_ && size > 0 && size <= kLargest && alignment <= static_cast<int>(kStep)) {
      const std::size_t c = (size - 1) / kStep;
      std::lock_guard<std::mutex> lock(mutex_);
      SizeClass& sc = classes_[c];
      if (!sc.free.empty()) return sc.free.pop();
      const std::size_t bytes = (c + 1) * kStep;
      if (sc.cursor + bytes <= base_ + (c + 1) * kClassBytes) {
        void* p = sc.cursor;
        sc.cursor += bytes;
        return p;
      }
    }
    // Larger blocks, stricter alignment, or a full arena.
    const std::size_t align = alignment < static_cast<int>(sizeof(void*)) ? sizeof(void*) : static_cast<std::size_t>(alignment);
    void* p = nullptr;
    return posix_memalign(&p, align, size ? size : 1) == 0 ? p : nullptr;
  }

  void release(void* p) {
    if (!p) return;
    const auto at = reinterpret_cast<std::uintptr_t>(p), start = reinterpret_cast<std::uintptr_t>(base_);
    if (!base_ || at < start || at >= start + kClasses * kClassBytes) {
      std::free(p);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    SizeClass& sc = classes_[(at - start) / kClassBytes];
    sc.free.push(p);
  }

 private:
  struct SizeClass {
    FreeList free;
    char* cursor = nullptr;
  };
  char* base_ = nullptr;
  SizeClass classes_[kClasses];
  std::mutex mutex_;
};

// Never destroyed: Bullet objects of other static objects may be freed after this one would be.
SmallBlockArenas& Arenas() {
  static SmallBlockArenas* arenas = new SmallBlockArenas;
  return *arenas;
}

void* Allocate(size_t size, int alignment) { return Arenas().allocate(size, alignment); }
void Release(void* p) { Arenas().release(p); }

// Installed before any other static object is made, so that every block Bullet frees came from
// here.
struct Install {
  Install() { btAlignedAllocSetCustomAligned(&Allocate, &Release); }
};
__attribute__((init_priority(101))) Install install;

}  // namespace
}  // namespace fc::physics

#endif
