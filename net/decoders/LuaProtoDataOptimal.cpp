// The stack decoder. Each step catches only C++ faults (std::exception); a Lua error (an allocation
// failure) is never swallowed here but passes to the protected call around the whole decode.
#include "net/decoders/LuaProtoDataOptimal.h"

#include <string>

#include "launcher/log/CustomLog.h"
#include "lua/Callable.h"
#include "lua/Stack.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/ProtoDecodeContext.h"
#include "net/decoders/ProtoKeyCache.h"
#include "net/decoders/ProtoWireReader.h"
#include "script_runtime/Loom.h"

namespace Game::Vek {

namespace {

using namespace proto_wire;

using Ctx = DecodeContext;

bool ParserArrayTable(Ctx& x, int arr, const ProtoInfo& info, lua_Integer i);

inline bool ParserArrayValue(Ctx& x, int arr, uint8_t code, lua_Integer i) {
    if (x.c.AtEnd()) return false;
    try {
        ReadResult r = x.c.PushValue(x.L, code);
        if (r == ReadResult::Ok) {
            lua_rawseti(x.L, arr, i);
            return true;
        }
        if (r == ReadResult::Unknown) x.UnknownType(code);
    } catch (const std::exception& e) {
        lua_settop(x.L, arr);
        x.ValueFault(e);
    }
    return false;
}

// The fields of one record into the table at t. A failing array stops a message at once; inside a
// record element it is dropped and the element goes on to fail at its end.
bool Fields(Ctx& x, int t, const ProtoInfo& info, bool element) {
    bool flag = true;
    const ProtoProperty* const begin = info.propertys.data();
    const ProtoProperty* const end = begin + info.propertys.size();
    for (const ProtoProperty* it = begin; it != end; ++it) {
        const ProtoProperty& p = *it;
        if (p.runBytes != 0 && x.c.Has(p.runBytes)) {
            // A run of fixed-width fields wholly inside the body: one bounds test for all of them,
            // the same values the field-by-field reads below would give.
            const ProtoProperty* last = it + p.runFields;
            for (; it != last; ++it) {
                lua_rawgeti(x.L, x.keys, it->keyIndex);
                x.c.PushFixed(x.L, it->dataType);
                lua_rawset(x.L, t);
            }
            --it;
            continue;
        }
        if (p.extArrayType == extArrayEnum::None) {
            if (!ParserValue(x, t, p)) flag = false;
            continue;
        }
        uint32_t count = x.c.ReadCount();
        if (p.dataKey) lua_rawgeti(x.L, x.keys, p.keyIndex);
        bool ok = true;
        if (p.extArrayType == extArrayEnum::Proto) {
            const ProtoInfo* elem = LuaProtoData::ResolveElement(p);
            if (!elem) {
                ok = false;
            } else {
                lua_createtable(x.L, x.c.PresizeFor(count, 0, true), 0);
                int arr = lua_gettop(x.L);
                // Room for one more record level (its table, an array, a key and a value).
                if (count && !lua_checkstack(x.L, 8)) throw ProtoDecodeError("Lua stack overflow");
                for (uint32_t i = 1; i <= count; ++i) {
                    if (!ParserArrayTable(x, arr, *elem, i)) {
                        ok = false;
                        break;
                    }
                }
            }
        } else {
            uint8_t code = p.intArrayDataType;
            lua_createtable(x.L, x.c.PresizeFor(count, code, false), 0);
            int arr = lua_gettop(x.L);
            for (uint32_t i = 1; i <= count; ++i) {
                if (!ParserArrayValue(x, arr, code, i)) {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            lua_settop(x.L, t);
            if (!element) return false;
            flag = false;
            continue;
        }
        if (!p.dataKey) throw ProtoDecodeError(kKeyNotString);
        lua_rawset(x.L, t);
    }
    return flag;
}

bool ParserProtoTable(Ctx& x, const ProtoInfo& info) {
    lua_createtable(x.L, 0, static_cast<int>(info.propertys.size()));
    int t = lua_gettop(x.L);
    try {
        return Fields(x, t, info, false);
    } catch (const std::exception& e) {
        CustomLog::LogerError("Parser Table Value Proto:" + x.Cmd() + " ErrMsg:" + e.what());
        return false;  // the caller restores the stack
    }
}

bool ParserArrayTable(Ctx& x, int arr, const ProtoInfo& info, lua_Integer i) {
    if (x.depth >= kMaxDepth) {
        x.LimitFailure("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    uint32_t before = x.c.pos();
    bool flag;
    try {
        lua_createtable(x.L, 0, static_cast<int>(info.propertys.size()));
        int el = arr + 1;  // the array table is on top between elements
        ++x.depth;
        struct Depth {
            int& d;
            ~Depth() { --d; }
        } depth{x.depth};
        flag = Fields(x, el, info, true);
    } catch (const std::exception& e) {
        CustomLog::LogerError("Parser Array Table Proto:" + x.Cmd() + " ErrMsg:" + e.what());
        flag = false;
    }
    if (flag && x.c.pos() == before && ++x.empty > kMaxEmptyElements) {
        x.LimitFailure("has too many records without data");
        flag = false;
    }
    if (!flag) {
        lua_settop(x.L, arr);
        return false;
    }
    lua_rawseti(x.L, arr, i);
    return true;
}

struct Call {
    uint32_t cmd;
    ByteBuffer* buff;
    const ProtoInfo* info;
    bool ok = false;
};

int Thunk(lua_State* L) {
    auto* call = static_cast<Call*>(lua_touserdata(L, 1));
    return lua::Protect(L, [&] {
        if (!lua_checkstack(L, 8)) return 0;
        Ctx x{L, Cursor(*call->buff), call->cmd, ProtoKeyCache::Push(L)};
        PositionWriteBack writeBack{x, *call->buff};
        call->ok = ParserProtoTable(x, *call->info);
        return call->ok ? 1 : 0;
    });
}

}  // namespace

int LuaProtoDataOptimal::ParserProto(lua_State* L, uint32_t cmd, ByteBuffer& buff) {
    const ProtoInfo* info = LuaProtoData::FindServer(cmd);
    if (!info) {
        CustomLog::LogerError("proto " + std::to_string(cmd) + " define not found");
        return 0;
    }
    LuaProtoData::DecodeScope scope;
    int t0 = lua_gettop(L);
    Call call{cmd, &buff, info};
    int status = LUA_ERRERR;
    if (lua_checkstack(L, 3)) {
        lua_pushcfunction(L, &Thunk);
        lua_pushlightuserdata(L, &call);
        status = lua_pcall(L, 1, 1, 0);
        if (status != LUA_OK) {
            const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error";
            std::string line = "Parser Table Value Proto:" + std::to_string(cmd) + " ErrMsg:" + msg;
            lua_settop(L, t0);
            CustomLog::LogerError(line);
            call.ok = false;
        }
    }
    if (!call.ok) {
        lua_settop(L, t0);
        CustomLog::LogerError("proto " + std::to_string(cmd) + " length error, bytes length is not right");
        return 0;
    }
    int result = 1;
    int growth = lua_gettop(L) - t0;
    if (growth >= 2) {
        CustomLog::LogerError("proto " + std::to_string(cmd) +
                              " Parser LuaState Top Error:" + std::to_string(growth));
        lua_settop(L, t0);
        result = 0;
    }
    if (!buff.isReadEnd())
        CustomLog::LogerError("proto " + std::to_string(cmd) + " length error, bytes not read to end:");
    return result;
}

int LuaProtoDataOptimal::ParserProto(lua_State* L) {
    int n = lua_gettop(L);
    if (n != 2)
        return luaL_error(L, "Game.Vek.LuaProtoDataOptimal.ParserProto takes 2 argument(s), got %d", n);
    lua_Integer cmd = 0;
    if (lua_type(L, 1) == LUA_TNUMBER) {
        int isInteger = 0;
        cmd = lua_tointegerx(L, 1, &isInteger);
        if (!isInteger) return luaL_argerror(L, 1, "number has no integer representation");
    } else if (auto* s = lua::ToInt64Box(L, 1)) {
        cmd = static_cast<lua_Integer>(*s);
    } else if (auto* u = lua::ToUInt64Box(L, 1)) {
        cmd = static_cast<lua_Integer>(*u);
    } else {
        return luaL_argerror(L, 1, "integer expected");
    }
    ByteBuffer* buff = lua::Stack<ByteBuffer*>::Get(L, 2);
    if (!buff) return luaL_argerror(L, 2, "ByteBuffer expected, got nil");
    return ParserProto(L, static_cast<uint32_t>(cmd), *buff);
}

}  // namespace Game::Vek
