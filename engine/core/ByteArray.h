// The engine's byte array: a shared, resizable block of bytes. Scripts, the network code, web
// requests and asset loads pass the same object around, so a script holding an array and the
// code that filled it see one block (identity is the pointer).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vessa {

using Bytes = std::vector<uint8_t>;
using ByteArray = std::shared_ptr<Bytes>;

inline ByteArray MakeByteArray(size_t size = 0) { return std::make_shared<Bytes>(size); }
inline ByteArray MakeByteArray(const uint8_t* data, size_t size) {
    return std::make_shared<Bytes>(data, data + size);
}

}  // namespace vessa
