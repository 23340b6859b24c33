#include "net/downloads/HttpDownloadJob.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "net/downloads/DownloadFiles.h"
#include "net/downloads/HttpStatusText.h"
#include "script_runtime/Loom.h"

namespace Game::Vek {

namespace {

constexpr const char* kResponseFailure = "Http Response Exception:";
constexpr const char* kReadFailure = "Http ReadData Exception:";
constexpr const char* kTimedOut = "The operation has timed out";
constexpr const char* kAborted = "The request was aborted";

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// libcurl's C callbacks, forwarding to the job. An exception must never unwind through libcurl.
struct HttpDownloadCurl {
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<HttpDownloadJob*>(user);
        try {
            return job->OnHeader(data, size * count);
        } catch (const std::exception& e) {
            job->readFailure_ = e.what();
        } catch (...) {
            job->readFailure_ = "unknown failure";
        }
        return 0;
    }
    static size_t Body(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<HttpDownloadJob*>(user);
        try {
            return job->OnBody(data, size * count);
        } catch (const std::exception& e) {
            job->readFailure_ = e.what();
        } catch (...) {
            job->readFailure_ = "unknown failure";
        }
        return 0;
    }
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpDownloadJob*>(user)->ShouldStop() ? 1 : 0;
    }
    static curl_socket_t OpenSocket(void* user, curlsocktype, struct curl_sockaddr* addr) {
        int fd = ::socket(addr->family, addr->socktype | SOCK_CLOEXEC, addr->protocol);
        if (fd >= 0) static_cast<HttpDownloadJob*>(user)->OnSocket(fd, true);
        return fd >= 0 ? fd : CURL_SOCKET_BAD;
    }
    static int CloseSocket(void* user, curl_socket_t fd) {
        static_cast<HttpDownloadJob*>(user)->OnSocket(fd, false);
        return ::close(fd);
    }
};

HttpDownloadJob::~HttpDownloadJob() {
    std::string ignored;
    DownloadFiles::Close(file_, &ignored);
}

void HttpDownloadJob::Begin(Settings settings) {
    s_ = std::move(settings);
    {
        std::lock_guard lock(mu_);
        errorMsg_ = kNotFinished;
    }
    error_ = true;
    errorCode_ = -1;
    startMs_ = NowMs();
    started_ = true;
    running = true;
}

void HttpDownloadJob::FailToStart(const std::string& why) {
    {
        std::lock_guard lock(mu_);
        if (!disposed_ && !ended_) EndFailure(-2, kResponseFailure + why);
    }
    running.store(false, std::memory_order_release);
}

double HttpDownloadJob::NowMs() const {
    if (clock) return clock->Now() * 1000.0;
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void HttpDownloadJob::Sleep(int ms) {
    if (clock) {
        clock->SleepUntil(clock->Now() + ms / 1000.0);
        return;
    }
    std::unique_lock lock(sleepMu_);
    sleepCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancel_ || aborted_; });
}

std::optional<std::string> HttpDownloadJob::errorMsg() const {
    std::lock_guard lock(mu_);
    return errorMsg_;
}

std::optional<std::vector<uint8_t>> HttpDownloadJob::data() const {
    std::lock_guard lock(mu_);
    return data_;
}

std::optional<std::string> HttpDownloadJob::md5() const {
    std::lock_guard lock(mu_);
    return md5_;
}

float HttpDownloadJob::downSpeed() const {
    if (!started_ || isDone()) return 0;
    double seconds = (NowMs() - startMs_.load()) / 1000.0;
    if (seconds <= 0) seconds = 1;
    return static_cast<float>(static_cast<float>(downloadSize()) * (1.0f / 1024.0f) / seconds);
}

