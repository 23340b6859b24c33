// The connection manager's record of one send held back by the login gate: the command id and the
// write buffer, which the manager owns until the send goes out or the held sends are cleared.
#pragma once

#include <cstdint>
#include <memory>

#include "net/bytes/ByteBuffer.h"

namespace Game::Vek {

class CacheProtoData {
public:
    CacheProtoData() = default;
    CacheProtoData(uint32_t cmd_, std::shared_ptr<ByteBuffer> buffer_);

    // Command to 0; the buffer released when releaseBuff; the reference cleared.
    void Clear(bool releaseBuff);

    uint32_t cmd = 0;
    std::shared_ptr<ByteBuffer> buffer;
};

}  // namespace Game::Vek
