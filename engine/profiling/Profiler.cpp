#include "engine/profiling/Profiler.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vessa {

namespace {

struct AllocatorTotals {
    int64_t inUse = 0;
    int64_t reserved = 0;
};

AllocatorTotals ReadAllocator() {
    AllocatorTotals t;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // mallinfo2 reports size_t fields; the older mallinfo wraps past 2 GiB.
    struct mallinfo2 mi = mallinfo2();
    t.inUse = static_cast<int64_t>(mi.uordblks + mi.hblkhd);
    t.reserved = static_cast<int64_t>(mi.arena + mi.hblkhd);
#endif
    return t;
}

}  // namespace

int64_t Profiler::GetTotalAllocatedMemory() {
    return ReadAllocator().inUse;
}

int64_t Profiler::GetTotalReservedMemory() {
    return ReadAllocator().reserved;
}

int64_t Profiler::GetManagedUsedSize() {
    return 0;
}

int64_t Profiler::GetManagedHeapSize() {
    return 0;
}

int64_t Profiler::GetAllocatedMemoryForGraphicsDriver() {
    return 0;
}

}  // namespace vessa
