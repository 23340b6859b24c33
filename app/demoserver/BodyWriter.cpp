#include "app/demoserver/BodyWriter.h"

#include <algorithm>

#include "net/bytes/ByteArrayHelper.h"

namespace vessa::demo {

BodyWriter& BodyWriter::Put(uint64_t v, int width) {
    size_t at = bytes_.size();
    bytes_.resize(at + static_cast<size_t>(width));
    ByteArrayHelper::PutBE(bytes_.data() + at, v, width);
    return *this;
}

BodyWriter& BodyWriter::String(const std::string& s) {
    size_t n = std::min<size_t>(s.size(), 0xFFFF);
    Put(n, 2);
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    return *this;
}

}  // namespace vessa::demo
