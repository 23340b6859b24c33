// One API to fetch a body (GET, or POST of a body held in memory over http) from a local file (plain path or "file://"), a packaged file
// ("jar:file://<apk>!/assets/...", the Android packaged-files path) or an http(s) URL. The transfer
// runs on the shared WorkerPool (libcurl for http); SendWebRequest gives an AsyncOperation that
// routines co_await and scripts poll:
//
//     auto rq = WebRequest::Get(Application::streamingAssetsPath() + "/version.txt");
//     co_await rq->SendWebRequest();
//     if (rq->result() == WebRequest::Result::Success) Use(rq->data());
//     rq->Dispose();
//
// The body goes to the download handler: by default a DownloadHandlerBuffer filled on the worker
// (data()); a handler of one's own is called on the main thread in the frame's message step (see
// DownloadHandler), and the request is done in the frame that delivered its end. Without a Player
// such handlers are called on the worker instead. Under the manual clock a local or packaged read
// runs on the main thread in the next frame's message step instead of on a worker, so it always ends
// in the frame after it was sent (reproducible runs); http keeps the network's own timing.
//
// Threads: set up, send, Abort and Dispose on the main thread (Abort also from any thread); isDone,
// progress, responseCode and downloadedBytes may be read from any thread while a worker writes them;
// the results (result, error, headers, data) are complete once isDone reads true. When the Player
// quits, every request still running is aborted and the worker pool is joined.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/DownloadHandler.h"
#include "engine/io/WebRequestAsyncOperation.h"
#include "engine/io/WebRequestResult.h"

namespace vessa {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {};

public:
    using Result = WebRequestResult;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // An HTTP(S) POST of `body` with the header "Content-Type" set to `contentType`; the answer goes
    // to the download handler as for Get. Local and packaged URLs refuse a POST (ConnectionError
    // "Unsupported protocol"). The body is let go at Dispose (once the transfer no longer reads it).
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/x-www-form-urlencoded");
    WebRequest(Token, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ---- set up (before SendWebRequest; later changes are ignored) ----
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    void SetRequestHeader(std::string name, std::string value);
    std::string GetRequestHeader(std::string_view name) const;
    // Seconds for the whole transfer; 0 (the default) waits without limit.
    int timeout() const { return timeout_; }
    void set_timeout(int seconds) {
        if (!sent_) timeout_ = seconds > 0 ? seconds : 0;
    }
    int redirectLimit() const { return redirectLimit_; }
    void set_redirectLimit(int n) {
        if (!sent_) redirectLimit_ = n > 0 ? n : 0;
    }
    // PEM file of the certificates to trust for https instead of the system's (tests, pinned CAs).
    const std::string& caCertificatePath() const { return caPath_; }
    void set_caCertificatePath(std::string path) {
        if (!sent_) caPath_ = std::move(path);
    }
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return handler_; }
    void set_downloadHandler(std::shared_ptr<DownloadHandler> h);
    bool disposeDownloadHandlerOnDispose = true;

    // ---- running ----
    // Starts the transfer once; a second call logs an error and gives the same operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running transfer with ConnectionError "Request aborted"; nothing otherwise.
    void Abort();
    // Aborts, and lets go of the download handler (when disposeDownloadHandlerOnDispose) and body.
    void Dispose();

    // ---- state ----
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool isSent() const { return sent_; }
    Result result() const;
    // Empty unless the request failed.
    std::string error() const;
    // HTTP status (200 for a local or packaged file that was read); 0 before a response.
    long responseCode() const { return responseCode_.load(std::memory_order_relaxed); }
    // 0 to 1; stays 0 while the length is unknown; 1 once done.
    float downloadProgress() const;
    uint64_t downloadedBytes() const { return downloaded_.load(std::memory_order_relaxed); }
    std::string GetResponseHeader(std::string_view name) const;
    std::map<std::string, std::string> GetResponseHeaders() const;
    // The body kept by the handler (empty for handlers that keep none); valid until Dispose.
    const std::vector<uint8_t>& data() const;
    std::string text() const;

private:
    class Sink;
    friend class Sink;
    friend class WebRequestRegistry;
    struct Event {
        enum Kind { Length, Chunk, End } kind;
        uint64_t length = 0;
        std::vector<uint8_t> bytes;
    };

    void Run(std::shared_ptr<DownloadHandler> handler, std::shared_ptr<const std::vector<uint8_t>> body,
             bool onMainThread);
    void Finish(Result result, std::string error, long code, DownloadHandler* handler);
    // Main thread: hands queued events to the handler; `final` when no more frames will come.
    void DeliverQueued(bool final);
    void ShutDownSockets();  // lock held

    std::string url_;
    std::string method_ = "GET";
    std::shared_ptr<const std::vector<uint8_t>> body_;  // POST only
    std::vector<std::pair<std::string, std::string>> headers_;
    int timeout_ = 0;
    int redirectLimit_ = 32;
    std::string caPath_;
    std::shared_ptr<DownloadHandler> handler_;
    std::shared_ptr<WebRequestAsyncOperation> op_;
    std::atomic<bool> sent_{false};
    bool disposed_ = false;
    bool queued_ = false;  // the handler is called on the main thread
    bool deferred_ = false;  // manual clock, local or packaged: runs in the next message step

    std::atomic<bool> done_{false};
    std::atomic<bool> aborted_{false};
    std::atomic<bool> refused_{false};  // the handler said stop
    std::atomic<long> responseCode_{0};
    std::atomic<uint64_t> downloaded_{0};
    std::atomic<uint64_t> expected_{0};

    mutable std::mutex mu_;  // guards everything below
    std::condition_variable cv_;
    Result result_ = Result::InProgress;
    std::string error_;
    std::map<std::string, std::string> responseHeaders_;
    std::deque<Event> inbox_;
    size_t inboxBytes_ = 0;
    bool ended_ = false;  // the worker finished (queued mode: End is in the inbox)
    Result pendingResult_ = Result::InProgress;
    std::string pendingError_;
    long pendingCode_ = 0;
    std::set<int> sockets_;
};

}  // namespace vessa
