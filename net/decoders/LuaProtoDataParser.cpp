// The binding decoder: forgiving about failures, it keeps whatever it could decode. Each step
// catches only C++ faults (std::exception); a Lua error (an allocation failure) is never swallowed
// here but passes to the protected call around the whole decode, which restores the stack.
#include <string>

#include "launcher/log/CustomLog.h"
#include "lua/Callable.h"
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

bool ParserArrayValue(Ctx& x, int arr, uint8_t code, lua_Integer i) {
    if (x.c.AtEnd()) return false;
    try {
        switch (x.c.PushValue(x.L, code)) {
            case ReadResult::Ok:
                lua_rawseti(x.L, arr, i);
                return true;
            case ReadResult::NoFit:
                return false;
            case ReadResult::Unknown:
                CustomLog::LogerError("UnKnow Array Value Data Type, Proto:" + x.Cmd() +
                                      " DataType:" + std::to_string(code));
                return false;
        }
    } catch (const std::exception& e) {
        lua_settop(x.L, arr);
        CustomLog::LogerError("Parser Array Value Proto:" + x.Cmd() + " ErrMsg:" + e.what());
    }
    return false;
}

// The fields of one record into the table at t; every failure clears the flag and decoding goes
// on. Arrays are kept as far as they were read.
bool Fields(Ctx& x, int t, const ProtoInfo& info) {
    bool flag = true;
    for (const ProtoProperty& p : info.propertys) {
        if (p.extArrayType == extArrayEnum::None) {
            if (!ParserValue(x, t, p)) flag = false;
            continue;
        }
        uint32_t count = x.c.ReadCount();
        if (p.dataKey) lua_rawgeti(x.L, x.keys, p.keyIndex);
        lua_createtable(x.L, x.c.PresizeFor(count, p.intArrayDataType, p.extArrayType == extArrayEnum::Proto),
                        0);
        int arr = lua_gettop(x.L);
        if (p.extArrayType == extArrayEnum::Proto) {
            const ProtoInfo* element = LuaProtoData::ResolveElement(p);
            if (!element) {
                flag = false;
            } else {
                // Room for one more record level (its table, an array, a key and a value).
                if (count && !lua_checkstack(x.L, 8)) throw ProtoDecodeError("Lua stack overflow");
                for (uint32_t i = 1; i <= count; ++i) {
                    if (!ParserArrayTable(x, arr, *element, i)) {
                        flag = false;
                        break;
                    }
                }
            }
        } else {
            for (uint32_t i = 1; i <= count; ++i) {
                if (!ParserArrayValue(x, arr, p.intArrayDataType, i)) {
                    flag = false;
                    break;
                }
            }
        }
        if (!p.dataKey) throw ProtoDecodeError(kKeyNotString);
        lua_rawset(x.L, t);
    }
    return flag;
}

bool ParserProtoTable(Ctx& x, int t, const ProtoInfo& info) {
    try {
        return Fields(x, t, info);
    } catch (const std::exception& e) {
        lua_settop(x.L, t);
        CustomLog::LogerError("Parser Table Value Proto:" + x.Cmd() + " ErrMsg:" + e.what());
        return false;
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
        flag = Fields(x, el, info);
    } catch (const std::exception& e) {
        lua_settop(x.L, arr);
        CustomLog::LogerError("Parser Array Table Proto:" + x.Cmd() + " ErrMsg:" + e.what());
        return false;
    }
    lua_rawseti(x.L, arr, i);
    if (x.c.pos() == before && ++x.empty > kMaxEmptyElements) {
        x.LimitFailure("has too many records without data");
        return false;
    }
    return flag;
}

struct Call {
    uint32_t cmd;
    ByteBuffer* buff;
};

int Thunk(lua_State* L) {
    auto* call = static_cast<Call*>(lua_touserdata(L, 1));
    return lua::Protect(L, [&] {
        LuaProtoData::PushParserProtoUnprotected(L, call->cmd, *call->buff);
        return 1;
    });
}

}  // namespace

void LuaProtoData::PushParserProtoUnprotected(lua_State* L, uint32_t cmd, ByteBuffer& buff) {
    const ProtoInfo* info = FindServer(cmd);
    if (!info) {
        CustomLog::LogerError("proto " + std::to_string(cmd) + " define not found");
        lua_pushnil(L);
        return;
    }
    DecodeScope scope;
    if (!lua_checkstack(L, 8)) throw ProtoDecodeError("Lua stack overflow");
    int keys = ProtoKeyCache::Push(L);
    lua_createtable(L, 0, static_cast<int>(info->propertys.size()));
    int t = lua_gettop(L);
    Ctx x{L, Cursor(buff), cmd, keys};
    bool flag;
    {
        PositionWriteBack writeBack{x, buff};
        flag = ParserProtoTable(x, t, *info);
    }
    lua_settop(L, t);
    lua_remove(L, keys);
    if (!flag) {
        CustomLog::LogerError("proto " + x.Cmd() + " length error, bytes length is not right");
    } else if (!buff.isReadEnd()) {
        CustomLog::LogerError("proto " + x.Cmd() + " length error, bytes not read to end:");
    }
}

void LuaProtoData::PushParserProto(lua_State* L, uint32_t cmd, ByteBuffer& buff) {
    int top = lua_gettop(L);
    if (!lua_checkstack(L, 3)) {
        CustomLog::LogerError("Parser Table Value Proto:" + std::to_string(cmd) +
                              " ErrMsg:Lua stack overflow");
        lua_pushnil(L);
        return;
    }
    Call call{cmd, &buff};
    lua_pushcfunction(L, &Thunk);
    lua_pushlightuserdata(L, &call);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
        const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error";
        std::string line = "Parser Table Value Proto:" + std::to_string(cmd) + " ErrMsg:" + msg;
        lua_settop(L, top);
        CustomLog::LogerError(line);
        CustomLog::LogerError("proto " + std::to_string(cmd) + " length error, bytes length is not right");
        lua_pushnil(L);
    }
}

lua::TableHandle LuaProtoData::ParserProto(lua_State* L, uint32_t cmd, ByteBuffer* buff) {
    if (!L) {
        CustomLog::Loger("Lua State is null!");
        return {};
    }
    if (!buff) {
        CustomLog::LogerError("proto " + std::to_string(cmd) + " has no buffer to decode");
        return {};
    }
    PushParserProto(L, cmd, *buff);
    lua::TableHandle h(L, -1);
    lua_pop(L, 1);
    return h;
}

}  // namespace Game::Vek
