// Md5Pipe: an incremental MD5 that, once a body grows past a threshold, moves the hashing to a thread
// of its own, so a large download is hashed while it is still being received and written instead of
// the hash adding its whole time to the transfer. Feed copies the bytes into 64 KiB blocks handed to
// that thread through a bounded queue (the feeder waits when the hasher falls behind); small bodies are
// hashed inline and never start a thread. The digest is the same either way. Finish joins the thread;
// so does the destructor, which drops whatever is still queued. One feeder thread at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/crypto/Md5.h"

namespace Game::Vek {

class Md5Pipe {
public:
    explicit Md5Pipe(size_t inlineBytes = 1 << 20) : inlineBytes_(inlineBytes) {}
    ~Md5Pipe();
    Md5Pipe(const Md5Pipe&) = delete;
    Md5Pipe& operator=(const Md5Pipe&) = delete;

    void Update(Crypto::ByteView bytes);
    // Lower-case hex digest of everything fed; the pipe starts over afterwards.
    std::string FinalHex();

private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr size_t kMaxQueued = 64;  // 4 MiB in flight at most

    void Push(bool last);
    void HashLoop();
    void Stop();

    Crypto::Md5 md5_;
    size_t inlineBytes_;
    size_t fed_ = 0;
    std::vector<uint8_t> block_;
    std::thread thread_;

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::vector<uint8_t>> queue_;
    std::vector<std::vector<uint8_t>> spare_;  // emptied blocks, reused
    bool ending_ = false;
    bool finished_ = false;
    bool cancel_ = false;
};

}  // namespace Game::Vek
