// What the polled and the threaded game-server clients share: connect (asynchronous, on a connect
// thread that the client joins), framed sends, failure handling with its state events and log
// lines, and the handlers. Main-thread work queued from other threads holds only a weak reference,
// so a client that is gone by then is skipped; a connect completion that arrives after Close or
// DoDisconnect changes nothing.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "net/transport/FrameReassembler.h"
#include "net/transport/TcpLuaSocket.h"
#include "net/transport/TcpSocket.h"

namespace Game::Vek {

class TcpClientBase : public TcpLuaSocket, public std::enable_shared_from_this<TcpClientBase> {
public:
    // The text of event 103 when receiving fails.
    static constexpr const char* kReceiveFailure = "===Socket Receive Data Execption====";

    ~TcpClientBase() override;

    uint32_t socketId() const { return socketId_; }
    int intAvailableBytes() const { return intAvailableBytes_; }

    std::string strIp() const override { return m_strIp; }
    int intPort() const override { return m_intPort; }
    int intFailConnectCount() const override { return m_intFailConnectCount; }
    bool bConnected() const override;
    ConnectState connectState() const override { return static_cast<ConnectState>(m_connectState.load()); }
    int intConnectState() const override { return m_connectState; }
    void set_intConnectState(int v) override { m_connectState = v; }
    void set_onMessage(OnMessage h) override { m_onMessage = std::move(h); }
    OnMessage onMessage() const override { return m_onMessage; }
    void set_onStateHandler(OnTCPState h) override { m_onStateHandler = std::move(h); }
    OnTCPState onStateHandler() const override { return m_onStateHandler; }
    void set_onConnected(OnConnected h) override { m_onConnected = std::move(h); }
    OnConnected onConnected() const override { return m_onConnected; }

    void SendConnect(const std::string& ip, int port, int ipVersion = 4) override;
    void SendMessage(uint32_t cmd, const std::shared_ptr<ByteBuffer>& buffer) override;
    void Close() override;

    // Forward to ZlibCompress (kept for scripts; nothing calls them).
    static vessa::ByteArray DeComPress(const vessa::ByteArray& bytes);
    static vessa::ByteArray DeComPress(const vessa::ByteArray& bytes, int start, int count);

protected:
    TcpClientBase(uint32_t id, const char* kind, std::string socketName);

    // The reassembler's view of the socket: what it reports available (also kept in
    // intAvailableBytes for scripts) and exact reads.
    struct SocketSource : FrameReassembler::Source {
        TcpSocket& s;
        std::atomic<int>& avail;
        SocketSource(TcpSocket& sock, std::atomic<int>& a) : s(sock), avail(a) {}
        int Available() override {
            int n = s.Available();
            avail = n;
            return n;
        }
        bool Receive(uint8_t* out, size_t n, std::string* error) override {
            return s.ReceiveExact(out, n, error);
        }
    };

    // Hooks for the threaded client.
    virtual void OnConnectStarted() {}
    virtual void OnSocketClosed() {}

    // Failure handling for reason r: close, state event to the owner, log line. Main thread.
    void HandleFailure(DisType r, const std::string& msg);
    void SetState(ConnectState s) { m_connectState = static_cast<int>(s); }
    std::shared_ptr<TcpSocket> socket() const;
    void DropSocket();
    // Main-thread log lines, as the clients write them.
    void OnLog(const std::string& line);
    void OnLogError(const std::string& line);
    // Delivers one packet to the message handler, or releases it without one.
    void Deliver(std::shared_ptr<ByteBuffer> packet);
    // The receive failed (a bad frame, a socket error) after the packets before it were delivered:
    // disconnects with event 103 once the main thread's current work is done, so an owner that
    // hands packets over after Update (the connection manager) hands them over before the event.
    // Nothing happens when the client was closed or disconnected meanwhile. Main thread.
    void DisconnectAfterReceiveFailure();
    void JoinConnectThread();
    // Makes pending connect completions stale (Close, DoDisconnect).
    void Invalidate();

    uint32_t socketId_;
    std::atomic<int> intAvailableBytes_{0};
    std::atomic<int> m_connectState{0};
    std::atomic<int> m_intFailConnectCount{0};
    OnMessage m_onMessage;
    OnTCPState m_onStateHandler;
    OnConnected m_onConnected;
    std::string m_strIp;
    int m_intPort = 0;
    FrameReassembler reassembler_;
    std::atomic<bool> cancelConnect_{false};
    std::atomic<unsigned> generation_{0};  // bumped by Close/DoDisconnect: stale completions are ignored
    bool receiveFailed_ = false;            // main thread: the failure disconnect is on its way
    bool disconnected_ = false;             // main thread: DoDisconnect ran (a second call, also one
                                            // from the state handler it calls, does nothing)

private:
    void ConnectOnThread(std::shared_ptr<TcpSocket> sock, std::string host, int port, unsigned gen);

    mutable std::mutex sockMu_;
    std::shared_ptr<TcpSocket> m_client;
    std::thread connectThread_;
};

}  // namespace Game::Vek
