#include "app/demoserver/BodyReader.h"

#include "net/bytes/ByteArrayHelper.h"

namespace vessa::demo {

uint64_t BodyReader::Get(int width) {
    if (!ok_ || body_.size() - at_ < static_cast<size_t>(width)) {
        ok_ = false;
        return 0;
    }
    uint64_t v = ByteArrayHelper::GetBE(body_.data() + at_, width);
    at_ += static_cast<size_t>(width);
    return v;
}

std::string BodyReader::String() {
    size_t n = static_cast<size_t>(Get(2));
    if (!ok_ || body_.size() - at_ < n) {
        ok_ = false;
        return {};
    }
    std::string s(body_.begin() + static_cast<std::ptrdiff_t>(at_),
                  body_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return s;
}

}  // namespace vessa::demo
