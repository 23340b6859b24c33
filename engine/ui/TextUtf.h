// UTF conversions for text layout: UI text positions count UTF-16 code units, as the framework's
// text helpers do. Invalid UTF-8 becomes U+FFFD, one per bad byte.
#pragma once

#include <string>
#include <string_view>

namespace vessa::utf {

std::u16string ToUtf16(std::string_view utf8);
std::u32string ToUtf32(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace vessa::utf
