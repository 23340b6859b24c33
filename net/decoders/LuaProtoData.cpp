// The schema registry: reading field lists from script tables and the three dictionaries.
#include "net/decoders/LuaProtoData.h"

#include <limits>
#include <stdexcept>

#include <lua.hpp>

#include "lua/Stack.h"

namespace Game::Vek {

namespace {

// Restores the stack top when a malformed schema throws half-way through a traversal.
struct TopRestore {
    lua_State* L;
    int top;
    ~TopRestore() { lua_settop(L, top); }
};

std::string Where(const std::string& schema, lua_Integer entry) {
    return "entry " + std::to_string(entry) + " of schema '" + schema + "'";
}

// A type code: a number truncated toward zero, of which the low 8 bits count.
bool ReadCode(lua_State* L, int idx, uint8_t* out) {
    if (lua_type(L, idx) != LUA_TNUMBER) return false;
    if (lua_isinteger(L, idx)) {
        *out = static_cast<uint8_t>(lua_tointeger(L, idx));
    } else {
        *out = static_cast<uint8_t>(lua::detail::FloatToInteger<int64_t>(lua_tonumber(L, idx)));
    }
    return true;
}

ProtoProperty ReadField(lua_State* L, int entry, const std::string& schema, lua_Integer i) {
    ProtoProperty p;
    lua_rawgeti(L, entry, 1);
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, -1, &len);
        p.dataKey = std::string(s, len);
    }
    lua_pop(L, 1);
    lua_rawgeti(L, entry, 2);
    bool ok = ReadCode(L, -1, &p.dataType);
    lua_pop(L, 1);
    if (!ok)
        throw std::runtime_error("LuaProtoData: the type code of " + Where(schema, i) + " is not a number");
    if (p.dataType == ProtoByteDataType::tArray) {
        lua_rawgeti(L, entry, 3);
        if (lua_type(L, -1) == LUA_TSTRING) {
            size_t len;
            const char* s = lua_tolstring(L, -1, &len);
            p.extArrayType = extArrayEnum::Proto;
            p.strArrayDataType = std::string(s, len);
        } else {
            p.extArrayType = extArrayEnum::Value;
            ok = ReadCode(L, -1, &p.intArrayDataType);
        }
        lua_pop(L, 1);
        if (!ok)
            throw std::runtime_error("LuaProtoData: the element code of " + Where(schema, i) +
                                     " is not a number");
    }
    return p;
}

// The field list at idx (entries 1 to its raw length).
std::shared_ptr<ProtoInfo> BuildInfo(lua_State* L, int idx, const std::string& schema) {
    idx = lua_absindex(L, idx);
    auto info = std::make_shared<ProtoInfo>();
    auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    info->propertys.reserve(static_cast<size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, i);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            throw std::runtime_error("LuaProtoData: " + Where(schema, i) + " is not a table");
        }
        info->propertys.push_back(ReadField(L, lua_gettop(L), schema, i));
        lua_pop(L, 1);
    }
    return info;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::runtime_error Duplicate(const std::string& what) {
    return std::runtime_error("LuaProtoData: duplicate key: " + what + " is already registered");
}

}  // namespace

bool LuaProtoData::ParseCommandName(const std::string& name, char* kind, uint32_t* cmd) {
    if (name.empty() || (name[0] != 'S' && name[0] != 'C')) return false;
    std::string_view s(name);
    s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > std::numeric_limits<uint32_t>::max()) return false;
    }
    if (negative && v != 0) return false;
    *kind = name[0];
    *cmd = static_cast<uint32_t>(v);
    return true;
}

void LuaProtoData::EnsureNotDecoding() {
    // A log writer run by a decoder could reach the scripts; the schemas it decodes by must stay.
    if (decoding_ > 0)
        throw std::logic_error("LuaProtoData: schemas cannot change while a packet is decoded");
}

