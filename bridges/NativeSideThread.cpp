#include "bridges/NativeSideThread.h"

#include "engine/platform/NativeMessages.h"

namespace Game::Vek {

NativeSideThread::~NativeSideThread() {
    Stop();
}

void NativeSideThread::Post(std::string objectName, std::string methodName, std::string text) {
    std::lock_guard lock(mu_);
    queue_.push_back({std::move(objectName), std::move(methodName), std::move(text)});
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void NativeSideThread::Run() {
    std::unique_lock lock(mu_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, with nothing left
        Message m = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        vessa::NativeMessages::Post(std::move(m.object), std::move(m.method), std::move(m.text));
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

bool NativeSideThread::WaitIdle(std::chrono::milliseconds deadline) {
    std::unique_lock lock(mu_);
    return idle_.wait_for(lock, deadline, [this] { return queue_.empty() && !busy_; });
}

void NativeSideThread::Stop() {
    std::thread t;
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
        t = std::move(thread_);
    }
    wake_.notify_all();
    if (t.joinable()) t.join();
}

std::thread::id NativeSideThread::id() const {
    std::lock_guard lock(mu_);
    return thread_.get_id();
}

}  // namespace Game::Vek
