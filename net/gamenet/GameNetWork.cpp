// GameNetWork: the connection, the gate and the sends.
#include "net/gamenet/GameNetWork.h"

#include <utility>

#include "launcher/log/CustomLog.h"
#include "net/transport/TcpSocketClient.h"
#include "net/transport/TcpThreadSocketClient.h"

namespace Game::Vek {

GameNetWork& GameNetWork::Instance() {
    static GameNetWork* instance = new GameNetWork();  // lives for the whole process
    return *instance;
}

void GameNetWork::ConnectGame(const std::string& ip, int port, std::function<void()> action, int ipVersion) {
    if (m_gameSocket) {
        auto old = std::move(m_gameSocket);
        m_gameSocket.reset();
        old->DoDisconnect("Socket connecting, disconnect to build a new socket");
    }
    m_gameAction = std::move(action);
    std::shared_ptr<TcpLuaSocket> client;
    if (useThread) {
        client = TcpThreadSocketClient::Create("game");
    } else {
        client = TcpSocketClient::Create("game");
    }
    client->set_onMessage(
        [this](uint32_t cmd, std::shared_ptr<ByteBuffer> b) { OnGameMessage(cmd, std::move(b)); });
    client->set_onConnected([this] { OnGameSocketConnented(); });
    client->set_onStateHandler([this](int code, const std::string& msg) { OnTcpStateHandler(code, msg); });
    m_gameSocket = client;
    client->SendConnect(ip, port, ipVersion);
}

void GameNetWork::Disconnect(const std::string& msg) {
    if (!m_gameSocket) return;
    auto old = std::move(m_gameSocket);
    m_gameSocket.reset();
    old->DoDisconnect(msg);
}

bool GameNetWork::CheckConnect() const {
    return m_gameSocket && m_gameSocket->bConnected();
}

bool GameNetWork::Sendable(uint32_t cmd, const std::shared_ptr<ByteBuffer>& buffer) {
    if (buffer && buffer->BufferType() != ByteBuffer::NoneByteBufferType) return true;
    CustomLog::LogerError("send of a released buffer, cmd: " + std::to_string(cmd));
    return false;
}

void GameNetWork::SendBuffer(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer) {
    SendMessage(cmd, std::move(buffer));
}

void GameNetWork::SendBuffer(uint32_t cmd) {
    SendMessage(cmd, std::make_shared<ByteBuffer>(cmd, 1024));
}

void GameNetWork::SendMessage(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer) {
    if (!Sendable(cmd, buffer)) return;
    if (!bLoginGameSus) {
        m_listGameCProtoCache.emplace_back(cmd, std::move(buffer));
        return;
    }
    if (auto socket = m_gameSocket) {
        socket->SendMessage(cmd, buffer);
    } else {
        CustomLog::LogerError("game socket is null : " + std::to_string(cmd));
    }
    buffer->Release();
}

void GameNetWork::SendSyncBuffer(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer) {
    if (!Sendable(cmd, buffer)) return;
    if (auto socket = m_gameSocket) {
        socket->SendMessage(cmd, buffer);
    } else {
        CustomLog::LogerError("login game socket is null : " + std::to_string(cmd));
    }
    buffer->Release();
}

void GameNetWork::SendSyncBuffer(uint32_t cmd) {
    SendSyncBuffer(cmd, std::make_shared<ByteBuffer>(cmd, 1024));
}

void GameNetWork::OnSendCacheMessageTimer(float, float tick) {
    if (!bLoginGameSus) return;
    cacheTick += tick;
    if (cacheTick < sendTickTime) return;
    cacheTick = 0;
    for (int i = 0; i < sendPackageCount && bLoginGameSus && !m_listGameCProtoCache.empty(); ++i) {
        CacheProtoData held = std::move(m_listGameCProtoCache.front());
        m_listGameCProtoCache.pop_front();
        SendSyncBuffer(held.cmd, std::move(held.buffer));
    }
}

void GameNetWork::ClearMessageQueue() {
    auto list = std::move(m_listMeassge);
    m_listMeassge.clear();
    for (SocketData& d : list) d.Release();
}

void GameNetWork::ClearCacheSendPackage() {
    auto list = std::move(m_listGameCProtoCache);
    m_listGameCProtoCache.clear();
    for (CacheProtoData& d : list) d.Clear(true);
}

void GameNetWork::ClearLuaMessage() {
    m_onLuaMessage = {};
    m_onLuaTableMessage = {};
    m_onLuaTcpStateHandler = {};
}

void GameNetWork::OnGameMessage(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer) {
    m_listMeassge.emplace_back(cmd, std::move(buffer));
}

void GameNetWork::OnTcpStateHandler(int code, const std::string& msg) {
    lua::FunctionHandle handler = m_onLuaTcpStateHandler;  // the script may replace it while it runs
    if (handler.IsAlive()) handler.Call(code, msg);
}

void GameNetWork::OnGameSocketConnented() {
    auto action = m_gameAction;
    if (action) action();
}

void GameNetWork::Reset() {
    ClearLuaMessage();
    m_gameAction = nullptr;
    if (auto old = std::move(m_gameSocket)) {
        m_gameSocket.reset();
        old->Close();
    }
    ClearMessageQueue();
    ClearCacheSendPackage();
    useThread = false;
    bLoginGameSus = false;
    sendTickTime = 0.1f;
    sendPackageCount = 5;
    cacheTick = 0;
    bUseLuaParser = true;
    parserTableWaitTime = 50;
}

}  // namespace Game::Vek
