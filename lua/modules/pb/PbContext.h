// PbContext: what the pb module keeps per lua_State, all of it in that state's registry: the codec
// options set by pb.option, the current "pb.State" (a userdata owning a Schema; pb.state swaps it),
// and the tables of default values, decode hooks and encode hooks, keyed by full type name. Nothing is
// process-global, so two VMs never see each other's schemas.
#pragma once

#include <cstdint>
#include <string_view>

#include "lua.hpp"
#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/Schema.h"

namespace pb {

enum class DefaultsMode : uint8_t { Auto, None, Copy, Metatable };

struct Options {
    bool enumAsName = true;
    Int64Mode int64Mode = Int64Mode::Number;
    DefaultsMode defaults = DefaultsMode::Auto;
    bool hooks = false;
    bool encodeHooks = false;
    bool encodeDefaults = false;
    bool decodeDefaultArray = false;
    bool encodeOrder = false;
    bool decodeDefaultMessage = false;

    // The mode that applies to messages of `t`: "auto" copies defaults for proto3 only.
    DefaultsMode defaultsFor(const Type& t) const {
        if (defaults != DefaultsMode::Auto) return defaults;
        return t.proto3 ? DefaultsMode::Copy : DefaultsMode::None;
    }
};

inline constexpr const char* kStateMeta = "pb.State";

class PbContext {
public:
    enum class Table { Defaults, GeneratedDefaults, Hooks, EncodeHooks };

    static Options& options(lua_State* L);
    // Applies a pb.option name; false for a name it does not know.
    static bool setOption(lua_State* L, std::string_view name);

    // Pushes the current state, creating a fresh one when there is none, and returns its schema.
    static Schema& pushSchema(lua_State* L);
    // Pushes the current state or nil.
    static void pushState(lua_State* L);
    // Makes the value at `idx` (a "pb.State" or nil) the current state.
    static void setState(lua_State* L, int idx);

    // The type named by argument `arg`, raising "type 'X' does not exists" when `schema` lacks it.
    static const Type& checkType(lua_State* L, const Schema& schema, int arg);
    // Raises a script error when `schema` is busy with an encode or decode.
    static void checkIdle(lua_State* L, const Schema& schema);

    // Pushes one of the per-lua_State tables, creating it on first use.
    static void pushTable(lua_State* L, Table which);
    // Forgets the generated default tables (after the schema or the value options change).
    static void dropGeneratedDefaults(lua_State* L);
};

}  // namespace pb
