#include "bridges/SdkHttpPost.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/io/WebRequestResult.h"
#include "engine/io/WorkerPool.h"

namespace Game::SDK {

namespace {

// Posts in flight, so that a worker-pool shutdown can cut them short.
struct Running {
    std::mutex mu;
    std::set<SdkHttpPost*> posts;
};
Running& R() {
    static Running* r = new Running();  // never destroyed: workers may finish during exit
    return *r;
}

struct Transfer {
    std::string* response;
    std::string statusLine;
    const std::atomic<bool>* abort;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response->append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        static_cast<Transfer*>(user)->statusLine = std::string(line);
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string ConnectionErrorText(CURLcode rc) {
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return vessa::web_error::kCannotResolve;
        case CURLE_COULDNT_CONNECT:
            return vessa::web_error::kCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return vessa::web_error::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return vessa::web_error::kAborted;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return vessa::web_error::kUnsupported;
        case CURLE_URL_MALFORMAT:
            return vessa::web_error::kMalformed;
        default:
            return curl_easy_strerror(rc);
    }
}

}  // namespace

std::shared_ptr<SdkHttpPost> SdkHttpPost::Create(std::string url, std::string body, Headers headers,
                                                 int timeoutSeconds) {
    return std::make_shared<SdkHttpPost>(Token{}, std::move(url), std::move(body), std::move(headers),
                                         timeoutSeconds);
}

SdkHttpPost::SdkHttpPost(Token, std::string url, std::string body, Headers headers, int timeoutSeconds)
    : url_(std::move(url)),
      body_(std::move(body)),
      headers_(std::move(headers)),
      timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds) {}

SdkHttpPost::~SdkHttpPost() = default;

std::shared_ptr<vessa::AsyncOperation> SdkHttpPost::Send() {
    if (op_) return op_;
    op_ = std::make_shared<vessa::AsyncOperation>();
    static std::once_flag hook;
    std::call_once(hook, [] { vessa::WorkerPool::Shared().AddShutdownHook([] { AbortAll(); }); });
    {
        std::lock_guard lock(R().mu);
        R().posts.insert(this);
    }
    auto self = shared_from_this();
    if (!vessa::WorkerPool::Shared().Submit([self] { self->Run(); })) {
        {
            std::lock_guard lock(R().mu);
            R().posts.erase(this);
        }
        error_ = vessa::web_error::kAborted;  // the pool is shutting down
        op_->MarkDone();
    }
    return op_;
}

void SdkHttpPost::Dispose() {
    abort_.store(true);
    if (isDone() || !op_) {
        std::string().swap(body_);
        std::string().swap(response_);
    } else {
        releaseWhenDone_.store(true);
    }
}

void SdkHttpPost::AbortAll() {
    std::lock_guard lock(R().mu);
    for (SdkHttpPost* p : R().posts) p->Abort();
}

void SdkHttpPost::Run() {
    GlobalInit();
    Transfer t{&response_, {}, &abort_};
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    if (!curl) {
        error_ = vessa::web_error::kCannotConnect;
    } else {
        for (auto& [k, v] : headers_) headers = curl_slist_append(headers, (k + ": " + v).c_str());
        // No "Expect: 100-continue" round trip before the body.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for time-outs
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_) * 1000L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

        CURLcode rc = abort_.load() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode_);
        if (rc != CURLE_OK)
            error_ = ConnectionErrorText(rc);
        else if (responseCode_ >= 400)
            error_ = t.statusLine.empty() ? "HTTP/1.1 " + std::to_string(responseCode_) : t.statusLine;
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }
    {
        std::lock_guard lock(R().mu);
        R().posts.erase(this);
    }
    if (releaseWhenDone_.load()) {
        std::string().swap(body_);
        std::string().swap(response_);
    }
    op_->MarkDone();
}

}  // namespace Game::SDK
