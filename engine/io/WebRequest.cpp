#include "engine/io/WebRequest.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/io/DownloadHandlerBuffer.h"
#include "engine/io/FileUrl.h"
#include "engine/io/HttpTransfer.h"
#include "engine/io/LocalTransfer.h"
#include "engine/io/WorkerPool.h"
#include "engine/log/Debug.h"
#include "engine/platform/PlayerLink.h"

namespace vessa {

namespace {

// A worker stops reading ahead when this much waits for the main thread.
constexpr size_t kMaxQueuedBytes = 4u << 20;

bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Requests in flight, held strongly until done so that a request whose owner let go still ends and
// completes its operation. Its link delivers queued handler calls each frame and, when the Player
// quits, aborts everything and joins the worker pool.
class WebRequestRegistry {
public:
    static WebRequestRegistry& Get() {
        static WebRequestRegistry* r = new WebRequestRegistry();
        return *r;
    }

    void Add(std::shared_ptr<WebRequest> rq) {
        std::call_once(hookOnce_, [this] { WorkerPool::Shared().AddShutdownHook([this] { AbortAll(); }); });
        std::lock_guard lock(mu_);
        live_.push_back(std::move(rq));
    }

    void Remove(const WebRequest* rq) {
        std::shared_ptr<WebRequest> last;  // released after the lock
        std::lock_guard lock(mu_);
        auto it = std::find_if(live_.begin(), live_.end(), [rq](auto& p) { return p.get() == rq; });
        if (it == live_.end()) return;
        last = std::move(*it);
        live_.erase(it);
    }

    void AbortAll() {
        for (auto& rq : Snapshot()) rq->Abort();
    }

    // Main thread.
    void DrainAll(bool final) {
        for (auto& rq : Snapshot()) {
            if (rq->deferred_) {
                rq->deferred_ = false;
                // A request disposed meanwhile is aborted and never reaches the handler.
                auto handler = rq->handler_ ? rq->handler_ : std::make_shared<DownloadHandlerBuffer>();
                rq->Run(std::move(handler), rq->body_, false);
            } else if (rq->queued_) {
                rq->DeliverQueued(final);
            }
        }
    }

    void OnQuit() {
        AbortAll();
        WorkerPool::Shared().Shutdown();
        DrainAll(true);
    }

    PlayerLink link{{{PlayerPhase::Messages, -900, [] { Get().DrainAll(false); }},
                     {PlayerPhase::Quit, 50, [] { Get().OnQuit(); }}}};

private:
    std::vector<std::shared_ptr<WebRequest>> Snapshot() {
        std::lock_guard lock(mu_);
        return live_;
    }

    std::mutex mu_;
    std::vector<std::shared_ptr<WebRequest>> live_;
    std::once_flag hookOnce_;
};

// What the transfer reports, applied to the request (worker thread).
class WebRequest::Sink : public TransferSink {
public:
    Sink(WebRequest& rq, DownloadHandler* handler, bool queued, int timeoutSeconds)
        : rq_(rq), handler_(handler), queued_(queued) {
        if (timeoutSeconds > 0)
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    }

    void OnResponse(long code, std::map<std::string, std::string> headers) override {
        rq_.responseCode_.store(code, std::memory_order_relaxed);
        std::lock_guard lock(rq_.mu_);
        rq_.responseHeaders_ = std::move(headers);
    }

    void OnContentLength(uint64_t length) override {
        rq_.expected_.store(length, std::memory_order_relaxed);
        if (!queued_) {
            handler_->ReceiveContentLength(length);
            return;
        }
        std::lock_guard lock(rq_.mu_);
        rq_.inbox_.push_back({Event::Length, length, {}});
    }

    bool OnData(const uint8_t* data, size_t n) override {
        if (Cancelled()) return false;
        if (!queued_) {
            bool ok = false;
            try {
                ok = handler_->ReceiveData(data, n);
            } catch (...) {
                Debug::LogCurrentException("download handler");
            }
            if (!ok) {
                rq_.refused_ = true;
                return false;
            }
        } else {
            std::unique_lock lock(rq_.mu_);
            while (rq_.inboxBytes_ > kMaxQueuedBytes && !Cancelled()) {
                if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
                    timedOut = true;
                    return false;
                }
                rq_.cv_.wait_for(lock, std::chrono::milliseconds(50));
            }
            if (Cancelled()) return false;
            rq_.inbox_.push_back({Event::Chunk, 0, std::vector<uint8_t>(data, data + n)});
            rq_.inboxBytes_ += n;
        }
        rq_.downloaded_.fetch_add(n, std::memory_order_relaxed);
        return true;
    }

