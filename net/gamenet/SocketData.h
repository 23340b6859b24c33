// The connection manager's record of one received packet: its command id and its read buffer,
// held from its arrival until the hand-over to the scripts is done.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "net/bytes/ByteBuffer.h"

namespace Game::Vek {

class SocketData {
public:
    SocketData() = default;
    SocketData(uint32_t cmd_, std::shared_ptr<ByteBuffer> buffer_) : cmd(cmd_), buffer(std::move(buffer_)) {}

    // Releases the buffer (a buffer the script pinned survives), then forgets both fields.
    void Release() {
        if (buffer) buffer->Release();
        buffer.reset();
        cmd = 0;
    }

    uint32_t cmd = 0;
    std::shared_ptr<ByteBuffer> buffer;
};

}  // namespace Game::Vek
