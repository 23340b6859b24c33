// The script surface of the message schemas and the packet decoders: Game.Vek.ProtoByteDataType,
// the schema registry (LuaProtoData) and both decoders. Once per VM, after the packet buffer.
#pragma once

namespace lua {
class Registry;
}

void RegisterNetDecoders(lua::Registry& reg);
