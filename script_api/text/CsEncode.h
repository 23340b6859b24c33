// CsEncode: the script-visible text encoding object. It holds one encoding, m_encode (may be null:
// then GetBytes and GetString give none and GetByteCount 0), and offers seven shared instances that
// scripts may read and replace: UTF8 (offers a byte-order mark as its preamble), UTF8NoBOM, ASCII,
// Default (the platform's default, UTF-8 without a mark on this build), Unicode (UTF-16 LE), UTF32
// (LE) and BigEndianUnicode. Texts are UTF-8 on the C++ side and UTF-16 inside the encoding.
// No operation writes a byte-order mark; decoding keeps one as U+FEFF. Byte ranges outside the array
// and unknown code pages or names throw ScriptError.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script_api/text/TextEncoding.h"

namespace Game::Vek {

class CsEncode {
public:
    using Bytes = TextEncoding::Bytes;
    using ByteView = TextEncoding::ByteView;

    // UTF-8.
    CsEncode();
    explicit CsEncode(int codePage);
    explicit CsEncode(std::string_view name);
    explicit CsEncode(std::shared_ptr<const TextEncoding> encoding) : m_encode(std::move(encoding)) {}

    std::optional<Bytes> GetBytes(std::string_view str) const;
    std::optional<std::string> GetString(ByteView bytes) const;
    std::optional<std::string> GetString(ByteView bytes, int index, int count) const;
    int GetByteCount(std::string_view str) const;
    // Decodes with the source's encoding, encodes with the destination's.
    static Bytes Convert(const CsEncode& srcEncoding, const CsEncode& dstEncoding, ByteView bytes);
    static Bytes Convert(const CsEncode& srcEncoding, const CsEncode& dstEncoding, ByteView bytes, int index,
                         int count);
    // Not script-visible.
    const std::shared_ptr<const TextEncoding>& GetEncode() const { return m_encode; }

    std::shared_ptr<const TextEncoding> m_encode;

    static std::shared_ptr<CsEncode> UTF8;
    static std::shared_ptr<CsEncode> UTF8NoBOM;
    static std::shared_ptr<CsEncode> ASCII;
    static std::shared_ptr<CsEncode> Default;
    static std::shared_ptr<CsEncode> Unicode;
    static std::shared_ptr<CsEncode> UTF32;
    static std::shared_ptr<CsEncode> BigEndianUnicode;

    // The range [index, index + count) of an array of `size` bytes; throws ScriptError outside it.
    static ByteView Range(ByteView bytes, int index, int count);
};

}  // namespace Game::Vek
