// The "pb" module: schema loading, message encode/decode, pack/unpack shortcuts, options, state
// switching and hex helpers. The schema queries live in PbSchemaApi.cpp.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lua/modules/pb/BufferObject.h"
#include "lua/modules/pb/DescriptorLoader.h"
#include "lua/modules/pb/FieldNames.h"
#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/MessageDecoder.h"
#include "lua/modules/pb/MessageEncoder.h"
#include "lua/modules/pb/PackFormat.h"
#include "lua/modules/pb/PbContext.h"
#include "lua/modules/pb/PbSchemaApi.h"
#include "lua/modules/pb/SliceObject.h"
#include "lua/modules/pb/lpb.h"

namespace pb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads a whole file; false with errno set when it cannot.
bool readFile(const char* path, std::string& out) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) return false;
    char buf[16384];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, n);
    return !std::ferror(f.get());
}

int load(lua_State* L, std::string_view data) {
    Schema& schema = PbContext::pushSchema(L);
    PbContext::checkIdle(L, schema);
    const DescriptorLoader::Result r = DescriptorLoader::load(schema, data);
    PbContext::dropGeneratedDefaults(L);
    lua_pushboolean(L, r.ok);
    lua_pushinteger(L, static_cast<lua_Integer>(r.offset));
    return 2;
}

int pbLoad(lua_State* L) {
    return load(L, checkBytes(L, 1));
}

int pbLoadFile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    std::string data;
    if (!readFile(path, data)) {
        const int err = errno;
        data.clear();
        return luaL_error(L, "%s: %s", path, std::strerror(err));
    }
    lua_pushlstring(L, data.data(), data.size());
    std::string().swap(data);
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    return load(L, std::string_view(s, n));
}

int pbClear(lua_State* L) {
    lua_settop(L, 1);
    Schema& schema = PbContext::pushSchema(L);
    PbContext::checkIdle(L, schema);
    if (lua_isnoneornil(L, 1)) {
        schema.clearAll();
    } else {
        const Type& t = PbContext::checkType(L, schema, 1);
        schema.remove(t.name);
    }
    PbContext::dropGeneratedDefaults(L);
    return 0;
}

int pbEncode(lua_State* L) {
    lua_settop(L, 3);
    Schema& schema = PbContext::pushSchema(L);  // stays on the stack: hooks may swap the current state
    const Type& t = PbContext::checkType(L, schema, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    BufferObject* target = lua_isnil(L, 3) ? nullptr : BufferObject::check(L, 3);
    Schema::Use use(schema);
    FieldNames names(L, schema, 4);
    WireWriter w;
    MessageEncoder(L, PbContext::options(L), names, w).encode(t, 2);
    if (target != nullptr) {
        target->writer.raw(w.view());
        lua_pushvalue(L, 3);
    } else {
        lua_pushlstring(L, w.data().data(), w.size());
    }
    return 1;
}

int pbDecode(lua_State* L) {
    lua_settop(L, 3);
    Schema& schema = PbContext::pushSchema(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    std::string_view data;
    if (!lua_isnil(L, 2)) data = pushAnchoredBytes(L, 2);
    int table = 3;
    const bool fresh = lua_isnil(L, 3);
    if (fresh) {
        lua_createtable(L, 0, static_cast<int>(t.fields.size() < 64 ? t.fields.size() : 64));
        table = lua_gettop(L);
    } else {
        luaL_checktype(L, 3, LUA_TTABLE);
    }
    Schema::Use use(schema);
    FieldNames names(L, schema, 4);
    MessageDecoder(L, PbContext::options(L), names).decode(t, data, table, fresh);
    return 1;
}

int pbPack(lua_State* L) {
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 1, &n);
    WireWriter w;
    PackFormat::pack(L, w, std::string_view(fmt, n), 2);
    lua_pushlstring(L, w.data().data(), w.size());
    return 1;
}

int pbUnpack(lua_State* L) {
    const std::string_view data = pushAnchoredBytes(L, 1);
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 2, &n);
    SliceView view{0, 0, data.size()};
    return PackFormat::unpack(L, data.data(), view, std::string_view(fmt, n), 3);
}

int pbOption(lua_State* L) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    if (!PbContext::setOption(L, std::string_view(name, n)))
        return luaL_argerror(L, 1, lua_pushfstring(L, "invalid option '%s'", name));
    lua_settop(L, 1);
    return 1;
}

int pbState(lua_State* L) {
    PbContext::pushState(L);
    if (lua_gettop(L) > 1) PbContext::setState(L, 1);
    return 1;
}

int pbToHex(lua_State* L) {
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    pushHex(L, data.substr(b, e - b));
    return 1;
}

int pbFromHex(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    pushFromHex(L, std::string_view(s, n));
    return 1;
}

int pbResult(lua_State* L) {
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    lua_pushlstring(L, data.data() + b, e - b);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"load", pbLoad},     {"loadfile", pbLoadFile}, {"clear", pbClear},     {"encode", pbEncode},
    {"decode", pbDecode}, {"pack", pbPack},         {"unpack", pbUnpack},   {"option", pbOption},
    {"state", pbState},   {"tohex", pbToHex},       {"fromhex", pbFromHex}, {"result", pbResult},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace pb

int luaopen_pb(lua_State* L) {
    pb::BufferObject::registerMeta(L);
    pb::SliceObject::registerMeta(L);
    pb::PbContext::pushSchema(L);  // the default state exists from the start
    lua_pop(L, 1);
    luaL_newlib(L, pb::kFunctions);
    luaL_setfuncs(L, pb::kSchemaApi, 0);
    return 1;
}
