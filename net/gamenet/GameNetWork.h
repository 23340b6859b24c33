// The single owner of the game connection. Scripts connect and disconnect through it, send packets
// (gated sends wait in order until the scripts open the login gate, then leave in batches of at most
// sendPackageCount per sendTickTime of fixed-step time; immediate sends go at once), and receive
// everything that arrived once per fixed step: raw, as one list of {cmd, buffer, dataSize} entries,
// or decoded by the message schemas, as {cmd, protoTable, dataSize} entries within a time budget of
// parserTableWaitTime milliseconds (at least one packet per step). The script host calls Update every
// fixed step. The tables are built in the VM of the handler they are handed to, inside a protected
// call; a handler of a VM that has gone (restarted or disposed) reads as unset. A buffer passed to a
// send belongs to the manager from then on and is released once sent; a send of a released buffer
// is a logged no-op. Main thread only; one instance, created on first use and never destroyed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "lua/FunctionHandle.h"
#include "net/bytes/ByteBuffer.h"
#include "net/gamenet/CacheProtoData.h"
#include "net/gamenet/SocketData.h"
#include "net/transport/TcpLuaSocket.h"

namespace Game::Vek {

class GameNetWork {
public:
    static GameNetWork& Instance();

    bool useThread = false;
    bool bLoginGameSus = false;
    float sendTickTime = 0.1f;
    int sendPackageCount = 5;
    float cacheTick = 0;
    bool bUseLuaParser = true;
    int parserTableWaitTime = 50;
    std::function<void()> m_gameAction;
    std::shared_ptr<TcpLuaSocket> m_gameSocket;
    lua::FunctionHandle m_onLuaMessage;
    lua::FunctionHandle m_onLuaTableMessage;
    lua::FunctionHandle m_onLuaTcpStateHandler;
    std::deque<SocketData> m_listMeassge;
    std::deque<CacheProtoData> m_listGameCProtoCache;

    const std::shared_ptr<TcpLuaSocket>& gameSocket() const { return m_gameSocket; }
    void set_onLuaMessage(lua::FunctionHandle f) { m_onLuaMessage = std::move(f); }
    void set_onLuaTableMessage(lua::FunctionHandle f) { m_onLuaTableMessage = std::move(f); }
    void set_onLuaTcpStateHandler(lua::FunctionHandle f) { m_onLuaTcpStateHandler = std::move(f); }

    void ConnectGame(const std::string& ip, int port, std::function<void()> action, int ipVersion = 4);
    void Disconnect(const std::string& msg);
    bool CheckConnect() const;
    void SendBuffer(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer);
    void SendBuffer(uint32_t cmd);
    void SendSyncBuffer(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer);
    void SendSyncBuffer(uint32_t cmd);
    void ClearMessageQueue();
    void ClearCacheSendPackage();
    void ClearLuaMessage();
    void Update(float curTime, float tick);

    // ---- internal ----
    void SendMessage(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer);
    void OnSendCacheMessageTimer(float curTime, float tick);
    void OnGameMessage(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer);
    void OnTcpStateHandler(int code, const std::string& msg);
    void OnGameSocketConnented();

    // Drops the connection without events, releases every packet and held send, forgets the
    // handlers and restores the defaults (application quit, tests).
    void Reset();

private:
    GameNetWork() = default;
    // False (and a logged line) for a missing or released buffer.
    static bool Sendable(uint32_t cmd, const std::shared_ptr<ByteBuffer>& buffer);
    void HandOverRaw(size_t n);
    void HandOverDecoded(size_t n);
    bool updating_ = false;
};

}  // namespace Game::Vek
