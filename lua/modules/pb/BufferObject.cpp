#include "lua/modules/pb/BufferObject.h"

#include <new>
#include <string>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/PackFormat.h"
#include "lua/modules/pb/lpb.h"

namespace pb {

namespace {

// Drops a half-written tail when a pack raises, so a buffer never holds part of one call's values.
class TruncateOnError {
public:
    explicit TruncateOnError(WireWriter& w) : w_(w), size_(w.size()) {}
    ~TruncateOnError() {
        if (!done_) w_.truncate(size_);
    }
    void done() { done_ = true; }

private:
    WireWriter& w_;
    size_t size_;
    bool done_ = false;
};

// Concatenates the data arguments from `first` on (strings, numbers, buffers, slices).
std::string joinArgs(lua_State* L, int first) {
    std::string out;
    const int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) {
        std::string_view s;
        if (lua_type(L, i) == LUA_TNUMBER) {
            size_t n = 0;
            const char* p = lua_tolstring(L, i, &n);
            s = std::string_view(p, n);
        } else {
            s = checkBytes(L, i);
        }
        out.append(s.data(), s.size());
    }
    return out;
}

int bufferNew(lua_State* L) {
    std::string content = joinArgs(L, 1);
    BufferObject& b = BufferObject::push(L);
    b.writer.raw(content);
    return 1;
}

int bufferCall(lua_State* L) {
    lua_remove(L, 1);  // the module table
    return bufferNew(L);
}

int bufferGc(lua_State* L) {
    if (auto* b = BufferObject::test(L, 1)) b->~BufferObject();
    return 0;
}

int bufferLen(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(BufferObject::check(L, 1)->writer.size()));
    return 1;
}

int bufferToString(lua_State* L) {
    lua_pushfstring(L, "%s: %p", kBufferMeta, static_cast<void*>(BufferObject::check(L, 1)));
    return 1;
}

int bufferReset(lua_State* L) {
    BufferObject* b = BufferObject::check(L, 1);
    std::string content = joinArgs(L, 2);  // built first: the buffer itself may be an argument
    b->writer.clear();
    b->writer.raw(content);
    lua_settop(L, 1);
    return 1;
}

int bufferDelete(lua_State* L) {
    BufferObject::check(L, 1)->writer.release();
    return 0;
}

// buffer.pack(b, fmt, ...) appends and returns b; buffer.pack(fmt, ...) returns the packed string.
int bufferPack(lua_State* L) {
    if (BufferObject* b = BufferObject::test(L, 1)) {
        size_t n = 0;
        const char* fmt = luaL_checklstring(L, 2, &n);
        TruncateOnError guard(b->writer);
        PackFormat::pack(L, b->writer, std::string_view(fmt, n), 3);
        guard.done();
        lua_settop(L, 1);
        return 1;
    }
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 1, &n);
    WireWriter w;
    PackFormat::pack(L, w, std::string_view(fmt, n), 2);
    lua_pushlstring(L, w.data().data(), w.size());
    return 1;
}

int bufferResult(lua_State* L) {
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    lua_pushlstring(L, data.data() + b, e - b);
    return 1;
}

int bufferToHex(lua_State* L) {
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    pushHex(L, data.substr(b, e - b));
    return 1;
}

const luaL_Reg kMethods[] = {
    {"pack", bufferPack},     {"result", bufferResult}, {"tohex", bufferToHex}, {"reset", bufferReset},
    {"delete", bufferDelete}, {"len", bufferLen},       {nullptr, nullptr},
};

}  // namespace

void BufferObject::registerMeta(lua_State* L) {
    if (luaL_newmetatable(L, kBufferMeta)) {
        const luaL_Reg meta[] = {
            {"__gc", bufferGc}, {"__len", bufferLen}, {"__tostring", bufferToString}, {nullptr, nullptr}};
        luaL_setfuncs(L, meta, 0);
        luaL_newlib(L, kMethods);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

BufferObject& BufferObject::push(lua_State* L) {
    registerMeta(L);
    void* mem = lua_newuserdata(L, sizeof(BufferObject));
    auto* b = new (mem) BufferObject();
    luaL_setmetatable(L, kBufferMeta);
    return *b;
}

}  // namespace pb

int luaopen_pb_buffer(lua_State* L) {
    pb::BufferObject::registerMeta(L);
    luaL_newlib(L, pb::kMethods);
    lua_pushcfunction(L, pb::bufferNew);
    lua_setfield(L, -2, "new");
    lua_newtable(L);
    lua_pushcfunction(L, pb::bufferCall);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    return 1;
}
