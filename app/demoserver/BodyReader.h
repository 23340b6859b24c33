// Reads a client frame body field by field, big-endian, in the demo's layout (byte, short, int,
// long, strings with a 2-byte length). Every read checks that the field fits; once one does not,
// the reader stays failed, so a caller reads all fields and tests ok() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vessa::demo {

class BodyReader {
public:
    explicit BodyReader(const std::vector<uint8_t>& body) : body_(body) {}

    uint8_t Byte() { return static_cast<uint8_t>(Get(1)); }
    int16_t Short() { return static_cast<int16_t>(Get(2)); }
    int32_t Int() { return static_cast<int32_t>(Get(4)); }
    int64_t Long() { return static_cast<int64_t>(Get(8)); }
    std::string String();

    bool ok() const { return ok_; }
    // True when every field fitted and nothing is left over.
    bool Finished() const { return ok_ && at_ == body_.size(); }

private:
    uint64_t Get(int width);
    const std::vector<uint8_t>& body_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace vessa::demo