void HttpDownloadJob::Run() {
    try {
        std::string why;
        bool ready;
        {
            std::lock_guard lock(mu_);
            if (disposed_) {
                running.store(false, std::memory_order_release);
                return;
            }
            ready = StartStep(&why);
            if (!ready) EndFailure(-2, kResponseFailure + why);
        }
        if (ready) {
            CurlGlobalInit();
            CURL* curl = curl_easy_init();
            if (!curl) {
                std::lock_guard lock(mu_);
                if (!disposed_) EndFailure(-2, std::string(kResponseFailure) + "cannot create the request");
            } else {
                curl_ = curl;
                char errbuf[CURL_ERROR_SIZE] = {0};
                curl_slist* headers = nullptr;
                headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
                curl_easy_setopt(curl, CURLOPT_URL, s_.url.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
                curl_easy_setopt(curl, CURLOPT_USERAGENT, s_.userAgent.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
                                 s_.http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0);
                // Only the web: a manifest entry or a redirect must not reach local files.
                curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
                curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 50L);
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
                curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
                if (s_.requestTimeOutMs > 0)
                    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s_.requestTimeOutMs));
                // Socket reads of at least 64 KiB: fewer system calls; the read steps stay buffSize.
                curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(std::max(s_.bufferSize, 65536)));
                curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
                curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpDownloadCurl::Header);
                curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpDownloadCurl::Body);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
                curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
                curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpDownloadCurl::Progress);
                curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
                curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &HttpDownloadCurl::OpenSocket);
                curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
                curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &HttpDownloadCurl::CloseSocket);
                curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
                sentAt_ = std::chrono::steady_clock::now();

                CURLcode rc = curl_easy_perform(curl);

                std::string failure = aborted_                ? kAborted
                                      : timedOut_             ? kTimedOut
                                      : !readFailure_.empty() ? readFailure_
                                      : errbuf[0]             ? std::string(errbuf)
                                                              : std::string(curl_easy_strerror(rc));
                {
                    std::lock_guard lock(mu_);
                    if (!disposed_ && !ended_) {
                        if (!responseHandled_ && rc == CURLE_OK) {
                            long status = 0;
                            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                            if (ResponseStep(status)) EndOfBody();
                        } else if (!responseHandled_) {
                            EndFailure(-2, kResponseFailure + failure);
                        } else if (rc == CURLE_OK) {
                            EndOfBody();
                        } else {
                            EndFailure(-3, kReadFailure + failure);
                        }
                    }
                }
                curl_ = nullptr;
                curl_easy_cleanup(curl);
                curl_slist_free_all(headers);
            }
        }
    } catch (const std::exception& e) {
        std::string text = e.what();
        std::lock_guard lock(mu_);
        if (!disposed_ && !ended_)
            EndFailure(responseHandled_ ? -3 : -2,
                       (responseHandled_ ? kReadFailure : kResponseFailure) + text);
        Loom::LogErrorOnMainThread("HttpDownload failed: " + text);
    } catch (...) {
        std::lock_guard lock(mu_);
        if (!disposed_ && !ended_) EndFailure(-2, std::string(kResponseFailure) + "unknown failure");
    }
    running.store(false, std::memory_order_release);
}

bool HttpDownloadJob::StartStep(std::string* why) {
    if (s_.checkMd5) hash_.emplace();
    if (s_.keepBytes) memory_.emplace();
    if (DownloadFiles::IsRefused(s_.savePath)) {
        *why = "refused save path \"" + s_.savePath + "\"";
        return false;
    }
    if (!DownloadFiles::CreateDirectoryOf(s_.savePath, why)) return false;
    if (!DownloadFiles::Delete(s_.savePath, why)) return false;
    std::string path = s_.createTempFile ? s_.savePath + "_tmpfile" : s_.savePath;
    if (!DownloadFiles::Delete(path, why)) return false;
    file_ = std::fopen(path.c_str(), "wbe");
    if (!file_) {
        *why = "cannot create " + path;
        return false;
    }
    writePath_ = path;
    size_t buffer = s_.writeAsync && s_.writeBuffer > 0 ? static_cast<size_t>(s_.writeBuffer) : 65536;
    fileBuffer_ = std::make_unique<char[]>(buffer);
    std::setvbuf(file_, fileBuffer_.get(), _IOFBF, buffer);
    return true;
}

