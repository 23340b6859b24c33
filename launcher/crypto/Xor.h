// Xor: the resource cipher's XOR transform, in place on the caller's bytes. Byte p of a stream is
// XORed with key byte p mod key size; applying it twice restores the input. Three forms:
//  - Apply(data, key): the whole-array form, stream offset 0.
//  - ApplyAt(data, key, keyOffset): `data` is the chunk of a stream that starts at offset keyOffset, so
//    chunks of any sizes, each passed with the count of bytes before it, give exactly the whole-array
//    result over the whole stream.
//  - ApplyRange(data, key, byteStart, byteEnd, keyStart): the script-visible range form. For i from
//    byteStart while i < byteEnd and i < data.size(): data[i] ^= key[(keyStart + i - byteStart) mod n].
//    byteEnd is an end index, not a count. Nothing happens when byteStart >= byteEnd, byteStart >=
//    data.size(), or byteStart or keyStart is negative (such calls have nothing to do; they never index
//    out of bounds).
// Every form does nothing when data or key is empty. XorStream keeps the offset for you. The work is
// done in 64-byte blocks of vector operations against a pre-rotated copy of the key, so it runs near
// memory speed.
// Thread-safe (no state).
#pragma once

#include <cstdint>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

class Xor {
public:
    static void Apply(MutableByteView data, ByteView key) { ApplyAt(data, key, 0); }
    static void ApplyAt(MutableByteView data, ByteView key, std::uint64_t keyOffset);
    static void ApplyRange(MutableByteView data, ByteView key, std::int64_t byteStart, std::int64_t byteEnd,
                           std::int64_t keyStart);
};

}  // namespace Game::Crypto
