#include "net/downloads/Md5Pipe.h"

#include <algorithm>

namespace Game::Vek {

Md5Pipe::~Md5Pipe() {
    Stop();
}

void Md5Pipe::Update(Crypto::ByteView bytes) {
    if (!thread_.joinable()) {
        if (fed_ + bytes.size() <= inlineBytes_) {
            md5_.Update(bytes);
            fed_ += bytes.size();
            return;
        }
        thread_ = std::thread([this] { HashLoop(); });
    }
    while (!bytes.empty()) {
        if (block_.capacity() == 0) {
            std::lock_guard lock(mu_);
            if (!spare_.empty()) {
                block_ = std::move(spare_.back());
                spare_.pop_back();
            }
            block_.clear();
            block_.reserve(kBlockBytes);
        }
        size_t n = std::min(kBlockBytes - block_.size(), bytes.size());
        block_.insert(block_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes = bytes.subspan(n);
        if (block_.size() == kBlockBytes) Push(false);
    }
}

void Md5Pipe::Push(bool last) {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [this] { return queue_.size() < kMaxQueued || cancel_; });
    if (!block_.empty()) queue_.push_back(std::move(block_));
    block_ = {};
    if (last) ending_ = true;
    cv_.notify_all();
}

void Md5Pipe::HashLoop() {
    std::unique_lock lock(mu_);
    for (;;) {
        cv_.wait(lock, [this] { return cancel_ || ending_ || !queue_.empty(); });
        if (cancel_) return;
        if (queue_.empty()) break;  // ending, and everything hashed
        std::vector<uint8_t> block = std::move(queue_.front());
        queue_.pop_front();
        cv_.notify_all();
        lock.unlock();
        md5_.Update(block);
        lock.lock();
        if (spare_.size() < 4) spare_.push_back(std::move(block));
    }
    finished_ = true;
}

std::string Md5Pipe::FinalHex() {
    if (thread_.joinable()) {
        Push(true);
        thread_.join();
        std::lock_guard lock(mu_);
        ending_ = finished_ = false;
    }
    fed_ = 0;
    return md5_.FinalHex();
}

void Md5Pipe::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mu_);
        cancel_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

}  // namespace Game::Vek
