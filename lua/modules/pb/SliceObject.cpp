#include "lua/modules/pb/SliceObject.h"

#include <new>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/PackFormat.h"
#include "lua/modules/pb/WireReader.h"
#include "lua/modules/pb/lpb.h"

namespace pb {

namespace {

// Points slice `s` (at stack index `idx`) at the data argument `arg` with the optional range `arg+1`,
// `arg+2`; no data argument leaves it empty. Non-string data is copied into a string the slice keeps.
void setData(lua_State* L, SliceObject& s, int idx, int arg) {
    s.saved.clear();
    if (lua_isnoneornil(L, arg)) {
        s.base = "";
        s.size = 0;
        s.view = SliceView{};
        lua_pushnil(L);
        lua_setuservalue(L, idx);
        return;
    }
    const std::string_view bytes = checkBytes(L, arg);
    size_t b = 0, e = 0;
    rangeArgs(L, arg + 1, arg + 2, bytes.size(), b, e);
    lua_pushlstring(L, bytes.data() + b, e - b);
    size_t n = 0;
    s.base = lua_tolstring(L, -1, &n);
    s.size = n;
    s.view = SliceView{0, 0, n};
    lua_setuservalue(L, idx);
}

int sliceNew(lua_State* L) {
    lua_settop(L, 3);
    SliceObject& s = SliceObject::push(L);
    setData(L, s, 4, 1);
    return 1;
}

int sliceCall(lua_State* L) {
    lua_remove(L, 1);  // the module table
    return sliceNew(L);
}

int sliceGc(lua_State* L) {
    if (auto* s = SliceObject::test(L, 1)) s->~SliceObject();
    return 0;
}

int sliceLen(lua_State* L) {
    const SliceObject* s = SliceObject::check(L, 1);
    lua_pushinteger(L, static_cast<lua_Integer>(s->view.end - s->view.pos));
    return 1;
}

int sliceToString(lua_State* L) {
    lua_pushfstring(L, "%s: %p", kSliceMeta, static_cast<void*>(SliceObject::check(L, 1)));
    return 1;
}

int sliceReset(lua_State* L) {
    SliceObject* s = SliceObject::check(L, 1);
    lua_settop(L, 4);
    setData(L, *s, 1, 2);
    lua_settop(L, 1);
    return 1;
}

int sliceDelete(lua_State* L) {
    SliceObject* s = SliceObject::check(L, 1);
    lua_settop(L, 1);
    setData(L, *s, 1, 2);
    std::vector<SliceView>().swap(s->saved);
    return 0;
}

int sliceLevel(lua_State* L) {
    const SliceObject* s = SliceObject::check(L, 1);
    const auto levels = static_cast<lua_Integer>(s->saved.size() + 1);
    if (lua_isnoneornil(L, 2)) {
        lua_pushinteger(L, levels);
        return 1;
    }
    lua_Integer n = luaL_checkinteger(L, 2);
    if (n < 0) n = levels + n + 1;
    if (n < 1 || n > levels) return 0;
    const SliceView& v = n == levels ? s->view : s->saved[static_cast<size_t>(n - 1)];
    lua_pushinteger(L, static_cast<lua_Integer>(v.pos + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(v.start + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(v.end));
    return 3;
}

int sliceEnter(lua_State* L) {
    SliceObject* s = SliceObject::check(L, 1);
    SliceView next;
    SliceView back = s->view;
    if (lua_isnoneornil(L, 2)) {
        WireReader r(s->base, s->view.pos, s->view.end);
        size_t b = 0, e = 0;
        if (!r.bytes(b, e))
            return luaL_error(L, "bytes wireformat expected at offset %d", static_cast<int>(s->view.pos + 1));
        back.pos = r.pos();
        next = SliceView{b, b, e};
    } else {
        size_t b = 0, e = 0;
        rangeArgs(L, 2, 3, s->view.end - s->view.start, b, e);
        if (b == e) b = e = s->view.end - s->view.start;  // an empty range sits at the end of the view
        next = SliceView{s->view.start + b, s->view.start + b, s->view.start + e};
    }
    s->saved.push_back(back);
    s->view = next;
    lua_settop(L, 1);
    return 1;
}

int sliceLeave(lua_State* L) {
    SliceObject* s = SliceObject::check(L, 1);
    lua_Integer n = luaL_optinteger(L, 2, 1);
    while (n-- > 0 && !s->saved.empty()) {
        s->view = s->saved.back();
        s->saved.pop_back();
    }
    lua_settop(L, 1);
    lua_pushinteger(L, static_cast<lua_Integer>(s->saved.size() + 1));
    return 2;
}

// slice:unpack(fmt, ...) reads from the slice; slice.unpack(data, fmt, ...) reads from any data.
int sliceUnpack(lua_State* L) {
    if (SliceObject* s = SliceObject::test(L, 1)) {
        size_t n = 0;
        const char* fmt = luaL_checklstring(L, 2, &n);
        return PackFormat::unpack(L, s->base, s->view, std::string_view(fmt, n), 3);
    }
    const std::string_view data = pushAnchoredBytes(L, 1);
    size_t n = 0;
    const char* fmt = luaL_checklstring(L, 2, &n);
    SliceView view{0, 0, data.size()};
    return PackFormat::unpack(L, data.data(), view, std::string_view(fmt, n), 3);
}

// The range of the current view that result/tohex return: from the cursor unless `i` says otherwise.
std::string_view viewRange(lua_State* L, const SliceObject& s) {
    const size_t len = s.view.end - s.view.start;
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, len, b, e, static_cast<lua_Integer>(s.view.pos - s.view.start + 1));
    return std::string_view(s.base + s.view.start + b, e - b);
}

int sliceResult(lua_State* L) {
    if (SliceObject* s = SliceObject::test(L, 1)) {
        const std::string_view r = viewRange(L, *s);
        lua_pushlstring(L, r.data(), r.size());
        return 1;
    }
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    lua_pushlstring(L, data.data() + b, e - b);
    return 1;
}

int sliceToHex(lua_State* L) {
    if (SliceObject* s = SliceObject::test(L, 1)) {
        pushHex(L, viewRange(L, *s));
        return 1;
    }
    const std::string_view data = checkBytes(L, 1);
    size_t b = 0, e = 0;
    rangeArgs(L, 2, 3, data.size(), b, e);
    pushHex(L, data.substr(b, e - b));
    return 1;
}

const luaL_Reg kMethods[] = {
    {"unpack", sliceUnpack}, {"level", sliceLevel},   {"enter", sliceEnter}, {"leave", sliceLeave},
    {"tohex", sliceToHex},   {"result", sliceResult}, {"reset", sliceReset}, {"delete", sliceDelete},
    {"len", sliceLen},       {nullptr, nullptr},
};

}  // namespace

void SliceObject::registerMeta(lua_State* L) {
    if (luaL_newmetatable(L, kSliceMeta)) {
        const luaL_Reg meta[] = {
            {"__gc", sliceGc}, {"__len", sliceLen}, {"__tostring", sliceToString}, {nullptr, nullptr}};
        luaL_setfuncs(L, meta, 0);
        luaL_newlib(L, kMethods);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

SliceObject& SliceObject::push(lua_State* L) {
    registerMeta(L);
    void* mem = lua_newuserdata(L, sizeof(SliceObject));
    auto* s = new (mem) SliceObject();
    luaL_setmetatable(L, kSliceMeta);
    return *s;
}

}  // namespace pb

int luaopen_pb_slice(lua_State* L) {
    pb::SliceObject::registerMeta(L);
    luaL_newlib(L, pb::kMethods);
    lua_pushcfunction(L, pb::sliceNew);
    lua_setfield(L, -2, "new");
    lua_newtable(L);
    lua_pushcfunction(L, pb::sliceCall);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    return 1;
}
