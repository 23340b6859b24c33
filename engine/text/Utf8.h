// UTF-8 text from bytes of unknown quality, in the two ways the platforms the client talks to
// decode malformed input: ReplaceInvalid puts one U+FFFD for each maximal invalid subpart (the
// Unicode recommendation: a truncated sequence is one replacement), ReplaceInvalidBytes one for each
// byte that does not start a valid sequence (as the Java and .NET decoders the device and cipher
// helpers stand in for). Valid text comes back unchanged by both.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vessa::Utf8 {

std::string ReplaceInvalid(std::string_view bytes);
std::string ReplaceInvalidBytes(std::string_view bytes);

// True when the bytes come back unchanged from ReplaceInvalid (inline: the network readers test every
// text with it before pushing it straight from the packet).
inline bool IsValid(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

}  // namespace vessa::Utf8
