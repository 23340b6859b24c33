// The script surface of the connection manager and its send shortcuts.
#include "net/gamenet/NetRegistration.h"

#include "lua/Binding.h"
#include "net/decoders/LuaProtoData.h"
#include "net/gamenet/CacheProtoData.h"
#include "net/gamenet/GameNetWork.h"
#include "net/gamenet/NetLuaInterface.h"
#include "net/gamenet/SocketData.h"

namespace Game::Vek::net_registration {

namespace {

using G = GameNetWork;
using Buffer = std::shared_ptr<ByteBuffer>;

void RegisterRecords(lua::Registry& reg) {
    reg.Class<SocketData>("Game.Vek.SocketData")
        .Field("cmd", &SocketData::cmd)
        .Field("buffer", &SocketData::buffer)
        .Method("Release", &SocketData::Release);
    reg.Class<CacheProtoData>("Game.Vek.CacheProtoData")
        .Field("cmd", &CacheProtoData::cmd)
        .Field("buffer", &CacheProtoData::buffer)
        .Method("Clear", &CacheProtoData::Clear);
}

}  // namespace

void RegisterManager(lua::Registry& reg) {
    RegisterRecords(reg);
    // Write-only handlers read as nil.
    auto none = [](const G&) { return lua::FunctionHandle(); };
    reg.Class<G>("Game.Vek.GameNetWork")
        .StaticProperty("Instance", [] { return &G::Instance(); })
        .Property("gameSocket", [](const G& g) { return g.gameSocket(); })
        .Field("useThread", &G::useThread)
        .Field("bLoginGameSus", &G::bLoginGameSus)
        .Field("sendTickTime", &G::sendTickTime)
        .Field("sendPackageCount", &G::sendPackageCount)
        .Field("bUseLuaParser", &G::bUseLuaParser)
        .Field("parserTableWaitTime", &G::parserTableWaitTime)
        .Property("onLuaMessage", none, &G::set_onLuaMessage)
        .Property("onLuaTableMessage", none, &G::set_onLuaTableMessage)
        .Property("onLuaTcpStateHandler", none, &G::set_onLuaTcpStateHandler)
        .Method("ConnectGame", &G::ConnectGame, lua::Default(4))
        .Method("Disconnect", &G::Disconnect)
        .Method("CheckConnect", &G::CheckConnect)
        .Method("SendBuffer", lua::Overload<void(uint32_t, Buffer)>(&G::SendBuffer))
        .Method("SendBuffer", lua::Overload<void(uint32_t)>(&G::SendBuffer))
        .Method("SendSyncBuffer", lua::Overload<void(uint32_t, Buffer)>(&G::SendSyncBuffer))
        .Method("SendSyncBuffer", lua::Overload<void(uint32_t)>(&G::SendSyncBuffer))
        .Method("ClearMessageQueue", &G::ClearMessageQueue)
        .Method("ClearCacheSendPackage", &G::ClearCacheSendPackage)
        .Method("ClearLuaMessage", &G::ClearLuaMessage)
        .Method("Update", &G::Update);
    reg.Class<NetLuaInterface>("Game.Vek.NetLuaInterface")
        .StaticMethod("SendMessage", lua::Overload<void(uint16_t, Buffer)>(&NetLuaInterface::SendMessage))
        .StaticMethod("SendMessage", lua::Overload<void(uint16_t)>(&NetLuaInterface::SendMessage))
        .StaticMethod("SendSyncMessage",
                      lua::Overload<void(uint16_t, Buffer)>(&NetLuaInterface::SendSyncMessage))
        .StaticMethod("SendSyncMessage", lua::Overload<void(uint16_t)>(&NetLuaInterface::SendSyncMessage));
}

}  // namespace Game::Vek::net_registration

void RegisterNet(lua::Registry& reg) {
    Game::Vek::net_registration::RegisterManager(reg);
}
