// Counts heap allocations for the benchmarks that report allocations per frame: it replaces the
// program's global operator new and delete (malloc and free underneath), so include it in exactly one
// source of a benchmark program. AllocationCount() is the number of operator new calls so far.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// GCC pairs the malloc inside this operator new with the free inside this operator delete wherever
// both are inlined into a caller and warns of a mismatch; for a replaced pair that is the intent.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace vessa_bench {
inline std::atomic<long> gAllocationCount{0};
inline long AllocationCount() {
    return gAllocationCount.load(std::memory_order_relaxed);
}
}  // namespace vessa_bench

void* operator new(std::size_t n) {
    vessa_bench::gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
