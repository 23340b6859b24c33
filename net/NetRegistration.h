// The game networking's script surface in one VM: the byte-array pool and codec, the packet
// buffer, the transport clients with their wire settings and state codes, the address-family
// lookup, the connection manager and its send shortcuts, the schema registry and both decoders.
// The VM host calls RegisterNet once per VM; the classes reach the scripts under Game.Vek
// (ByteArrayHelper as a global).
#pragma once

namespace lua {
class Registry;
}

void RegisterNet(lua::Registry& reg);
