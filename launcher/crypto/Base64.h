// Base64: RFC 4648 Base64 with the standard alphabet and "=" padding, no line breaks. Decode() is
// strict: the length must be a multiple of four, only alphabet characters may appear, and "=" may only
// be the last one or two characters of the text (so "Zg=", "Z===", "Zg==Zg==" and any white space are
// rejected). The unused low bits of the last character are ignored, as the producing side's decoder does.
// DecodeIgnoringWhitespace() first drops spaces, tabs, carriage returns and line feeds wherever they
// appear (the scripts' Base64Decode rule), then decodes strictly. Failure is std::nullopt; callers
// decide whether that becomes a script error. Thread-safe; nothing is logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

class Base64 {
public:
    static std::string Encode(ByteView bytes);
    // The Base64 text of a text's UTF-8 bytes.
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }

    static std::optional<Bytes> Decode(std::string_view text);
    static std::optional<Bytes> DecodeIgnoringWhitespace(std::string_view text);
};

}  // namespace Game::Crypto
