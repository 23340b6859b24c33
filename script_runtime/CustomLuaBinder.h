// CustomLuaBinder: the registrations kept by hand, run after every folder's generated ones: the
// engine's on-screen keyboard (VessaEngine.TouchScreenKeyboard, with its Status enumeration in the
// sub-table of that name), the packet decoder's entry Game.Vek.LuaProtoDataOptimal.ParserProto, and
// the platform's text encoding, big integer and streams (System.Text.Encoding,
// System.Numerics.BigInteger, System.IO.Stream and System.IO.FileStream). The decoder lives in the
// networking library, which is built above this one: it hands its entry over with SetProtoParser at
// start-up; until then a call is a script error. Bind logs what the registration cost. Main thread.
#pragma once

#include <lua.hpp>

namespace lua {
class Registry;
class State;
}  // namespace lua

class CustomLuaBinder {
public:
    static void Bind(lua::State& state);
    // The decoder's script function ParserProto(cmd, buffer); null clears it. Any thread.
    static void SetProtoParser(lua_CFunction parser);
    static lua_CFunction protoParser();

private:
    static void BindKeyboard(lua::Registry& reg);
    static void BindEncoding(lua::Registry& reg);
    static void BindBigInteger(lua::Registry& reg);
    static void BindStreams(lua::Registry& reg);
};
