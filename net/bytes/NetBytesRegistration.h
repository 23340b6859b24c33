// The script surface of the byte-array pool, the big-endian codec and the packet buffer:
// ByteMemoryCache, ByteArrayHelper (a global) and Game.Vek.ByteBuffer. Once per VM.
#pragma once

namespace lua {
class Registry;
}

void RegisterNetBytes(lua::Registry& reg);
