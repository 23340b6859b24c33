#include "script_api/text/WebText.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "script_api/base/Utf16.h"
#include "script_api/text/HtmlEntityTable.h"

namespace Game::Vek {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUrlSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

// Reads an entity body after "&" at `pos` ("#123", "#x1F", "amp"); on success the character and the
// position after the ";".
bool ReadEntity(std::string_view text, std::size_t pos, char32_t& cp, std::size_t& next) {
    const std::size_t semicolon = text.find(';', pos);
    if (semicolon == std::string_view::npos || semicolon == pos) return false;
    std::string_view body = text.substr(pos, semicolon - pos);
    next = semicolon + 1;
    if (body[0] != '#') {
        if (body.size() > 10) return false;
        cp = HtmlEntityTable::Find(body);
        return cp != 0;
    }
    body.remove_prefix(1);
    const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
    if (hex) body.remove_prefix(1);
    if (body.empty()) return false;
    std::uint64_t value = 0;
    for (char c : body) {
        const int digit = hex ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > 0x10FFFF) return false;
    }
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    cp = static_cast<char32_t>(value);
    return true;
}

}  // namespace

std::string WebText::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes = Utf16::Sanitize(text);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (IsUrlSafe(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string WebText::UrlDecode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return Utf16::Sanitize(bytes);
}

std::string WebText::HtmlEncode(std::string_view text) {
    const std::string source = Utf16::Sanitize(text);
    const auto* s = reinterpret_cast<const uint8_t*>(source.data());
    const int32_t length = static_cast<int32_t>(source.size());
    std::string out;
    out.reserve(source.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 cp;
        U8_NEXT_OR_FFFD(s, i, length, cp);
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                if ((cp >= 0xA0 && cp <= 0xFF) || cp > 0xFFFF) {
                    out += "&#" + std::to_string(cp) + ";";
                } else {
                    out.append(source, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
                }
        }
    }
    return out;
}

std::string WebText::HtmlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        char32_t cp = 0;
        std::size_t next = 0;
        if (ReadEntity(text, amp + 1, cp, next)) {
            Utf16::AppendCodePoint(out, cp);
            i = next;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    return Utf16::Sanitize(out);
}

}  // namespace Game::Vek
