#include "net/transport/TcpSocketClient.h"

#include <atomic>

namespace Game::Vek {

namespace {
std::atomic<uint32_t> gNextId{1};
}  // namespace

TcpSocketClient::TcpSocketClient(uint32_t id, std::string socketName)
    : TcpClientBase(id, "Socket", std::move(socketName)) {}

std::shared_ptr<TcpSocketClient> TcpSocketClient::Create(std::string socketName) {
    return std::shared_ptr<TcpSocketClient>(new TcpSocketClient(gNextId++, std::move(socketName)));
}

void TcpSocketClient::DoDisconnect(const std::string& msg) {
    if (disconnected_) return;
    disconnected_ = true;
    Invalidate();
    SetState(ConnectState::Disconnect);
    HandleFailure(DisType::Disconnect, msg);
    m_onMessage = nullptr;
    m_onConnected = nullptr;
    reassembler_.Reset();
}

void TcpSocketClient::Update(float, float) {
    auto sock = socket();
    if (!sock || connectState() != ConnectState::Connected || receiveFailed_) return;
    SocketSource src(*sock, intAvailableBytes_);
    int delivered = 0;
    int limit = WireSettings::maxReceivePerFrame;
    for (;;) {
        std::shared_ptr<ByteBuffer> packet;
        std::string error;
        auto r = reassembler_.Next(src, &packet, &error);
        if (r == FrameReassembler::Result::NeedMore) return;
        if (r == FrameReassembler::Result::Error) {
            // The packets before the fault are delivered; the disconnect follows their hand-over.
            OnLogError(strSocketName + " receive error: " + error);
            DisconnectAfterReceiveFailure();
            return;
        }
        Deliver(std::move(packet));
        if (limit > 0 && ++delivered >= limit) return;
        if (socket() != sock) return;  // the handler closed or disconnected us
    }
}

}  // namespace Game::Vek
