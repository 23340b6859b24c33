// The engine's memory counters, in bytes, as the development overlays read them. Each reading is
// taken when asked; nothing is sampled in the background. Where the process can tell, the numbers
// are real: the allocated and reserved totals come from the C allocator's statistics (bytes handed
// out to the program, and bytes the allocator holds from the system, both counting its large mapped
// blocks). The engine has no managed heap (script heaps belong to their VMs and are not counted
// here) and no graphics driver, so those counters read 0. Any thread.
#pragma once

#include <cstdint>

namespace vessa {

class Profiler {
public:
    // Bytes the program has allocated and not yet freed.
    static int64_t GetTotalAllocatedMemory();
    // Bytes the allocator has taken from the system (allocated, free-but-kept and bookkeeping).
    static int64_t GetTotalReservedMemory();
    // The managed heap: bytes in use and its size. Always 0: this engine has none.
    static int64_t GetManagedUsedSize();
    static int64_t GetManagedHeapSize();
    // Bytes the graphics driver allocated. Always 0: the engine is headless.
    static int64_t GetAllocatedMemoryForGraphicsDriver();
};

}  // namespace vessa