void LuaProtoData::SetProtoInfos(lua::TableHandle allProto) {
    EnsureNotDecoding();
    lua_State* L = allProto.L();
    if (!L) throw std::invalid_argument("LuaProtoData.SetProtoInfos: a table of schemas is expected");
    m_clientProto.clear();
    m_serverProto.clear();
    m_ParseProtoDic.clear();
    Changed();
    TopRestore restore{L, lua_gettop(L)};
    allProto.Push(L);
    int t = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
        if (lua_type(L, -2) != LUA_TSTRING)
            throw std::runtime_error("LuaProtoData.SetProtoInfos: a schema name is not a string");
        size_t len;
        const char* k = lua_tolstring(L, -2, &len);
        std::string name(k, len);
        if (!lua_istable(L, -1))
            throw std::runtime_error("LuaProtoData.SetProtoInfos: schema '" + name + "' is not a table");
        auto info = BuildInfo(L, -1, name);
        m_ParseProtoDic[name] = info;
        Changed();
        char kind;
        uint32_t cmd;
        if (ParseCommandName(name, &kind, &cmd)) {
            CmdDic& dic = kind == 'S' ? m_serverProto : m_clientProto;
            if (!dic.emplace(cmd, info).second)
                throw Duplicate(std::string(kind == 'S' ? "server" : "client") + " command id " +
                                std::to_string(cmd) + " ('" + name + "')");
        }
        lua_pop(L, 1);
    }
    allProto.Dispose();
}

void LuaProtoData::AddProtoInfo(const std::string& protoKey, const lua::TableHandle& protoTable) {
    EnsureNotDecoding();
    lua_State* L = protoTable.L();
    if (!L) throw std::invalid_argument("LuaProtoData.AddProtoInfo: a field list is expected");
    std::shared_ptr<ProtoInfo> info;
    {
        TopRestore restore{L, lua_gettop(L)};
        protoTable.Push(L);
        info = BuildInfo(L, -1, protoKey);
    }
    // Both keys are tested before either is added, so a refused schema leaves nothing behind.
    char kind;
    uint32_t cmd;
    bool byCmd = ParseCommandName(protoKey, &kind, &cmd);
    CmdDic* dic = byCmd ? (kind == 'S' ? &m_serverProto : &m_clientProto) : nullptr;
    if (dic && dic->count(cmd))
        throw Duplicate(std::string(kind == 'S' ? "server" : "client") + " command id " +
                        std::to_string(cmd));
    if (m_ParseProtoDic.count(protoKey)) throw Duplicate("schema '" + protoKey + "'");
    if (dic) dic->emplace(cmd, info);
    m_ParseProtoDic.emplace(protoKey, std::move(info));
    Changed();
}

void LuaProtoData::RemoveProtoInfo(const std::string& protoKey) {
    EnsureNotDecoding();
    m_ParseProtoDic.erase(protoKey);
    char kind;
    uint32_t cmd;
    if (ParseCommandName(protoKey, &kind, &cmd)) (kind == 'S' ? m_serverProto : m_clientProto).erase(cmd);
    Changed();
}

bool LuaProtoData::HasProtoInfo(const std::string& protoKey) {
    return m_ParseProtoDic.count(protoKey) != 0;
}

void LuaProtoData::RemoveAllProto() {
    EnsureNotDecoding();
    m_ParseProtoDic.clear();
    m_serverProto.clear();
    m_clientProto.clear();
    Changed();
}

void LuaProtoData::ReplaceNameDic(NameDic d) {
    EnsureNotDecoding();
    m_ParseProtoDic = std::move(d);
    Changed();
}

void LuaProtoData::ReplaceServerDic(CmdDic d) {
    EnsureNotDecoding();
    m_serverProto = std::move(d);
    Changed();
}

void LuaProtoData::ReplaceClientDic(CmdDic d) {
    EnsureNotDecoding();
    m_clientProto = std::move(d);
    Changed();
}

const ProtoInfo* LuaProtoData::FindServer(uint32_t cmd) {
    // Every received packet looks its schema up: a small direct-mapped cache in front of the hash
    // map, emptied by any change of the registry.
    struct Slot {
        uint64_t generation = 0;
        uint32_t cmd = 0;
        const ProtoInfo* info = nullptr;
    };
    static Slot slots[256];
    Slot& slot = slots[cmd & 255];
    if (slot.generation == generation_ && slot.cmd == cmd) return slot.info;
    auto it = m_serverProto.find(cmd);
    const ProtoInfo* info = it == m_serverProto.end() ? nullptr : it->second.get();
    slot = {generation_, cmd, info};
    return info;
}

const ProtoInfo* LuaProtoData::ResolveElement(const ProtoProperty& field) {
    if (field.resolvedGeneration != generation_) {
        const ProtoInfo* found = nullptr;
        if (field.strArrayDataType) {
            auto it = m_ParseProtoDic.find(*field.strArrayDataType);
            if (it != m_ParseProtoDic.end()) found = it->second.get();
        }
        field.resolvedElement = found;
        field.resolvedGeneration = generation_;
    }
    return field.resolvedElement;
}

}  // namespace Game::Vek
