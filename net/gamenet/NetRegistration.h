// The script surface of the game connection manager in one VM: Game.Vek.GameNetWork, NetLuaInterface
// (the send shortcuts), Game.Vek.SocketData and Game.Vek.CacheProtoData. Once per VM, after the
// packet buffer, the transport and the decoders; the classes reach the scripts under Game.Vek.
#pragma once

namespace lua {
class Registry;
}

void RegisterNet(lua::Registry& reg);