    bool Cancelled() const override { return rq_.aborted_ || rq_.refused_ || timedOut; }

    void OnSocket(int fd, bool open) override {
        std::lock_guard lock(rq_.mu_);
        if (!open) {
            rq_.sockets_.erase(fd);
            return;
        }
        rq_.sockets_.insert(fd);
        if (rq_.aborted_) ::shutdown(fd, SHUT_RDWR);
    }

    bool timedOut = false;

private:
    WebRequest& rq_;
    DownloadHandler* handler_;
    bool queued_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto rq = std::make_shared<WebRequest>(Token{}, std::move(url));
    rq->method_ = "POST";
    rq->body_ = std::make_shared<const std::vector<uint8_t>>(body.begin(), body.end());
    rq->SetRequestHeader("Content-Type", std::move(contentType));
    return rq;
}

WebRequest::WebRequest(Token, std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) {
        Debug::LogError("WebRequest: headers cannot change once the request was sent");
        return;
    }
    for (auto& [k, v] : headers_) {
        if (SameNameNoCase(k, name)) {
            v = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (auto& [k, v] : headers_)
        if (SameNameNoCase(k, name)) return v;
    return {};
}

void WebRequest::set_downloadHandler(std::shared_ptr<DownloadHandler> h) {
    if (sent_) {
        Debug::LogError("WebRequest: the download handler cannot change once the request was sent");
        return;
    }
    handler_ = std::move(h);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (sent_) {
        Debug::LogError("WebRequest: the request was already sent");  // the URL may carry tokens
        return op_;
    }
    sent_ = true;
    op_ = std::make_shared<WebRequestAsyncOperation>(weak_from_this());
    if (disposed_) {
        Finish(Result::ConnectionError, web_error::kAborted, 0, nullptr);
        return op_;
    }
    if (!handler_) handler_ = std::make_shared<DownloadHandlerBuffer>();
    WebRequestRegistry& reg = WebRequestRegistry::Get();
    Player* player = reg.link.Ensure();
    bool haveFrames = player != nullptr;
    // Under the manual clock a local or packaged read is not left to a worker's timing: it runs on
    // the main thread in the next frame's message step, so it ends in the same frame every run.
    if (player && player->manualClock() && FileUrl::Parse(url_).kind() != FileUrl::Kind::Http) {
        deferred_ = true;
        reg.Add(shared_from_this());
        return op_;
    }
    queued_ = haveFrames && !dynamic_cast<DownloadHandlerBuffer*>(handler_.get());
    reg.Add(shared_from_this());
    bool queued = queued_;
    bool ok = WorkerPool::Shared().Submit(
        [self = shared_from_this(), handler = handler_, body = body_, queued] { self->Run(handler, body, queued); });
    if (!ok) {
        queued_ = false;
        Finish(Result::ConnectionError, web_error::kCannotConnect, 0, nullptr);
    }
    return op_;
}

void WebRequest::Run(std::shared_ptr<DownloadHandler> handler, std::shared_ptr<const std::vector<uint8_t>> body,
                     bool queued) {
    // Settings are read here, on the worker: they cannot change once the request was sent.
    Sink sink(*this, handler.get(), queued, timeout_);
    FileUrl u = FileUrl::Parse(url_);
    TransferOutcome out;
    if (aborted_) {
        out = {Result::ConnectionError, web_error::kAborted, 0};
    } else if (u.kind() == FileUrl::Kind::Http) {
        HttpTransfer::Options o{url_, headers_, timeout_, redirectLimit_, caPath_, method_ == "POST", body.get()};
        out = HttpTransfer::Run(o, sink);
    } else if (u.kind() == FileUrl::Kind::Unsupported || method_ != "GET") {
        out = {Result::ConnectionError, url_.empty() ? web_error::kMalformed : web_error::kUnsupported, 0};
    } else {
        out = LocalTransfer::Run(u, sink);
    }
    // The request's own flags say why a transfer stopped early.
    if (aborted_)
        out = {Result::ConnectionError, web_error::kAborted, out.responseCode};
    else if (refused_)
        out = {Result::DataProcessingError, web_error::kDataProcessing, out.responseCode};
    else if (sink.timedOut)
        out = {Result::ConnectionError, web_error::kTimeout, out.responseCode};

    if (!queued) {
        Finish(out.result, std::move(out.error), out.responseCode, handler.get());
        return;
    }
    std::lock_guard lock(mu_);
    pendingResult_ = out.result;
    pendingError_ = std::move(out.error);
    pendingCode_ = out.responseCode;
    ended_ = true;
    inbox_.push_back({Event::End, 0, {}});
}

void WebRequest::Finish(Result result, std::string error, long code, DownloadHandler* handler) {
    if (result == Result::Success && handler) {
        try {
            handler->CompleteContent();
        } catch (...) {
            Debug::LogCurrentException("download handler");
            result = Result::DataProcessingError;
            error = web_error::kDataProcessing;
        }
    }
    {
        std::lock_guard lock(mu_);
        result_ = result;
        error_ = std::move(error);
    }
    if (code) responseCode_.store(code, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
    if (op_) op_->MarkDone();
    WebRequestRegistry::Get().Remove(this);
}

void WebRequest::DeliverQueued(bool final) {
    if (isDone()) return;
    std::deque<Event> batch;
    {
        std::lock_guard lock(mu_);
        batch.swap(inbox_);
        inboxBytes_ = 0;
    }
    cv_.notify_all();
    DownloadHandler* h = disposed_ ? nullptr : handler_.get();
    for (auto& ev : batch) {
        bool skip = !h || aborted_ || refused_ || final;
        if (ev.kind == Event::Length) {
            if (!skip) h->ReceiveContentLength(ev.length);
        } else if (ev.kind == Event::Chunk) {
            if (skip) continue;
            bool ok = false;
            try {
                ok = h->ReceiveData(ev.bytes.data(), ev.bytes.size());
            } catch (...) {
                Debug::LogCurrentException("download handler");
            }
            if (!ok) {
                refused_ = true;
                cv_.notify_all();
            }
        } else {
            Result r;
            std::string err;
            long code;
            {
                std::lock_guard lock(mu_);
                r = pendingResult_;
                err = pendingError_;
                code = pendingCode_;
            }
            // A refusal or an abort on this side may come after the worker had finished.
            if (aborted_ && r == Result::Success) r = Result::ConnectionError, err = web_error::kAborted;
            if (refused_ && r != Result::ConnectionError)
                r = Result::DataProcessingError, err = web_error::kDataProcessing;
            Finish(r, std::move(err), code, (aborted_ || refused_ || final) ? nullptr : h);
            return;
        }
    }
}

void WebRequest::Abort() {
    if (!sent_ || isDone()) return;
    aborted_ = true;
    std::lock_guard lock(mu_);
    ShutDownSockets();
    cv_.notify_all();
}

void WebRequest::ShutDownSockets() {
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
}

void WebRequest::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Abort();
    if (disposeDownloadHandlerOnDispose) handler_.reset();
    body_.reset();  // a running transfer holds its own reference until it ends
}

WebRequest::Result WebRequest::result() const {
    std::lock_guard lock(mu_);
    return result_;
}

std::string WebRequest::error() const {
    std::lock_guard lock(mu_);
    return error_;
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    uint64_t expected = expected_.load(std::memory_order_relaxed);
    if (expected == 0) return 0.0f;
    double p =
        static_cast<double>(downloaded_.load(std::memory_order_relaxed)) / static_cast<double>(expected);
    return static_cast<float>(std::min(p, 1.0));
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    std::lock_guard lock(mu_);
    for (auto& [k, v] : responseHeaders_)
        if (SameNameNoCase(k, name)) return v;
    return {};
}

std::map<std::string, std::string> WebRequest::GetResponseHeaders() const {
    std::lock_guard lock(mu_);
    return responseHeaders_;
}

const std::vector<uint8_t>& WebRequest::data() const {
    static const std::vector<uint8_t> kEmpty;
    // A buffer filled on the worker is only read once the worker is done with it.
    if (!handler_ || (!queued_ && !isDone())) return kEmpty;
    return handler_->data();
}

std::string WebRequest::text() const {
    const auto& d = data();
    return std::string(d.begin(), d.end());
}

}  // namespace vessa
