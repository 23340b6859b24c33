// The script surface of the packet transport: TcpLuaSocket and its clients with their wire settings
// and state codes, Protocal and IPv6SupportMidleware. Once per VM, after the packet buffer.
#pragma once

namespace lua {
class Registry;
}

void RegisterNetTransport(lua::Registry& reg);
