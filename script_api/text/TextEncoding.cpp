#include "script_api/text/TextEncoding.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "script_api/base/Utf16.h"

namespace Game::Vek {

namespace {

using Bytes = TextEncoding::Bytes;
using ByteView = TextEncoding::ByteView;
using Family = TextEncoding::Family;

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Calls fn(code point) for each character; unpaired surrogates arrive as U+FFFD.
template <class Fn>
void ForEachCodePoint(std::u16string_view text, Fn fn) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            fn(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            fn(kReplacement);
        } else {
            fn(c);
        }
    }
}

void AppendUnit(Bytes& out, std::uint32_t value, int width, bool bigEndian) {
    for (int i = 0; i < width; ++i) {
        const int shift = bigEndian ? (width - 1 - i) * 8 : i * 8;
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t ReadUnit(const std::uint8_t* p, int width, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int shift = bigEndian ? (width - 1 - i) * 8 : i * 8;
        value |= static_cast<std::uint32_t>(p[i]) << shift;
    }
    return value;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

std::u16string DecodeUtf16(ByteView bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(ReadUnit(bytes.data() + i, 2, bigEndian));
    std::u16string out;
    out.reserve(units.size() + 1);
    ForEachCodePoint(units, [&](char32_t cp) { AppendUtf16(out, cp); });
    if (bytes.size() % 2 != 0) out += kReplacement;
    return out;
}

std::u16string DecodeUtf32(ByteView bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 4 + 1);
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t cp = ReadUnit(bytes.data() + i, 4, bigEndian);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        AppendUtf16(out, cp);
    }
    if (bytes.size() % 4 != 0) out += kReplacement;
    return out;
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenIcu(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The family of an ICU converter name, for names that reach ICU under an alias ("utf_8", "UTF16").
std::shared_ptr<const TextEncoding> FromIcuName(const std::string& requested) {
    Converter converter = OpenIcu(requested);
    if (!converter) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    const std::string canonical = ucnv_getName(converter.get(), &status);
    if (canonical == "UTF-8") return TextEncoding::Utf8(true);
    if (canonical == "UTF-16" || canonical == "UTF-16LE") return TextEncoding::Utf16(false);
    if (canonical == "UTF-16BE") return TextEncoding::Utf16(true);
    if (canonical == "UTF-32" || canonical == "UTF-32LE") return TextEncoding::Utf32(false);
    if (canonical == "UTF-32BE") return TextEncoding::Utf32(true);
    if (canonical == "US-ASCII") return TextEncoding::Ascii();
    return std::make_shared<const TextEncoding>(Family::Icu, canonical, Bytes{});
}

Bytes EncodeIcu(const std::string& name, std::u16string_view text) {
    Converter converter = OpenIcu(name);
    if (!converter || text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const int32_t needed =
        ucnv_fromUChars(converter.get(), nullptr, 0, source, static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    Bytes out(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), reinterpret_cast<char*>(out.data()), needed, source,
                    static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return {};
    return out;
}

std::u16string DecodeIcu(const std::string& name, ByteView bytes) {
    Converter converter = OpenIcu(name);
    if (!converter || bytes.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const char*>(bytes.data());
    const int32_t needed =
        ucnv_toUChars(converter.get(), nullptr, 0, source, static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), needed, source,
                  static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    return out;
}

}  // namespace

std::shared_ptr<const TextEncoding> TextEncoding::Utf8(bool withPreamble) {
    static const auto with =
        std::make_shared<const TextEncoding>(Family::Utf8, "utf-8", Bytes{0xEF, 0xBB, 0xBF});
    static const auto without = std::make_shared<const TextEncoding>(Family::Utf8, "utf-8", Bytes{});
    return withPreamble ? with : without;
}

std::shared_ptr<const TextEncoding> TextEncoding::Ascii() {
    static const auto ascii = std::make_shared<const TextEncoding>(Family::Ascii, "us-ascii", Bytes{});
    return ascii;
}

std::shared_ptr<const TextEncoding> TextEncoding::Utf16(bool bigEndian) {
    static const auto le = std::make_shared<const TextEncoding>(Family::Utf16LE, "utf-16", Bytes{0xFF, 0xFE});
    static const auto be =
        std::make_shared<const TextEncoding>(Family::Utf16BE, "utf-16BE", Bytes{0xFE, 0xFF});
    return bigEndian ? be : le;
}

std::shared_ptr<const TextEncoding> TextEncoding::Utf32(bool bigEndian) {
    static const auto le =
        std::make_shared<const TextEncoding>(Family::Utf32LE, "utf-32", Bytes{0xFF, 0xFE, 0x00, 0x00});
    static const auto be =
        std::make_shared<const TextEncoding>(Family::Utf32BE, "utf-32BE", Bytes{0x00, 0x00, 0xFE, 0xFF});
    return bigEndian ? be : le;
}

std::shared_ptr<const TextEncoding> TextEncoding::FromCodePage(int codePage) {
    switch (codePage) {
        case 65001:
            return Utf8(true);
        case 1200:
            return Utf16(false);
        case 1201:
            return Utf16(true);
        case 12000:
            return Utf32(false);
        case 12001:
            return Utf32(true);
        case 20127:
            return Ascii();
        case 54936:
            return FromIcuName("gb18030");
        case 20936:
            return FromIcuName("gb2312");
        case 51949:
            return FromIcuName("euc-kr");
        case 20866:
            return FromIcuName("koi8-r");
        case 10000:
            return FromIcuName("macintosh");
        default:
            break;
    }
    if (codePage >= 28591 && codePage <= 28605)
        return FromIcuName("iso-8859-" + std::to_string(codePage - 28590));
    if (codePage <= 0 || codePage > 65535) return nullptr;
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        if (auto encoding = FromIcuName(prefix + std::to_string(codePage))) return encoding;
    }
    return nullptr;
}

std::shared_ptr<const TextEncoding> TextEncoding::FromName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "utf-8" || lower == "utf8") return Utf8(true);
    if (lower == "utf-16" || lower == "unicode" || lower == "utf-16le") return Utf16(false);
    if (lower == "utf-16be" || lower == "unicodefffe") return Utf16(true);
    if (lower == "utf-32" || lower == "utf-32le") return Utf32(false);
    if (lower == "utf-32be") return Utf32(true);
    if (lower == "us-ascii" || lower == "ascii") return Ascii();
    if (lower.empty()) return nullptr;
    return FromIcuName(lower);
}

std::shared_ptr<const TextEncoding> TextEncoding::FromByteOrderMark(ByteView b, std::size_t& markLength) {
    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        if (b.size() < mark.size() || !std::equal(mark.begin(), mark.end(), b.begin())) return false;
        markLength = mark.size();
        return true;
    };
    markLength = 0;
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return Utf32(false);
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return Utf32(true);
    if (starts({0xEF, 0xBB, 0xBF})) return Utf8(true);
    if (starts({0xFF, 0xFE})) return Utf16(false);
    if (starts({0xFE, 0xFF})) return Utf16(true);
    return nullptr;
}

