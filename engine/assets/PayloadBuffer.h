// The memory of a bundle's payload: either bytes handed in by the caller (kept as they are, no
// copy), or a buffer allocated here for a file's bytes or a decompressed payload. Allocated
// buffers are left uninitialised (they are filled at once) and, when large, aligned and marked
// for transparent huge pages: faulting in fresh 4 KiB pages one by one can cost more than
// decompressing into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vessa {

class PayloadBuffer {
public:
    PayloadBuffer() = default;
    explicit PayloadBuffer(std::vector<uint8_t> adopt) : vec_(std::move(adopt)) {}
    // Uninitialised bytes; an empty buffer when the memory is not available.
    static PayloadBuffer Allocate(size_t size);

    uint8_t* data() { return raw_ ? raw_.get() : vec_.data(); }
    const uint8_t* data() const { return raw_ ? raw_.get() : vec_.data(); }
    size_t size() const { return raw_ ? rawSize_ : vec_.size(); }
    bool empty() const { return size() == 0; }
    // Gives back fewer bytes than allocated (a short read); never grows.
    void Shrink(size_t size);

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::vector<uint8_t> vec_;
    std::unique_ptr<uint8_t, Free> raw_;
    size_t rawSize_ = 0;
};

}  // namespace vessa
