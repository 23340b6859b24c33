// The managed-heap collection hook of the engine's API. This engine has no managed heap of its own
// (script heaps are collected by their VMs), so a collection is only recorded, for the code and
// tests that check it was asked for.
#pragma once

#include <atomic>

namespace vessa {

class GC {
public:
    static void Collect() { count_.fetch_add(1, std::memory_order_relaxed); }
    static int CollectionCount() { return count_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int> count_{0};
};

}  // namespace vessa