size_t HttpDownloadJob::OnHeader(const char* data, size_t n) {
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new response (an interim 100, or the next hop of a redirect).
        sawLocation_ = false;
        reason_.clear();
        size_t a = line.find(' ');
        size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        if (b != std::string_view::npos) {
            std::string_view phrase = line.substr(b + 1);
            while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n'))
                phrase.remove_suffix(1);
            reason_ = phrase;
        }
        return n;
    }
    if (line.size() > 9 && std::equal(line.begin(), line.begin() + 9, "location:", [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == y;
        })) {
        sawLocation_ = true;
        return n;
    }
    if (line != "\r\n" && line != "\n") return n;
    // The end of a header block: the response step, unless libcurl goes on to another response.
    if (responseHandled_) return n;  // trailers of a chunked body
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || (status >= 300 && status < 400 && sawLocation_)) return n;
    std::lock_guard lock(mu_);
    if (disposed_ || ended_) return 0;
    return ResponseStep(status) ? n : 0;
}

bool HttpDownloadJob::ResponseStep(long status) {
    responseHandled_ = true;
    if (status != 200) {
        EndFailure(static_cast<int>(status), HttpStatusText::Of(status, reason_));
        return false;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        length = -1;
    totalSize_ = length >= 0 ? static_cast<int64_t>(length) : -1;
    downloadSize_ = 0;
    progress_ = 0;
    flushCount_ = 0;
    countdown_ = 0;
    lastData_ = std::chrono::steady_clock::now();
    return true;
}

size_t HttpDownloadJob::OnBody(const char* data, size_t n) {
    // libcurl hands over what one socket read gave. Under a speed limit the read steps take it
    // buffSize at a time, as the limit's waits are per read of up to buffSize; without one, a step per
    // socket read is the same to every observer and spares a copy and a lock per piece.
    size_t step = s_.limitSpeed > 0 ? static_cast<size_t>(s_.bufferSize) : std::max<size_t>(n, 1);
    for (size_t at = 0; at < n; at += step) {
        if (!ReadStep(data + at, std::min(step, n - at))) return 0;
        LimitSpeed();
        if (cancel_ || aborted_) return 0;
    }
    return n;
}

bool HttpDownloadJob::ReadStep(const char* data, size_t n) {
    std::lock_guard lock(mu_);
    if (disposed_ || ended_) return false;
    if (!responseHandled_) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &status);
        if (!ResponseStep(status)) return false;
    }
    lastData_ = std::chrono::steady_clock::now();
    int64_t received = downloadSize_.load(std::memory_order_relaxed) + static_cast<int64_t>(n);
    downloadSize_.store(received, std::memory_order_relaxed);
    if (std::fwrite(data, 1, n, file_) != n) {
        readFailure_ = "cannot write " + writePath_;
        return false;
    }
    flushCount_ += static_cast<int64_t>(n);
    if (flushCount_ >= s_.flushBytes) {
        if (!DownloadFiles::Flush(file_, false, &readFailure_)) return false;
        flushCount_ = 0;
    }
    if (s_.flushToDisk) StartWriteBack(n);
    int64_t total = totalSize_.load(std::memory_order_relaxed);
    if (total > 0) progress_.store(static_cast<float>(received) / static_cast<float>(total));
    auto bytes = reinterpret_cast<const uint8_t*>(data);
    if (hash_) hash_->Update(Crypto::ByteView(bytes, n));
    if (memory_) memory_->insert(memory_->end(), bytes, bytes + n);
    return true;
}

