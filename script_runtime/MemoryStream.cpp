#include "script_runtime/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace System::IO {

namespace {
// Bytes a memory stream may hold: what a script byte array and a position can address.
constexpr int64_t kMaxLength = INT32_MAX;
}  // namespace

void MemoryStream::CheckOpen(const char* op) const {
    if (!open_) throw std::runtime_error(std::string("MemoryStream.") + op + ": the stream is closed");
}

int64_t MemoryStream::Length() const {
    CheckOpen("Length");
    return static_cast<int64_t>(bytes_.size());
}

int64_t MemoryStream::Position() const {
    CheckOpen("Position");
    return position_;
}

void MemoryStream::SetPosition(int64_t position) {
    CheckOpen("Position");
    if (position < 0 || position > kMaxLength) throw std::out_of_range("MemoryStream.Position: out of range");
    position_ = position;
}

int64_t MemoryStream::Seek(int64_t offset, int origin) {
    CheckOpen("Seek");
    int64_t base = origin == Begin     ? 0
                   : origin == Current ? position_
                   : origin == End     ? static_cast<int64_t>(bytes_.size())
                                       : -1;
    if (base < 0) throw std::invalid_argument("MemoryStream.Seek: unknown origin");
    SetPosition(base + offset);
    return position_;
}

void MemoryStream::SetLength(int64_t length) {
    CheckOpen("SetLength");
    if (length < 0 || length > kMaxLength) throw std::out_of_range("MemoryStream.SetLength: out of range");
    bytes_.resize(static_cast<size_t>(length));
    position_ = std::min(position_, length);
}

void MemoryStream::Close() {
    open_ = false;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

int MemoryStream::ReadInto(uint8_t* dst, int count) {
    CheckOpen("Read");
    const int64_t left = static_cast<int64_t>(bytes_.size()) - position_;
    const int n = static_cast<int>(std::clamp<int64_t>(left, 0, count));
    if (n > 0) std::memcpy(dst, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

void MemoryStream::WriteFrom(const uint8_t* src, int count) {
    CheckOpen("Write");
    const int64_t end = position_ + count;
    if (end > kMaxLength) throw std::out_of_range("MemoryStream.Write: the stream would grow too large");
    if (end > static_cast<int64_t>(bytes_.size())) bytes_.resize(static_cast<size_t>(end));
    std::memcpy(bytes_.data() + position_, src, static_cast<size_t>(count));
    position_ = end;
}

}  // namespace System::IO
