#include "net/decoders/ProtoKeyCache.h"

#include <memory>

#include <lua.hpp>

#include "lua/State.h"
#include "lua/StateToken.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/ProtoWireReader.h"

namespace Game::Vek {

namespace {

struct Cache {
    std::weak_ptr<lua::StateToken> vm;
    const lua::StateToken* raw = nullptr;  // identity while vm has not expired
    int ref = LUA_NOREF;
    uint64_t generation = 0;
};

Cache& C() {
    static Cache* cache = new Cache();  // no destructor at exit: VMs may outlive static teardown
    return *cache;
}

void AddKeys(lua_State* L, int array, const ProtoInfo& info, uint64_t stamp, lua_Integer* n) {
    if (info.keyStamp == stamp) return;  // shared by two dictionaries: numbered once in this build
    info.keyStamp = stamp;
    for (const ProtoProperty& p : info.propertys) {
        if (p.dataKey) {
            lua_pushlstring(L, p.dataKey->data(), p.dataKey->size());
        } else {
            lua_pushboolean(L, 0);  // never pushed as a key: such a value cannot be stored
        }
        p.keyIndex = ++*n;
        lua_rawseti(L, array, p.keyIndex);
    }
    // The fixed-width runs, from the last field back.
    uint32_t bytes = 0, fields = 0;
    for (auto it = info.propertys.rbegin(); it != info.propertys.rend(); ++it) {
        int w = it->extArrayType == extArrayEnum::None && it->dataKey ? proto_wire::FixedWidth(it->dataType) : 0;
        if (w == 0) {
            bytes = fields = 0;
        } else {
            bytes += static_cast<uint32_t>(w);
            ++fields;
        }
        it->runBytes = bytes;
        it->runFields = fields;
    }
}

// A new key array on top, every field numbered for it. Each build has its own stamp, so a build
// cut short by an allocation failure leaves nothing a later build would trust.
void Build(lua_State* L) {
    static uint64_t builds = 0;
    uint64_t stamp = ++builds;
    lua_createtable(L, 0, 0);
    int array = lua_gettop(L);
    lua_Integer n = 0;
    for (const auto& [name, info] : LuaProtoData::m_ParseProtoDic) AddKeys(L, array, *info, stamp, &n);
    for (const auto& [cmd, info] : LuaProtoData::m_serverProto) AddKeys(L, array, *info, stamp, &n);
    for (const auto& [cmd, info] : LuaProtoData::m_clientProto) AddKeys(L, array, *info, stamp, &n);
}

}  // namespace

int ProtoKeyCache::Push(lua_State* L) {
    const std::shared_ptr<lua::StateToken>& token = lua::State::From(L)->token();
    Cache& c = C();
    bool sameVm = c.raw == token.get() && !c.vm.expired();
    if (sameVm && c.generation == LuaProtoData::generation()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.ref);
        return lua_gettop(L);
    }
    Build(L);
    lua_pushvalue(L, -1);
    if (sameVm) {
        lua_rawseti(L, LUA_REGISTRYINDEX, c.ref);  // the same slot: the VM's references stay as they were
    } else {
        int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        if (auto old = c.vm.lock(); old && old->alive()) old->Unref(c.ref);
        c.vm = token;
        c.raw = token.get();
        c.ref = ref;
    }
    c.generation = LuaProtoData::generation();
    return lua_gettop(L);
}

}  // namespace Game::Vek
