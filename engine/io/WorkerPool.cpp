#include "engine/io/WorkerPool.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace vessa {

WorkerPool::WorkerPool(size_t maxThreads) : max_(std::max<size_t>(maxThreads, 1)) {}

WorkerPool::~WorkerPool() {
    Shutdown();
}

WorkerPool& WorkerPool::Shared() {
    // A real static, so its threads are joined at process exit when no Player shut it down.
    static WorkerPool pool(4);
    return pool;
}

bool WorkerPool::Submit(std::function<void()> task) {
    if (!task) return false;
    std::lock_guard lock(mu_);
    if (stopping_) return false;
    queue_.push_back(std::move(task));
    if (idle_ == 0 && threads_.size() < max_) {
        threads_.emplace_back([this] { WorkerLoop(); });
    } else {
        cv_.notify_one();
    }
    return true;
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(mu_);
    for (;;) {
        ++idle_;
        cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return;  // stopping and drained
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (...) {
            Debug::LogCurrentException("worker task");
        }
        task = nullptr;  // whatever the task captured goes before the lock is taken again
        lock.lock();
    }
}

void WorkerPool::Shutdown() {
    if (OnWorkerThread()) {
        Debug::LogError("WorkerPool: Shutdown called from one of its own tasks; ignored");
        return;
    }
    std::lock_guard once(shutdownMu_);
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(mu_);
        for (auto& [id, h] : hooks_) hooks.push_back(h);
    }
    for (auto& h : hooks) {
        try {
            h();
        } catch (...) {
            Debug::LogCurrentException("worker pool shutdown hook");
        }
    }
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
        threads.swap(threads_);
    }
    cv_.notify_all();
    for (auto& t : threads) t.join();
    std::lock_guard lock(mu_);
    stopping_ = false;
    idle_ = 0;
}

int WorkerPool::AddShutdownHook(std::function<void()> hook) {
    std::lock_guard lock(mu_);
    int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void WorkerPool::RemoveShutdownHook(int id) {
    std::lock_guard lock(mu_);
    std::erase_if(hooks_, [id](auto& e) { return e.first == id; });
}

void WorkerPool::SetMaxThreads(size_t n) {
    std::lock_guard lock(mu_);
    max_ = std::max<size_t>(n, 1);
}

size_t WorkerPool::maxThreads() const {
    std::lock_guard lock(mu_);
    return max_;
}

size_t WorkerPool::threadCount() const {
    std::lock_guard lock(mu_);
    return threads_.size();
}

size_t WorkerPool::pendingCount() const {
    std::lock_guard lock(mu_);
    return queue_.size();
}

bool WorkerPool::OnWorkerThread() const {
    std::lock_guard lock(mu_);
    auto self = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(),
                       [&](const std::thread& t) { return t.get_id() == self; });
}

}  // namespace vessa
