#include "engine/assets/PayloadBuffer.h"

#include <sys/mman.h>

namespace vessa {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
}

PayloadBuffer PayloadBuffer::Allocate(size_t size) {
    PayloadBuffer b;
    if (size == 0) return b;
    void* p = nullptr;
    if (size >= kHugePage) {
        if (posix_memalign(&p, kHugePage, size) != 0) p = nullptr;
#ifdef MADV_HUGEPAGE
        if (p) madvise(p, size, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
    } else {
        p = std::malloc(size);
    }
    if (!p) return b;
    b.raw_.reset(static_cast<uint8_t*>(p));
    b.rawSize_ = size;
    return b;
}

void PayloadBuffer::Shrink(size_t size) {
    if (raw_) {
        if (size < rawSize_) rawSize_ = size;
    } else if (size < vec_.size()) {
        vec_.resize(size);
    }
}

}  // namespace vessa
