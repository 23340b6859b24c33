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

// pb.clear() drops every type, pb.clear(type) one type, pb.clear(type, field) one field (by name or
// number) of a message type. Types and fields that are not loaded are ignored.
int pbClear(lua_State* L) {
    lua_settop(L, 2);
    Schema& schema = PbContext::pushSchema(L);
    PbContext::checkIdle(L, schema);
    if (lua_isnil(L, 1)) {
        schema.clearAll();
        PbContext::dropGeneratedDefaults(L);
        return 0;
    }
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    Type* t = schema.lookup(std::string_view(name, n));
    if (t == nullptr) return 0;
    if (lua_isnil(L, 2)) {
        schema.remove(t->name);
    } else if (t->kind == Type::Kind::Message) {
        const Field* f = lua_type(L, 2) == LUA_TNUMBER
                             ? t->fieldByNumber(static_cast<uint32_t>(luaL_checkinteger(L, 2)))
                             : t->fieldByName(luaL_checkstring(L, 2));
        t->removeField(f);
    }
    PbContext::dropGeneratedDefaults(L);
    return 0;
}

// Encodes the table at `table` as a `t` message of the schema at `state` (the pb.State on the stack,
// kept there: hooks may swap the current state); pushes the string, or appends to `buffer`.
int encodeTable(lua_State* L, Schema& schema, int state, const Type& t, int table, BufferObject* buffer,
                int bufferArg) {
    Schema::Use use(schema);
    FieldNames names(L, schema, state);
    WireWriter w;
    MessageEncoder(L, PbContext::options(L), names, w).encode(t, table);
    if (buffer != nullptr) {
        buffer->writer.raw(w.view());
        lua_pushvalue(L, bufferArg);
    } else {
        lua_pushlstring(L, w.data().data(), w.size());
    }
    return 1;
}

// Decodes `data` as a `t` message into the table at `table` (0: a new one) and pushes the result.
void decodeInto(lua_State* L, Schema& schema, int state, const Type& t, std::string_view data, int table) {
    const bool fresh = table == 0;
    if (fresh) {
        lua_createtable(L, 0, static_cast<int>(t.fields.size() < 64 ? t.fields.size() : 64));
        table = lua_gettop(L);
    }
    Schema::Use use(schema);
    FieldNames names(L, schema, state);
    MessageDecoder(L, PbContext::options(L), names).decode(t, data, table, fresh);
}

