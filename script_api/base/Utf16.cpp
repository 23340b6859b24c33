#include "script_api/base/Utf16.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace Game::Vek {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    // UTF-16 never needs more code units than UTF-8 has bytes.
    std::u16string out(utf8.size(), u'\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &written,
                         utf8.data(), static_cast<int32_t>(utf8.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return std::u16string(1, u'\uFFFD');
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view utf16) {
    if (utf16.empty()) return {};
    std::string out(utf16.size() * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written,
                       reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                       kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return "\xEF\xBF\xBD";
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Utf16::Sanitize(std::string_view utf8) {
    if (IsValidUtf8(utf8)) return std::string(utf8);
    return ToUtf8(FromUtf8(utf8));
}

std::size_t Utf16::Length(std::string_view utf8) {
    std::size_t units = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

bool Utf16::IsWhiteSpace(char16_t c) {
    switch (c) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

void Utf16::AppendCodePoint(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    char buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(cp));
    out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace Game::Vek
