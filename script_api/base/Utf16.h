// Utf16: the conversions between the UTF-8 text that C++ code carries and the UTF-16 code units that
// the script helpers count positions and lengths in. Invalid UTF-8 becomes U+FFFD (one per maximal
// invalid subpart, as the Unicode recommendation says) and an unpaired surrogate becomes U+FFFD on
// the way back, so every conversion succeeds. Also the white-space test that the trimming and
// splitting helpers share. Thread-safe; no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Game::Vek {

class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // The text with every invalid sequence replaced by U+FFFD (what a round trip gives).
    static std::string Sanitize(std::string_view utf8);
    // Number of UTF-16 code units of the text.
    static std::size_t Length(std::string_view utf8);
    // Unicode White_Space characters (the BMP has all of them).
    static bool IsWhiteSpace(char16_t c);
    // UTF-8 of one code point; surrogates and values past U+10FFFF give U+FFFD.
    static void AppendCodePoint(std::string& out, char32_t cp);
};

}  // namespace Game::Vek
