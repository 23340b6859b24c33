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

// A non-ASCII lead byte of well-formed UTF-8: the sequence length (0 when the byte cannot start one)
// and the range the second byte must fall in (narrower after E0, ED, F0 and F4, which rules out
// overlong forms, surrogates and code points past U+10FFFF). Later bytes are always 80..BF.
struct Lead {
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
};

inline Lead ClassifyLead(unsigned char c) {
    Lead out;
    if (c >= 0xC2 && c <= 0xDF) {
        out.len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        out.len = 3;
        if (c == 0xE0) out.lo = 0xA0;
        if (c == 0xED) out.hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        out.len = 4;
        if (c == 0xF0) out.lo = 0x90;
        if (c == 0xF4) out.hi = 0x8F;
    }
    return out;
}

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
        const Lead lead = ClassifyLead(c);
        const size_t len = lead.len;
        if (len == 0) return false;
        if (i + len > n) return false;
        if (p[i + 1] < lead.lo || p[i + 1] > lead.hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

}  // namespace vessa::Utf8
