// The threaded game-server client: a reader thread receives and reassembles frames (inflation and
// pool use included) into its own queue and moves them, under one lock, to a shared queue that
// Update delivers on the main thread. When receiving fails, the packets completed before the fault
// still reach the handler, in order, before event 103. Creating one switches the byte-array pool to locked mode.
// Every thread it starts (connect, reader, wind-up) is joined before it is destroyed.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "net/transport/TcpClientBase.h"

namespace Game::Vek {

class TcpThreadSocketClient : public TcpClientBase {
public:
    static std::shared_ptr<TcpThreadSocketClient> Create(std::string socketName = {});
    ~TcpThreadSocketClient() override;

    void DoDisconnect(const std::string& msg) override;
    void Update(float curTime, float tick) override;
    void Close() override;

    bool bValid() const { return bValid_; }

protected:
    void OnConnectStarted() override;
    void OnSocketClosed() override { bValid_ = false; }

private:
    explicit TcpThreadSocketClient(uint32_t id, std::string socketName);
    void ReaderLoop();
    // One pass; false (with the reason) when the reader must end. The packets completed before
    // a failure are in the shared queue all the same.
    bool Pass(std::string* error);
    // Main thread, after the reader ended on a failure.
    void OnReaderFailed();
    void StopReader();
    void ReleaseQueued();

    std::atomic<bool> bValid_{false};
    std::atomic<bool> hintFast_{false};
    std::atomic<bool> bFinish_{false};
    int packageReceive = 0;
    std::deque<std::shared_ptr<ByteBuffer>> m_tmpQueue;     // reader's own
    std::deque<std::shared_ptr<ByteBuffer>> m_reciveQueue;  // shared, under lockObj
    std::atomic<size_t> queued_{0};
    std::atomic<bool> readerFailed_{false};  // set under lockObj: the reader ended, the shared queue holds the rest
    std::mutex lockObj;
    std::thread m_thread, m_killThread;
    std::mutex sleepMu_;
    std::condition_variable sleepCv_;
};

}  // namespace Game::Vek
