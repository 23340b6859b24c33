// The pieces RegisterNet is made of, one per group of classes (private to net/).
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek::net_registration {

void RegisterBytes(lua::Registry& reg);      // ByteMemoryCache, ByteArrayHelper, ByteBuffer
void RegisterTransport(lua::Registry& reg);  // TcpLuaSocket and its clients, Protocal, IPv6SupportMidleware
void RegisterManager(lua::Registry& reg);    // GameNetWork, NetLuaInterface, SocketData, CacheProtoData
void RegisterSchemas(lua::Registry& reg);    // LuaProtoData, LuaProtoDataOptimal and the schema types

}  // namespace Game::Vek::net_registration