void HttpDownloadJob::StartWriteBack(size_t n) {
    // The final flush goes to the storage device; starting the device writes as the body arrives
    // leaves it little to wait for. Only a hint: a failure here changes nothing.
    constexpr int64_t kWriteBackBytes = 8 << 20;
    unsynced_ += static_cast<int64_t>(n);
    if (unsynced_ < kWriteBackBytes) return;
    if (std::fflush(file_) == 0)
        (void)::sync_file_range(::fileno(file_), synced_, unsynced_, SYNC_FILE_RANGE_WRITE);
    synced_ += unsynced_;
    unsynced_ = 0;
}

void HttpDownloadJob::LimitSpeed() {
    if (s_.limitSpeed <= 0) return;
    if (countdown_ <= 0) {
        countdown_ = 5;
        if (downSpeed() > s_.limitSpeed)
            waitMs_ = static_cast<int>((s_.bufferSize * 0.9765625) / s_.limitSpeed);
        else
            waitMs_ /= 2;
        if (waitMs_ == 0) waitMs_ = 1;
    }
    if (waitMs_ >= 1) Sleep(waitMs_);
    --countdown_;
}

void HttpDownloadJob::EndOfBody() {
    if (hash_) md5_ = hash_->FinalHex();
    if (memory_) data_ = std::move(memory_);
    memory_.reset();
    hash_.reset();
    std::string why;
    if (!DownloadFiles::Flush(file_, s_.flushToDisk, &why) || !DownloadFiles::Close(file_, &why))
        return EndFailure(-3, kReadFailure + why);
    if (s_.createTempFile) {
        if (!DownloadFiles::Move(writePath_, s_.savePath, &why)) return EndFailure(-3, kReadFailure + why);
        if (!DownloadFiles::Exists(s_.savePath))
            return SetEnd(-4, "Move Temp File Failed: from " + writePath_ + " to " + s_.savePath);
    }
    SetEnd(0, std::nullopt);
}

void HttpDownloadJob::EndFailure(int code, std::string message) {
    std::string ignored;
    DownloadFiles::Close(file_, &ignored);
    if (s_.deleteExceptionFile && !writePath_.empty()) DownloadFiles::Delete(writePath_, &ignored);
    hash_.reset();
    memory_.reset();
    SetEnd(code, std::move(message));
}

void HttpDownloadJob::SetEnd(int code, std::optional<std::string> message) {
    errorCode_.store(code, std::memory_order_relaxed);
    error_.store(code != 0, std::memory_order_relaxed);
    errorMsg_ = std::move(message);
    ended_ = true;
    done_.store(true, std::memory_order_release);
}

bool HttpDownloadJob::ShouldStop() {
    if (cancel_ || aborted_) return true;
    auto now = std::chrono::steady_clock::now();
    auto limit = std::chrono::milliseconds(responseHandled_ ? s_.readWriteTimeOutMs : s_.requestTimeOutMs);
    if (limit.count() > 0 && now - (responseHandled_ ? lastData_ : sentAt_) > limit) timedOut_ = true;
    return timedOut_;
}

void HttpDownloadJob::OnSocket(int fd, bool open) {
    std::lock_guard lock(sockMu_);
    if (open) {
        sockets_.insert(fd);
        // Dispose may have come before the socket existed.
        if (cancel_ || aborted_) ::shutdown(fd, SHUT_RDWR);
    } else {
        sockets_.erase(fd);
    }
}

void HttpDownloadJob::ShutDownSockets() {
    {
        std::lock_guard lock(sockMu_);
        for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
    }
    std::lock_guard lock(sleepMu_);
    sleepCv_.notify_all();
}

void HttpDownloadJob::Dispose() {
    {
        std::lock_guard lock(mu_);
        if (disposed_) return;
        disposed_ = true;
        cancel_ = true;
        std::string ignored;
        DownloadFiles::Close(file_, &ignored);
        hash_.reset();
        memory_.reset();
        md5_.reset();
        errorMsg_.reset();
        data_.reset();
    }
    ShutDownSockets();
}

void HttpDownloadJob::Abort() {
    aborted_ = true;
    ShutDownSockets();
}

}  // namespace Game::Vek
