// GameNetWork: the per-step work and the two hand-overs to the scripts. The tables are built inside
// a protected call in the handler's own VM, so an allocation failure there is a logged failure of
// the step, never an error escaping into the frame loop; the packets of the step are released
// whatever happens.
#include <chrono>

#include "launcher/log/CustomLog.h"
#include "lua/Callable.h"
#include "lua/Stack.h"
#include "net/decoders/LuaProtoData.h"
#include "net/gamenet/GameNetWork.h"

namespace Game::Vek {

namespace {

// Releases a packet on every way out, also when a Lua error unwinds the table building.
struct ReleaseOnExit {
    SocketData d;
    ~ReleaseOnExit() { d.Release(); }
};

struct RawBuild {
    std::deque<SocketData>* list;
    size_t n;
};

int BuildRawList(lua_State* L) {
    auto* b = static_cast<RawBuild*>(lua_touserdata(L, 1));
    return lua::Protect(L, [&] {
        size_t n = b->n < b->list->size() ? b->n : b->list->size();
        lua_createtable(L, static_cast<int>(n), 0);
        int list = lua_gettop(L);
        for (size_t i = 0; i < n; ++i) {
            const SocketData& d = (*b->list)[i];
            lua_createtable(L, 0, 3);
            lua_pushinteger(L, static_cast<lua_Integer>(d.cmd));
            lua_setfield(L, -2, "cmd");
            lua::Stack<std::shared_ptr<ByteBuffer>>::Push(L, d.buffer);
            lua_setfield(L, -2, "buffer");
            lua_pushinteger(L, d.buffer ? d.buffer->intReadDataSize() : 0);
            lua_setfield(L, -2, "dataSize");
            lua_rawseti(L, list, static_cast<lua_Integer>(i + 1));
        }
        return 1;
    });
}

struct DecodedBuild {
    std::deque<SocketData>* list;
    size_t n;
    int budgetMs;
    std::chrono::steady_clock::time_point start;
};

int BuildDecodedList(lua_State* L) {
    auto* b = static_cast<DecodedBuild*>(lua_touserdata(L, 1));
    return lua::Protect(L, [&] {
        lua_createtable(L, static_cast<int>(b->n < b->list->size() ? b->n : b->list->size()), 0);
        int list = lua_gettop(L);
        for (size_t k = 1; k <= b->n && !b->list->empty(); ++k) {
            ReleaseOnExit packet{std::move(b->list->front())};
            b->list->pop_front();
            lua_createtable(L, 0, 3);
            lua_pushinteger(L, static_cast<lua_Integer>(packet.d.cmd));
            lua_setfield(L, -2, "cmd");
            if (packet.d.buffer) {
                LuaProtoData::PushParserProtoUnprotected(L, packet.d.cmd, *packet.d.buffer);
                lua_setfield(L, -2, "protoTable");  // nil (no schema) sets nothing
            }
            lua_pushinteger(L, packet.d.buffer ? packet.d.buffer->intReadDataSize() : 0);
            lua_setfield(L, -2, "dataSize");
            lua_rawseti(L, list, static_cast<lua_Integer>(k));
            if (std::chrono::steady_clock::now() - b->start >= std::chrono::milliseconds(b->budgetMs)) break;
        }
        return 1;
    });
}

// Runs `build` protected on f.L with `data`, leaving its one result on top; false (logged) when it
// failed, with the stack back at the handler.
bool BuildArgument(lua_State* L, lua_CFunction build, void* data, const char* what) {
    lua_pushcfunction(L, build);
    lua_pushlightuserdata(L, data);
    if (lua_pcall(L, 1, 1, 0) == LUA_OK) return true;
    const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error";
    CustomLog::LogerError(std::string(what) + msg);
    lua_pop(L, 1);
    return false;
}

void CallHandler(const lua::FunctionHandle& handler, lua::FunctionHandle::Frame& f, const char* what) {
    try {
        handler.Finish(f, 1, 0);
    } catch (const lua::Exception& e) {
        CustomLog::LogerError(std::string(what) + e.what());
    }
}

}  // namespace

void GameNetWork::Update(float curTime, float tick) {
    // A handler that calls Update again would hand the same packets over twice.
    if (updating_) return;
    updating_ = true;
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{updating_};

    if (auto socket = m_gameSocket; socket && socket->connectState() == TcpLuaSocket::ConnectState::Connected)
        socket->Update(curTime, tick);
    size_t n = m_listMeassge.size();
    if (n > 0) {
        if (bUseLuaParser) {
            HandOverRaw(n);
        } else {
            HandOverDecoded(n);
        }
    }
    if (!m_listGameCProtoCache.empty()) OnSendCacheMessageTimer(curTime, tick);
}

void GameNetWork::HandOverRaw(size_t n) {
    lua::FunctionHandle handler = m_onLuaMessage;  // the script may replace it while it runs
    lua::FunctionHandle::Frame f;
    if (handler.IsAlive() && handler.Begin(f)) {
        lua::detail::TopGuard guard{f.L, f.base};
        RawBuild build{&m_listMeassge, n};
        if (lua_checkstack(f.L, 4) && BuildArgument(f.L, &BuildRawList, &build, "m_onLuaMessage error:"))
            CallHandler(handler, f, "m_onLuaMessage error:");
    }
    for (size_t i = 0; i < n && !m_listMeassge.empty(); ++i) {
        SocketData d = std::move(m_listMeassge.front());
        m_listMeassge.pop_front();
        d.Release();
    }
}

void GameNetWork::HandOverDecoded(size_t n) {
    auto start = std::chrono::steady_clock::now();
    lua::FunctionHandle handler = m_onLuaTableMessage;
    lua::FunctionHandle::Frame f;
    if (handler.IsAlive() && handler.Begin(f)) {
        lua::detail::TopGuard guard{f.L, f.base};
        DecodedBuild build{&m_listMeassge, n, parserTableWaitTime, start};
        if (lua_checkstack(f.L, 4) &&
            BuildArgument(f.L, &BuildDecodedList, &build, "m_onLuaTableMessage error:"))
            CallHandler(handler, f, "m_onLuaTableMessage error:");
        return;
    }
    // No live handler: nothing is decoded, the packets still go within the budget.
    for (size_t k = 1; k <= n && !m_listMeassge.empty(); ++k) {
        SocketData d = std::move(m_listMeassge.front());
        m_listMeassge.pop_front();
        d.Release();
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(parserTableWaitTime)) break;
    }
}

}  // namespace Game::Vek
