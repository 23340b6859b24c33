#include "devtools/LuaTableView.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/log/Debug.h"

namespace {

// Restores the stack top however the mirror is left (a failed allocation included).
struct TopRestore {
    lua_State* L;
    int top;
    ~TopRestore() { lua_settop(L, top); }
};

}  // namespace

bool LuaTableView::IsLuaRefAlive(const lua::Value& o) {
    switch (o.type()) {
        case lua::Value::Type::Nil:
            return false;
        case lua::Value::Type::Table:
        case lua::Value::Type::Function:
        case lua::Value::Type::Other:
            return o.handle().IsAlive();
        default:
            return true;
    }
}

void LuaTableView::DisposeVo() {
    vo = lua::TableHandle();
    data.reset();
}

void LuaTableView::UpdateVo(const lua::TableHandle& table) {
    if (!table.IsAlive()) throw std::invalid_argument(kNoVoMessage);
    lua_State* L = table.L();
    TopRestore restore{L, lua_gettop(L)};
    if (!lua_checkstack(L, LUA_MINSTACK)) throw std::runtime_error("LuaTableView.UpdateVo: stack overflow");
    vo = table;
    data = std::make_shared<KeyValueData>();
    data->luaTable = table;
    table.Push(L);
    Seen seen;  // the root is not in it: a self-entry of the root becomes one child level
    Build(L, lua_gettop(L), *data, MirrorKey::RawText(L, -1), seen, 0);
}

void LuaTableView::Build(lua_State* L, int tableIdx, KeyValueData& node, const std::string& name, Seen& seen,
                         int depth) {
    node.name = name;
    lua_pushnil(L);
    while (lua_next(L, tableIdx)) {
        MirrorKey key = MirrorKey::FromStack(L, -2);
        if (lua_isnil(L, -1) || key.text() == "_class_type") {
            lua_pop(L, 1);
            continue;
        }
        node.keys.push_back(key);
        const void* identity = lua_istable(L, -1) ? lua_topointer(L, -1) : nullptr;
        // Room for this level's key, value and traversal key (and some to spare).
        bool descend = identity && !seen.count(identity) && depth + 1 < kMaxDepth && lua_checkstack(L, 8);
        if (descend) {
            auto child = std::make_shared<KeyValueData>();
            child->luaTable = lua::TableHandle(L, -1);
            seen.insert(identity);
            node.keyValue.insert_or_assign(key, child);
            Build(L, lua_gettop(L), *child, key.text(), seen, depth + 1);
        } else {
            node.keyValue.insert_or_assign(key, lua::Value::FromStack(L, -1));
        }
        lua_pop(L, 1);
    }
    node.SortKeys();
}

void LuaTableView::SetKeyValue(const lua::TableHandle& table, const std::shared_ptr<KeyValueData>& node) {
    if (!node) return;
    WriteBack(table, *node, 0);
}

void LuaTableView::WriteBack(const lua::TableHandle& table, const KeyValueData& node, int depth) {
    if (!table.IsAlive()) {
        vessa::Debug::LogError("table is not alive");
        return;
    }
    // A tree a script rewired into a cycle stops here rather than recursing without end.
    if (depth >= kMaxDepth) return;
    lua_State* L = table.L();
    TopRestore restore{L, lua_gettop(L)};
    if (!lua_checkstack(L, 4)) return;
    for (const MirrorKey& key : node.keys) {
        const KeyValueData::Entry* entry = node.Find(key);
        if (!entry) continue;
        if (auto* child = std::get_if<std::shared_ptr<KeyValueData>>(entry)) {
            if (*child) WriteBack((*child)->luaTable, **child, depth + 1);
            continue;
        }
        lua_settop(L, restore.top);
        table.Push(L);
        key.value().Push(L);
        if (lua_isnil(L, -1)) continue;  // a key whose referenced value is gone cannot be set
        std::get<lua::Value>(*entry).Push(L);
        lua_rawset(L, -3);
    }
}
