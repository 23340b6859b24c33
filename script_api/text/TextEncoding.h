// TextEncoding: one text encoding of the encoding service behind CsEncode and the file helpers'
// encoded reads and writes. The Unicode encodings and US-ASCII are done here: UTF-8 (with or without
// a byte-order-mark preamble), UTF-16 little- and big-endian, UTF-32 little- and big-endian;
// malformed input decodes to U+FFFD, an unpaired surrogate encodes as U+FFFD, and US-ASCII writes
// "?" for characters above U+007F and reads "?" for bytes above 0x7F. Every other code page or name
// is an ICU converter ("?" for characters it cannot write). Code pages are the Windows numbers
// (65001 UTF-8, 1200/1201 UTF-16 LE/BE, 12000/12001 UTF-32 LE/BE, 20127 ASCII, 936 GBK, 54936
// GB18030, 1252, ...); names are IANA or ICU names. Nothing here writes a preamble: Preamble() is
// for callers that write files. Decoding keeps a leading byte-order mark as U+FEFF. Immutable and
// thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Game::Vek {

class TextEncoding {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;
    enum class Family { Utf8, Ascii, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Icu };

    static std::shared_ptr<const TextEncoding> Utf8(bool withPreamble);
    static std::shared_ptr<const TextEncoding> Ascii();
    static std::shared_ptr<const TextEncoding> Utf16(bool bigEndian);
    static std::shared_ptr<const TextEncoding> Utf32(bool bigEndian);
    // Null when neither this class nor ICU knows the code page or name.
    static std::shared_ptr<const TextEncoding> FromCodePage(int codePage);
    static std::shared_ptr<const TextEncoding> FromName(std::string_view name);
    // The Unicode encoding whose byte-order mark starts the bytes (UTF-32 marks are tested before
    // UTF-16 ones), with the mark's length; null when there is none.
    static std::shared_ptr<const TextEncoding> FromByteOrderMark(ByteView bytes, std::size_t& markLength);

    Bytes Encode(std::u16string_view text) const;
    std::u16string Decode(ByteView bytes) const;
    std::size_t ByteCount(std::u16string_view text) const { return Encode(text).size(); }
    const Bytes& Preamble() const { return preamble_; }
    Family family() const { return family_; }
    // "utf-8", "utf-16", "us-ascii", ... or the ICU converter's name.
    const std::string& Name() const { return name_; }

    TextEncoding(Family family, std::string name, Bytes preamble)
        : family_(family), name_(std::move(name)), preamble_(std::move(preamble)) {}

private:
    Family family_;
    std::string name_;
    Bytes preamble_;
};

}  // namespace Game::Vek
