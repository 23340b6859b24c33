#include "net/gamenet/NetLuaInterface.h"

#include <utility>

#include "net/gamenet/GameNetWork.h"

namespace Game::Vek {

void NetLuaInterface::SendMessage(uint16_t cmd) {
    GameNetWork::Instance().SendBuffer(cmd, std::make_shared<ByteBuffer>(cmd, 1024));
}

void NetLuaInterface::SendMessage(uint16_t cmd, std::shared_ptr<ByteBuffer> msg) {
    GameNetWork::Instance().SendBuffer(cmd, std::move(msg));
}

void NetLuaInterface::SendSyncMessage(uint16_t cmd) {
    GameNetWork::Instance().SendSyncBuffer(cmd, std::make_shared<ByteBuffer>(cmd, 1024));
}

void NetLuaInterface::SendSyncMessage(uint16_t cmd, std::shared_ptr<ByteBuffer> msg) {
    GameNetWork::Instance().SendSyncBuffer(cmd, std::move(msg));
}

}  // namespace Game::Vek
