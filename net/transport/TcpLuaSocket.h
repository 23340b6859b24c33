// The abstract game-server client: one TCP connection, framed packets both ways, and connection
// state events as numeric codes. Its own bodies do nothing and read as empty; TcpSocketClient
// (polled on the main thread) and TcpThreadSocketClient (with a reader thread) implement it. The
// wire settings are its static fields to the scripts (see WireSettings).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/bytes/ByteBuffer.h"
#include "net/bytes/WireSettings.h"

namespace Game::Vek {

// State codes reported to the owner (only Exception and Disconnect are ever reported).
struct Protocal {
    static constexpr uint16_t Connect = 101, Exception = 102, Disconnect = 103, ConnectTimeOut = 104;
};

class TcpLuaSocket {
public:
    enum class ConnectState { None = 0, Connnecting = 1, Connected = 2, ConnectFail = 3, OffLine = 4, Disconnect = 5 };
    enum class DisType { Exception = 0, Disconnect = 1, Failed = 2 };
    using OnMessage = std::function<void(uint32_t cmd, std::shared_ptr<ByteBuffer> buffer)>;
    using OnTCPState = std::function<void(int code, const std::string& msg)>;
    using OnConnected = std::function<void()>;

    virtual ~TcpLuaSocket() = default;

    virtual std::string strIp() const { return {}; }
    virtual int intPort() const { return 0; }
    virtual int intFailConnectCount() const { return 0; }
    virtual bool bConnected() const { return false; }
    virtual ConnectState connectState() const { return ConnectState::None; }
    virtual int intConnectState() const { return 0; }
    virtual void set_intConnectState(int) {}
    virtual void set_onMessage(OnMessage) {}
    virtual OnMessage onMessage() const { return {}; }
    virtual void set_onStateHandler(OnTCPState) {}
    virtual OnTCPState onStateHandler() const { return {}; }
    virtual void set_onConnected(OnConnected) {}
    virtual OnConnected onConnected() const { return {}; }
    virtual void SendConnect(const std::string& ip, int port, int ipVersion = 4) {}
    virtual void DoDisconnect(const std::string& msg) {}
    virtual void Close() {}
    virtual void Update(float curTime, float tick) {}
    virtual void SendMessage(uint32_t cmd, const std::shared_ptr<ByteBuffer>& buffer) {}

    std::string strSocketName;
    static void SetConverIPv6(bool on) { WireSettings::_converIPv6 = on; }
};

}  // namespace Game::Vek