TextEncoding::Bytes TextEncoding::Encode(std::u16string_view text) const {
    Bytes out;
    switch (family_) {
        case Family::Utf8: {
            const std::string utf8 = Utf16::ToUtf8(text);
            return Bytes(utf8.begin(), utf8.end());
        }
        case Family::Ascii:
            out.reserve(text.size());
            ForEachCodePoint(
                text, [&](char32_t cp) { out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : '?'); });
            return out;
        case Family::Utf16LE:
        case Family::Utf16BE:
            out.reserve(text.size() * 2);
            ForEachCodePoint(text, [&](char32_t cp) {
                std::u16string units;
                AppendUtf16(units, cp);
                for (char16_t u : units) AppendUnit(out, u, 2, family_ == Family::Utf16BE);
            });
            return out;
        case Family::Utf32LE:
        case Family::Utf32BE:
            out.reserve(text.size() * 4);
            ForEachCodePoint(text, [&](char32_t cp) { AppendUnit(out, cp, 4, family_ == Family::Utf32BE); });
            return out;
        case Family::Icu:
            return EncodeIcu(name_, text);
    }
    return out;
}

std::u16string TextEncoding::Decode(ByteView bytes) const {
    switch (family_) {
        case Family::Utf8:
            return Utf16::FromUtf8(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        case Family::Ascii: {
            std::u16string out(bytes.size(), u'\0');
            for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = bytes[i] < 0x80 ? bytes[i] : u'?';
            return out;
        }
        case Family::Utf16LE:
            return DecodeUtf16(bytes, false);
        case Family::Utf16BE:
            return DecodeUtf16(bytes, true);
        case Family::Utf32LE:
            return DecodeUtf32(bytes, false);
        case Family::Utf32BE:
            return DecodeUtf32(bytes, true);
        case Family::Icu:
            return DecodeIcu(name_, bytes);
    }
    return {};
}

}  // namespace Game::Vek
