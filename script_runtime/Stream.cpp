#include "script_runtime/Stream.h"

#include <algorithm>
#include <stdexcept>

namespace System::IO {

namespace {
void CheckRange(size_t size, int offset, int count, const char* op) {
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > size)
        throw std::out_of_range(std::string("Stream.") + op +
                                ": offset and count must lie within the buffer");
}
}  // namespace

int Stream::Read(const lua::ByteArray& buffer, int offset, int count) {
    if (buffer.IsNull()) throw std::invalid_argument("Stream.Read: buffer is nil");
    CheckRange(buffer.size(), offset, count, "Read");
    return count == 0 ? 0 : ReadInto(buffer.bytes().data() + offset, count);
}

int Stream::ReadSome(std::span<uint8_t> dst) {
    const int count = static_cast<int>(std::min<size_t>(dst.size(), 1u << 30));
    return count == 0 ? 0 : ReadInto(dst.data(), count);
}

int Stream::ReadByte() {
    uint8_t b = 0;
    return ReadInto(&b, 1) == 1 ? b : -1;
}

void Stream::Write(std::span<const uint8_t> bytes, int offset, int count) {
    CheckRange(bytes.size(), offset, count, "Write");
    if (count > 0) WriteFrom(bytes.data() + offset, count);
}

void Stream::WriteByte(int value) {
    const uint8_t b = static_cast<uint8_t>(value);
    WriteFrom(&b, 1);
}

}  // namespace System::IO
