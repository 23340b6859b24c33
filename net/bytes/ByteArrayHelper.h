// Big-endian integers in byte arrays: every `write` stores its value at the start of the array;
// every read takes its width of bytes at `index`, most significant first. An access that does not
// fit inside the array (or a null array) throws std::out_of_range before touching anything; the
// binding turns that into a script error.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ByteArray.h"

class ByteArrayHelper {
public:
    static void write(const vessa::ByteArray& a, bool v);
    static void write(const vessa::ByteArray& a, uint8_t v);
    static void write(const vessa::ByteArray& a, int8_t v);
    static void write(const vessa::ByteArray& a, int16_t v);
    static void write(const vessa::ByteArray& a, uint16_t v);
    static void write(const vessa::ByteArray& a, int32_t v);
    static void write(const vessa::ByteArray& a, uint32_t v);
    static void write(const vessa::ByteArray& a, int64_t v);
    static void write(const vessa::ByteArray& a, uint64_t v);

    static bool toBool(const vessa::ByteArray& a, uint32_t index);
    static uint8_t toByte(const vessa::ByteArray& a, uint32_t index);
    static int8_t toSByte(const vessa::ByteArray& a, uint32_t index);
    static int16_t toShort(const vessa::ByteArray& a, uint32_t index);
    static uint16_t toUShort(const vessa::ByteArray& a, uint32_t index);
    static int32_t toInt(const vessa::ByteArray& a, uint32_t index);
    static uint32_t toUInt(const vessa::ByteArray& a, uint32_t index);
    static int64_t toLong(const vessa::ByteArray& a, uint32_t index);
    static uint64_t toULong(const vessa::ByteArray& a, uint32_t index);

    // Two upper-case hex digits and one blank per byte ("0A FF ").
    static std::string ByteToString(const vessa::ByteArray& InBytes);

    // Raw forms used on hot paths (no bounds test: the caller has checked).
    static void PutBE(uint8_t* p, uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            p[i] = static_cast<uint8_t>(v);
            v >>= 8;
        }
    }
    static uint64_t GetBE(const uint8_t* p, int width) {
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
        return v;
    }
};
