// Conversions the pb modules share at the script boundary: binary data given as a string, pb.Buffer
// or pb.Slice; 64-bit integers given as Lua integers, integral floats or text ("123", "0x1F", and the
// '#'-prefixed forms "#123", "#-0x1F", "-#0x1F" that keep full precision), and pushed back as integers
// or '#' text per the int64 option; hex dumps; and string.sub-style ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lua.hpp"

namespace pb {

enum class Int64Mode : uint8_t { Number, String, HexString };

// Binary data at `idx`: a string, the content of a pb.Buffer, or the current view of a pb.Slice.
bool toBytes(lua_State* L, int idx, std::string_view& out);
// As toBytes, raising "string/buffer/slice expected, got X" for argument `arg`.
std::string_view checkBytes(lua_State* L, int arg);
// Like checkBytes, but the bytes stay valid whatever script code runs meanwhile: buffer content is
// copied into a string pushed on the stack, a slice's string is pushed as an anchor (one value pushed).
std::string_view pushAnchoredBytes(lua_State* L, int arg);

// Parses integer text: optional sign, optional '#', optional sign, decimal or 0x-hex digits.
bool parseInteger(std::string_view text, uint64_t& out);
// An integer, an integral float in 64-bit range, or integer text. Nothing is raised.
bool toInteger(lua_State* L, int idx, uint64_t& out);
// As toInteger for argument `arg`, raising a script error when it does not convert.
uint64_t checkInteger(lua_State* L, int arg);

// Pushes a 64-bit value: a Lua integer (unsigned values wrap), or in the text modes "#<decimal>" /
// "#0x<hex>" when it lies outside the int32..uint32 range.
void pushInt64(lua_State* L, uint64_t v, bool isSigned, Int64Mode mode);

// "0A FF 01": upper-case byte pairs separated by spaces.
void pushHex(lua_State* L, std::string_view bytes);
// Hex digits to bytes; characters that are not hex digits (spaces) are skipped.
void pushFromHex(lua_State* L, std::string_view text);

// The 0-based [begin, end) range of 1-based inclusive positions `i`..`j` (negative: from the end),
// clamped to `len`; arguments may be absent (defaults: `defaultI` and -1).
void rangeArgs(lua_State* L, int argI, int argJ, size_t len, size_t& begin, size_t& end,
               lua_Integer defaultI = 1);

}  // namespace pb
