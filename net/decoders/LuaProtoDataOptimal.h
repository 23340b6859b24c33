// The stack decoder: decodes a received body by the schema of its command id straight onto the
// stack of the calling script's state, with pre-sized tables (records by their field count, arrays
// by their element count, capped by what the bytes left could hold) and raw sets, and hands the
// scripts the whole table or nothing: any failing field fails the packet. It runs inside a protected
// call of its own, so an allocation failure is a failed decode, the stack top is restored on every
// failure path, and it never raises into its caller (bad arguments from a script still do).
#pragma once

#include <cstdint>

#include "net/bytes/ByteBuffer.h"

struct lua_State;

namespace Game::Vek {

class LuaProtoDataOptimal {
public:
    // The script function ParserProto(cmd, buffer): exactly an integer (its low 32 bits are the
    // command id) and a ByteBuffer; returns the table or nothing.
    static int ParserProto(lua_State* L);
    // Decodes onto L: 1 with the table pushed, or 0 with the stack as it was.
    static int ParserProto(lua_State* L, uint32_t cmd, ByteBuffer& buff);
};

}  // namespace Game::Vek
