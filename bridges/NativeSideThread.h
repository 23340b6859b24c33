// The thread on which the device stand-ins post their asynchronous results, as the Java side of a
// phone posts from its own threads: results are queued here and posted, in order, as native
// messages from this thread (the engine delivers them on the main thread). The thread starts with
// the first post and is joined by Stop (after everything queued was posted) or by the destructor.
// Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Game::Vek {

class NativeSideThread {
public:
    NativeSideThread() = default;
    ~NativeSideThread();
    NativeSideThread(const NativeSideThread&) = delete;
    NativeSideThread& operator=(const NativeSideThread&) = delete;

    void Post(std::string objectName, std::string methodName, std::string text);
    // True once everything queued so far has been posted; false when the deadline passed first.
    bool WaitIdle(std::chrono::milliseconds deadline);
    // Posts what is queued, then joins the thread. A later Post starts a new one.
    void Stop();
    // The thread's id (a default id while it is not running).
    std::thread::id id() const;

private:
    struct Message {
        std::string object, method, text;
    };
    void Run();

    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Message> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Game::Vek
