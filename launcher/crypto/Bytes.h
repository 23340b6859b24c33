// Byte types shared by the crypto module: owned buffers (Bytes), read-only views (ByteView) and the
// conversions between UTF-8 text and bytes. Every primitive takes views and returns owned buffers, so a
// caller can pass a vector, an array, a Lua string's bytes or a slice of any of them without copying.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

// The bytes of a UTF-8 text, without a copy.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes ToBytes(std::string_view text) {
    ByteView view = AsBytes(text);
    return Bytes(view.begin(), view.end());
}

// The bytes read as text (no validation: UTF-8 checks belong to the caller's text layer).
inline std::string ToText(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace Game::Crypto
