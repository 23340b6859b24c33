// SdkHttpPost: one HTTP(S) POST of a body held in memory, its answer collected in memory, run by
// libcurl on the engine's shared worker pool. The review-build event report uploads through it
// (the engine's web request only reads). Send gives an AsyncOperation that step routines await;
// the results are complete once it is done. error() is empty after a transfer that got an answer
// below 400; otherwise it names the failure ("HTTP/1.1 500 Internal Server Error", a connection
// error text, "Request aborted"). Each request has an overall time-out, and a worker-pool shutdown
// (the player quitting) aborts every request still running, so no upload holds up the exit.
// Set up, send, read and Dispose on the main thread; Abort from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace Game::SDK {

class SdkHttpPost : public std::enable_shared_from_this<SdkHttpPost> {
    struct Token {};

public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr int kDefaultTimeoutSeconds = 30;

    static std::shared_ptr<SdkHttpPost> Create(std::string url, std::string body, Headers headers,
                                               int timeoutSeconds = kDefaultTimeoutSeconds);
    SdkHttpPost(Token, std::string url, std::string body, Headers headers, int timeoutSeconds);
    ~SdkHttpPost();
    SdkHttpPost(const SdkHttpPost&) = delete;
    SdkHttpPost& operator=(const SdkHttpPost&) = delete;

    // Starts the transfer once; later calls give the same operation.
    std::shared_ptr<vessa::AsyncOperation> Send();
    void Abort() { abort_.store(true); }
    // Aborts a running transfer and lets go of the request and answer bodies (once it ends).
    void Dispose();

    bool isDone() const { return op_ && op_->isDone(); }
    // Valid once done.
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    const std::string& response() const { return response_; }
    const std::string& url() const { return url_; }

private:
    void Run();  // worker thread
    static void AbortAll();

    std::string url_;
    std::string body_;
    Headers headers_;
    int timeoutSeconds_;
    std::shared_ptr<vessa::AsyncOperation> op_;
    std::atomic<bool> abort_{false};
    std::atomic<bool> releaseWhenDone_{false};
    // Written by the worker before the operation is marked done, read after.
    std::string error_;
    std::string response_;
    long responseCode_ = 0;
};

}  // namespace Game::SDK
