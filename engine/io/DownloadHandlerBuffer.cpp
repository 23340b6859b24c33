#include "engine/io/DownloadHandlerBuffer.h"

#include <algorithm>

namespace vessa {

bool DownloadHandlerBuffer::ReceiveData(const uint8_t* data, size_t length) {
    data_.insert(data_.end(), data, data + length);
    return true;
}

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t contentLength) {
    // A lying header must not make us reserve gigabytes up front.
    constexpr uint64_t kMaxReserve = 64ull << 20;
    data_.reserve(static_cast<size_t>(std::min(contentLength, kMaxReserve)));
}

}  // namespace vessa
