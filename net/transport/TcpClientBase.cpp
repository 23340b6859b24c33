#include "net/transport/TcpClientBase.h"

#include "engine/log/Logger.h"
#include "launcher/log/CustomLog.h"
#include "launcher/log/ZlibCompress.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/transport/IPv6SupportMidleware.h"
#include "net/transport/NetDispatch.h"

namespace Game::Vek {

TcpClientBase::TcpClientBase(uint32_t id, const char* kind, std::string socketName) : socketId_(id) {
    strSocketName = std::move(socketName);
    if (strSocketName.empty()) {
        CustomLog::Loger(std::string("New ") + kind + ",id=" + std::to_string(id));
    } else {
        CustomLog::Loger(std::string("New ") + kind + " id=" + std::to_string(id) + ", socketName:" + strSocketName);
    }
}

TcpClientBase::~TcpClientBase() {
    cancelConnect_ = true;
    if (auto s = socket()) s->Shutdown();
    JoinConnectThread();
}

void TcpClientBase::JoinConnectThread() {
    if (connectThread_.joinable() && connectThread_.get_id() != std::this_thread::get_id()) connectThread_.join();
}

std::shared_ptr<TcpSocket> TcpClientBase::socket() const {
    std::lock_guard lock(sockMu_);
    return m_client;
}

void TcpClientBase::DropSocket() {
    std::shared_ptr<TcpSocket> old;
    {
        std::lock_guard lock(sockMu_);
        old.swap(m_client);
    }
    if (old) old->Shutdown();  // wakes a reader blocked in it; the descriptor closes with the last owner
}

bool TcpClientBase::bConnected() const {
    auto s = socket();
    return s && s->connected() && connectState() == ConnectState::Connected;
}

void TcpClientBase::OnLog(const std::string& line) {
    if (!CustomLog::bLogNormal) return;
    NetDispatch::RunOnMainThread([line] { CustomLog::Loger(line); });
}

void TcpClientBase::OnLogError(const std::string& line) {
    NetDispatch::RunOnMainThread([line] { CustomLog::LogerErrorAlways(line); });
}

void TcpClientBase::SendConnect(const std::string& ip, int port, int ipVersion) {
    m_strIp = ip;
    m_intPort = port;
    AddressFamily family = ipVersion == 4 ? AddressFamily::InterNetwork : AddressFamily::InterNetworkV6;
    std::string address = ip;
    if (ipVersion == 4 && WireSettings::_converIPv6) IPv6SupportMidleware::getIPType(ip, std::to_string(port), address, family);
    if (CustomLog::bLogNormal)
        OnLog(std::string("Socket AddressFamily :") + AddressFamilyName(family) + " host:" + ip + " strNewIp:" + address +
              " port:" + std::to_string(port));
    auto sock = std::make_shared<TcpSocket>(family);
    {
        std::lock_guard lock(sockMu_);
        m_client = sock;
    }
    SetState(ConnectState::Connnecting);
    JoinConnectThread();  // a client serves one connection; an earlier attempt has ended
    cancelConnect_ = false;
    unsigned gen = generation_;
    try {
        connectThread_ = std::thread(&TcpClientBase::ConnectOnThread, this, sock, address, port, gen);
    } catch (const std::exception& e) {
        DropSocket();
        SetState(ConnectState::ConnectFail);
        ++m_intFailConnectCount;
        HandleFailure(DisType::Failed, e.what());
        return;
    }
    OnConnectStarted();
}

void TcpClientBase::ConnectOnThread(std::shared_ptr<TcpSocket> sock, std::string host, int port, unsigned gen) {
    std::string error;
    bool ok = sock->Connect(host, port, cancelConnect_, &error);
    // The client (this) outlives this thread: its destructor joins it. Main-thread work holds a
    // weak reference, since the client may be gone by the time it runs.
    std::weak_ptr<TcpClientBase> weak = weak_from_this();
    std::unique_lock lock(sockMu_);  // orders this completion against Close and DoDisconnect
    if (generation_ != gen || cancelConnect_) return;  // closed meanwhile: change nothing
    if (!ok) {
        SetState(ConnectState::ConnectFail);
        ++m_intFailConnectCount;
        lock.unlock();
        std::string line = strSocketName + ":OnConnect error: " + error;
        NetDispatch::RunOnMainThread([weak, line, error, gen] {
            auto self = weak.lock();
            if (!self || self->generation_ != gen) return;
            CustomLog::LogerError(line);
            self->HandleFailure(DisType::Exception, error);
        });
        return;
    }
    if (!sock->connected()) {
        SetState(ConnectState::ConnectFail);
        ++m_intFailConnectCount;
        lock.unlock();
        NetDispatch::RunOnMainThread([weak, gen] {
            auto self = weak.lock();
            if (self && self->generation_ == gen) self->HandleFailure(DisType::Failed, "TcpClient is not Connected");
        });
        return;
    }
    m_intFailConnectCount = 0;
    sock->SetNoDelay();
    SetState(ConnectState::Connected);
    lock.unlock();
    std::string line = "@net Connected ip=" + m_strIp + ",prot=" + std::to_string(m_intPort);
    NetDispatch::RunOnMainThread([weak, line, gen] {
        auto self = weak.lock();
        if (!self || self->generation_ != gen) return;
        if (self->m_onConnected) self->m_onConnected();
        if (CustomLog::bLogNormal) CustomLog::Loger(line);
    });
}

void TcpClientBase::SendMessage(uint32_t cmd, const std::shared_ptr<ByteBuffer>& buffer) {
    auto sock = socket();
    if (!sock) return;
    uint32_t payload = buffer ? buffer->intWriteIndex() : 0;
    int lenWidth = WireSettings::intSendBytesLen == 2 ? 2 : 4;
    int cmdWidth = WireSettings::intCmdBytesLen == 2 ? 2 : 4;
    uint64_t total = static_cast<uint64_t>(payload) + static_cast<uint64_t>(WireSettings::intSendHeadLen.load());
    uint64_t maxTotal = lenWidth == 2 ? 0xFFFFull : 0xFFFFFFFFull;
    if (total > maxTotal) {
        // A wrapped length would make the server misread every later frame.
        OnLogError("socketId:" + std::to_string(socketId_) + " socketName:" + strSocketName +
                   " cmd:" + std::to_string(cmd) + " payload too long for the frame length: " +
                   std::to_string(payload) + " bytes");
        return;
    }
    if (buffer && buffer->BufferType() == ByteBuffer::NoneByteBufferType && payload > 0) {
        OnLogError("cmd:" + std::to_string(cmd) + " send of a released buffer");
        return;
    }
    ByteBuffer frame(0, static_cast<int>(payload) + 8);
    uint8_t head[8];
    ByteArrayHelper::PutBE(head, total, lenWidth);
    ByteArrayHelper::PutBE(head + lenWidth, cmd, cmdWidth);
    frame.WriteRaw(head, static_cast<size_t>(lenWidth + cmdWidth));
    if (payload > 0) frame.WriteRaw(buffer->GetStreamBytes()->data(), payload);
    std::string error;
    if (!sock->SendAll(frame.GetStreamBytes()->data(), frame.intWriteIndex(), &error)) {
        CustomLog::LogerError("socketId:" + std::to_string(socketId_) + " socketName:" + strSocketName +
                              " cmd:" + std::to_string(cmd) + " WriteMessage error:" + error);
        // A send while connecting ends the attempt too: its completion must not report a second
        // failure or change the state afterwards.
        Invalidate();
        SetState(ConnectState::OffLine);
        HandleFailure(DisType::Exception, error);
    }
    frame.Release();
}

void TcpClientBase::HandleFailure(DisType r, const std::string& msg) {
    DropSocket();
    OnSocketClosed();
    if (m_onMessage && m_onStateHandler) {
        m_onStateHandler(r == DisType::Disconnect ? Protocal::Disconnect : Protocal::Exception, msg);
    }
    if (!CustomLog::bLogNormal) return;
    std::string stack = vessa::Logger::DescribeException("");
    switch (r) {
        case DisType::Exception:
            OnLog("socket Id:" + std::to_string(socketId_) + " Distype: " + std::to_string(static_cast<int>(r)) + ", " +
                  strSocketName + ": Connection was closed by the server: " + msg + " ");
            break;
        case DisType::Failed:
            OnLog("@net Connection Failed, socket  Id:" + std::to_string(socketId_) + ",  msg:" + msg +
                  ", Stack Track:\n" + stack);
            break;
        case DisType::Disconnect:
            OnLog("@net Connection was closed, socket Id=" + std::to_string(socketId_) + ", Stack Track:\n" + stack);
            break;
    }
}

void TcpClientBase::Deliver(std::shared_ptr<ByteBuffer> packet) {
    if (m_onMessage) {
        uint32_t cmd = packet->intCmd();
        m_onMessage(cmd, std::move(packet));
    } else {
        packet->Release();
    }
}

void TcpClientBase::DisconnectAfterReceiveFailure() {
    if (receiveFailed_ || intConnectState() == static_cast<int>(ConnectState::Disconnect)) return;
    receiveFailed_ = true;
    std::weak_ptr<TcpClientBase> weak = weak_from_this();
    unsigned gen = generation_;
    bool posted = NetDispatch::RunOnMainThread([weak, gen] {
        auto self = weak.lock();
        if (self && self->generation_ == gen &&
            self->intConnectState() != static_cast<int>(ConnectState::Disconnect))
            self->DoDisconnect(kReceiveFailure);
    });
    if (!posted) DoDisconnect(kReceiveFailure);  // no frame loop: nothing is handed over later
}

void TcpClientBase::Invalidate() {
    std::lock_guard lock(sockMu_);
    ++generation_;
    cancelConnect_ = true;
}

void TcpClientBase::Close() {
    Invalidate();
    DropSocket();
    OnSocketClosed();
}

vessa::ByteArray TcpClientBase::DeComPress(const vessa::ByteArray& bytes) {
    if (!bytes) return nullptr;
    auto r = Zlib::ZlibCompress::DecompressBytes(*bytes);
    return r ? std::make_shared<vessa::Bytes>(std::move(*r)) : nullptr;
}

vessa::ByteArray TcpClientBase::DeComPress(const vessa::ByteArray& bytes, int start, int count) {
    if (!bytes) return nullptr;
    auto r = Zlib::ZlibCompress::DecompressBytes(*bytes, start, count);
    return r ? std::make_shared<vessa::Bytes>(std::move(*r)) : nullptr;
}

}  // namespace Game::Vek