int pbEncode(lua_State* L) {
    lua_settop(L, 3);
    Schema& schema = PbContext::pushSchema(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    BufferObject* target = lua_isnil(L, 3) ? nullptr : BufferObject::check(L, 3);
    return encodeTable(L, schema, 4, t, 2, target, 3);
}

int pbDecode(lua_State* L) {
    lua_settop(L, 3);
    Schema& schema = PbContext::pushSchema(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    std::string_view data;
    if (!lua_isnil(L, 2)) data = pushAnchoredBytes(L, 2);
    if (!lua_isnil(L, 3)) luaL_checktype(L, 3, LUA_TTABLE);
    decodeInto(L, schema, 4, t, data, lua_isnil(L, 3) ? 0 : 3);
    return 1;
}

// The loaded message type named by the string at `arg`, or null (then the argument is a format).
const Type* messageTypeArg(lua_State* L, const Schema& schema, int arg) {
    if (lua_type(L, arg) != LUA_TSTRING) return nullptr;
    size_t n = 0;
    const char* name = lua_tolstring(L, arg, &n);
    const Type* t = schema.lookup(std::string_view(name, n));
    return t != nullptr && t->kind == Type::Kind::Message ? t : nullptr;
}

// pb.pack(type, ...) encodes a message from its field values in field-number order (nil: absent);
// pb.pack(fmt, ...) packs values by a format string, as buffer.pack does.
int pbPack(lua_State* L) {
    const int top = lua_gettop(L);
    Schema& schema = PbContext::pushSchema(L);
    const int state = lua_gettop(L);
    if (const Type* t = messageTypeArg(L, schema, 1)) {
        lua_createtable(L, 0, top - 1);
        const int table = lua_gettop(L);
        FieldNames names(L, schema, state);
        for (size_t i = 0; i < t->fields.size() && static_cast<int>(i) + 2 <= top; ++i) {
            if (lua_isnil(L, static_cast<int>(i) + 2)) continue;
            names.push(t->fields[i]);
            lua_pushvalue(L, static_cast<int>(i) + 2);
            lua_rawset(L, table);
        }
        return encodeTable(L, schema, state, *t, table, nullptr, 0);
    }
    lua_settop(L, top);
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 1, &n);
    WireWriter w;
    PackFormat::pack(L, w, std::string_view(fmt, n), 2);
    lua_pushlstring(L, w.data().data(), w.size());
    return 1;
}

// pb.unpack(data, type) decodes a message and returns its field values in field-number order;
// pb.unpack(data, fmt, ...) reads values by a format string, as slice.unpack does.
int pbUnpack(lua_State* L) {
    const int top = lua_gettop(L);
    Schema& schema = PbContext::pushSchema(L);
    const int state = lua_gettop(L);
    if (const Type* t = messageTypeArg(L, schema, 2)) {
        const std::string_view data = pushAnchoredBytes(L, 1);
        decodeInto(L, schema, state, *t, data, 0);
        const int table = lua_gettop(L);
        if (!lua_istable(L, table)) return 1;  // a decode hook replaced the message
        luaL_checkstack(L, static_cast<int>(t->fields.size()) + 4, "too many fields to unpack");
        FieldNames names(L, schema, state);
        for (const Field& f : t->fields) {
            names.push(f);
            lua_rawget(L, table);
        }
        return static_cast<int>(t->fields.size());
    }
    lua_settop(L, top);
    const std::string_view data = pushAnchoredBytes(L, 1);
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 2, &n);
    SliceView view{0, 0, data.size()};
    return PackFormat::unpack(L, data.data(), view, std::string_view(fmt, n), 3);
}

// pb.unsafe.decode(type, data [, len]): pb.decode of the first `len` bytes of `data`. The library's
// form takes a raw pointer and a length; raw pointers are refused here, since a script could hand any
// address to it.
int unsafeDecode(lua_State* L) {
    lua_settop(L, 3);
    if (lua_type(L, 2) == LUA_TLIGHTUSERDATA)
        return luaL_argerror(L, 2, "raw pointers are not accepted (string/buffer/slice expected)");
    Schema& schema = PbContext::pushSchema(L);
    const int state = lua_gettop(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    std::string_view data = pushAnchoredBytes(L, 2);
    if (!lua_isnil(L, 3)) {
        const lua_Integer len = luaL_checkinteger(L, 3);
        luaL_argcheck(L, len >= 0 && static_cast<size_t>(len) <= data.size(), 3, "length out of range");
        data = data.substr(0, static_cast<size_t>(len));
    }
    decodeInto(L, schema, state, t, data, 0);
    return 1;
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

int luaopen_pb_unsafe(lua_State* L) {
    const luaL_Reg functions[] = {{"decode", pb::unsafeDecode}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

int luaopen_pb(lua_State* L) {
    pb::BufferObject::registerMeta(L);
    pb::SliceObject::registerMeta(L);
    pb::PbContext::pushSchema(L);  // the default state exists from the start
    lua_pop(L, 1);
    luaL_newlib(L, pb::kFunctions);
    luaL_setfuncs(L, pb::kSchemaApi, 0);
    // "pb.unsafe" is not a preload of its own: opening "pb" makes it loaded (require finds it) and
    // pb.unsafe.
    luaL_requiref(L, "pb.unsafe", luaopen_pb_unsafe, 0);
    lua_setfield(L, -2, "unsafe");
    return 1;
}
