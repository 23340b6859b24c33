#include "net/transport/TcpThreadSocketClient.h"

#include "launcher/log/CustomLog.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/transport/NetDispatch.h"

namespace Game::Vek {

namespace {
std::atomic<uint32_t> gNextId{1};
}  // namespace

TcpThreadSocketClient::TcpThreadSocketClient(uint32_t id, std::string socketName)
    : TcpClientBase(id, "Thread Socket", std::move(socketName)) {
    // The reader takes and returns pool arrays from its own thread.
    ByteMemoryCache::set_useLock(true);
}

std::shared_ptr<TcpThreadSocketClient> TcpThreadSocketClient::Create(std::string socketName) {
    return std::shared_ptr<TcpThreadSocketClient>(new TcpThreadSocketClient(gNextId++, std::move(socketName)));
}

TcpThreadSocketClient::~TcpThreadSocketClient() {
    bValid_ = false;
    Invalidate();
    DropSocket();
    if (m_killThread.joinable()) m_killThread.join();  // it joins the reader itself
    StopReader();
    ReleaseQueued();
}

void TcpThreadSocketClient::StopReader() {
    {
        std::lock_guard lock(sleepMu_);
        bValid_ = false;
    }
    sleepCv_.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void TcpThreadSocketClient::OnConnectStarted() {
    bValid_ = true;
    if (m_thread.joinable()) return;
    m_thread = std::thread(&TcpThreadSocketClient::ReaderLoop, this);
}

void TcpThreadSocketClient::ReaderLoop() {
    while (bValid_) {
        std::string error;
        if (!Pass(&error)) {
            if (bValid_) {
                OnLogError(strSocketName + " receive error: " + error);
                std::weak_ptr<TcpClientBase> weak = weak_from_this();
                unsigned gen = generation_;
                NetDispatch::RunOnMainThread([weak, gen] {
                    auto self = std::static_pointer_cast<TcpThreadSocketClient>(weak.lock());
                    if (self && self->generation_ == gen) self->OnReaderFailed();
                });
            }
            return;
        }
        std::unique_lock lock(sleepMu_);
        int ms = WireSettings::intThreadSleepTime;
        sleepCv_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return !bValid_.load(); });
    }
}

bool TcpThreadSocketClient::Pass(std::string* error) {
    auto sock = socket();
    if (!sock || connectState() != ConnectState::Connected) return true;  // still connecting: try later
    bFinish_ = false;
    packageReceive = 0;
    SocketSource src(*sock, intAvailableBytes_);
    int limit = WireSettings::maxReceivePerFrame;
    bool failed = false;
    while (bValid_) {
        std::shared_ptr<ByteBuffer> packet;
        auto r = reassembler_.Next(src, &packet, error);
        if (r == FrameReassembler::Result::NeedMore) break;
        if (r == FrameReassembler::Result::Error) {
            failed = true;
            break;
        }
        m_tmpQueue.push_back(std::move(packet));
        if (limit > 0 && ++packageReceive >= limit) break;
    }
    bFinish_ = true;
    if (m_tmpQueue.empty() && !failed) return true;
    std::lock_guard lock(lockObj);
    packageReceive = 0;
    int minPer = WireSettings::minReceivePerFrame;
    while (!m_tmpQueue.empty()) {
        m_reciveQueue.push_back(std::move(m_tmpQueue.front()));
        m_tmpQueue.pop_front();
        ++packageReceive;
        // The main thread is waiting; after a failure everything moves, as no pass follows.
        if (!failed && hintFast_ && minPer > 0 && packageReceive >= minPer) break;
    }
    queued_ = m_reciveQueue.size();
    if (failed) readerFailed_ = true;
    return !failed;
}

void TcpThreadSocketClient::OnReaderFailed() {
    if (intConnectState() == static_cast<int>(ConnectState::Disconnect)) return;
    // Packets still queued go to the handler in the owner's next Update, which then disconnects.
    if (queued_ == 0) DisconnectAfterReceiveFailure();
}

void TcpThreadSocketClient::Update(float, float) {
    if (!socket() || connectState() != ConnectState::Connected) return;
    // After a reader failure the queue gets nothing more; one last round delivers what it holds.
    if (queued_ == 0 && (!readerFailed_ || receiveFailed_)) return;
    hintFast_ = true;
    std::deque<std::shared_ptr<ByteBuffer>> batch;
    bool failed;
    {
        std::lock_guard lock(lockObj);
        batch.swap(m_reciveQueue);
        queued_ = 0;
        failed = readerFailed_;
    }
    hintFast_ = false;
    // Handlers run outside the lock, so a handler that disconnects cannot deadlock the reader.
    while (!batch.empty()) {
        auto p = std::move(batch.front());
        batch.pop_front();
        if (!m_onMessage) {
            p->Release();
            continue;
        }
        Deliver(std::move(p));
    }
    if (failed) DisconnectAfterReceiveFailure();
}

void TcpThreadSocketClient::ReleaseQueued() {
    std::lock_guard lock(lockObj);
    for (auto& p : m_tmpQueue) p->Release();
    m_tmpQueue.clear();
    for (auto& p : m_reciveQueue) p->Release();
    m_reciveQueue.clear();
    queued_ = 0;
}

void TcpThreadSocketClient::DoDisconnect(const std::string& msg) {
    if (disconnected_) return;
    disconnected_ = true;
    Invalidate();
    SetState(ConnectState::Disconnect);
    HandleFailure(DisType::Disconnect, msg);
    bValid_ = false;
    m_onMessage = nullptr;
    m_onStateHandler = nullptr;
    m_onConnected = nullptr;
    if (m_killThread.joinable()) return;
    // The wind-up joins the reader off the main thread, then frees what it left behind.
    m_killThread = std::thread([this] {
        StopReader();
        reassembler_.Reset();
        ReleaseQueued();
    });
}

void TcpThreadSocketClient::Close() {
    TcpClientBase::Close();
    bValid_ = false;
    sleepCv_.notify_all();
}

}  // namespace Game::Vek
