// System.Text.Encoding for scripts: a text encoding that turns script texts (UTF-8) into bytes and
// back. The shared ones are UTF8 (with a byte-order-mark preamble), ASCII, Unicode (UTF-16 little
// endian), BigEndianUnicode, UTF32 (little endian) and Default (UTF-8 without preamble); GetEncoding
// finds others by code page or name. Encoding itself is the script helpers' TextEncoding: malformed
// input decodes to U+FFFD, characters a code page lacks become "?". Nothing writes the preamble by
// itself (GetPreamble gives it). Immutable.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "lua/ByteArray.h"

namespace Game::Vek {
class TextEncoding;
}

namespace System::Text {

class Encoding {
public:
    explicit Encoding(std::shared_ptr<const Game::Vek::TextEncoding> impl) : impl_(std::move(impl)) {}

    static std::shared_ptr<Encoding> UTF8();
    static std::shared_ptr<Encoding> ASCII();
    static std::shared_ptr<Encoding> Unicode();
    static std::shared_ptr<Encoding> BigEndianUnicode();
    static std::shared_ptr<Encoding> UTF32();
    static std::shared_ptr<Encoding> Default();
    // Unknown code pages and names throw std::invalid_argument.
    static std::shared_ptr<Encoding> GetEncoding(int codePage);
    static std::shared_ptr<Encoding> GetEncoding(const std::string& name);

    lua::ByteArray GetBytes(const std::string& text) const;
    int GetByteCount(const std::string& text) const;
    std::string GetString(std::span<const uint8_t> bytes) const;
    // A range outside the bytes throws std::out_of_range.
    std::string GetString(std::span<const uint8_t> bytes, int index, int count) const;
    lua::ByteArray GetPreamble() const;
    std::string WebName() const;

private:
    std::shared_ptr<const Game::Vek::TextEncoding> impl_;
};

}  // namespace System::Text
