// Static send shortcuts for the scripts with 16-bit command ids (a larger id keeps its low 16
// bits): gated sends through GameNetWork.SendBuffer, immediate ones through SendSyncBuffer. The
// forms without a buffer send an empty payload in a new write buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "net/bytes/ByteBuffer.h"

namespace Game::Vek {

class NetLuaInterface {
public:
    static void SendMessage(uint16_t cmd);
    static void SendMessage(uint16_t cmd, std::shared_ptr<ByteBuffer> msg);
    static void SendSyncMessage(uint16_t cmd);
    static void SendSyncMessage(uint16_t cmd, std::shared_ptr<ByteBuffer> msg);
};

}  // namespace Game::Vek
