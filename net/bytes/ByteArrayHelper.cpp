#include "net/bytes/ByteArrayHelper.h"

#include <stdexcept>

namespace {
uint8_t* At(const vessa::ByteArray& a, uint64_t index, int width, const char* what) {
    // Tests the highest index first, so a failing call changes nothing.
    if (!a) throw std::out_of_range(std::string("ByteArrayHelper.") + what + ": null array");
    if (index + static_cast<uint64_t>(width) > a->size())
        throw std::out_of_range(std::string("ByteArrayHelper.") + what + ": index out of range");
    return a->data() + index;
}
template <class T>
void Write(const vessa::ByteArray& a, T v) {
    uint8_t* p = At(a, 0, sizeof(T), "write");
    ByteArrayHelper::PutBE(p, static_cast<uint64_t>(v), sizeof(T));
}
template <class T>
T Read(const vessa::ByteArray& a, uint32_t index, const char* what) {
    const uint8_t* p = At(a, index, sizeof(T), what);
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(ByteArrayHelper::GetBE(p, sizeof(T))));
}
}  // namespace

void ByteArrayHelper::write(const vessa::ByteArray& a, bool v) { Write<uint8_t>(a, v ? 1 : 0); }
void ByteArrayHelper::write(const vessa::ByteArray& a, uint8_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, int8_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, int16_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, uint16_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, int32_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, uint32_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, int64_t v) { Write(a, v); }
void ByteArrayHelper::write(const vessa::ByteArray& a, uint64_t v) { Write(a, v); }

bool ByteArrayHelper::toBool(const vessa::ByteArray& a, uint32_t i) { return Read<uint8_t>(a, i, "toBool") != 0; }
uint8_t ByteArrayHelper::toByte(const vessa::ByteArray& a, uint32_t i) { return Read<uint8_t>(a, i, "toByte"); }
int8_t ByteArrayHelper::toSByte(const vessa::ByteArray& a, uint32_t i) { return Read<int8_t>(a, i, "toSByte"); }
int16_t ByteArrayHelper::toShort(const vessa::ByteArray& a, uint32_t i) { return Read<int16_t>(a, i, "toShort"); }
uint16_t ByteArrayHelper::toUShort(const vessa::ByteArray& a, uint32_t i) {
    return Read<uint16_t>(a, i, "toUShort");
}
int32_t ByteArrayHelper::toInt(const vessa::ByteArray& a, uint32_t i) { return Read<int32_t>(a, i, "toInt"); }
uint32_t ByteArrayHelper::toUInt(const vessa::ByteArray& a, uint32_t i) { return Read<uint32_t>(a, i, "toUInt"); }
int64_t ByteArrayHelper::toLong(const vessa::ByteArray& a, uint32_t i) { return Read<int64_t>(a, i, "toLong"); }
uint64_t ByteArrayHelper::toULong(const vessa::ByteArray& a, uint32_t i) { return Read<uint64_t>(a, i, "toULong"); }

std::string ByteArrayHelper::ByteToString(const vessa::ByteArray& InBytes) {
    if (!InBytes) throw std::out_of_range("ByteArrayHelper.ByteToString: null array");
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    s.reserve(InBytes->size() * 3);
    for (uint8_t b : *InBytes) {
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
        s.push_back(' ');
    }
    return s;
}
