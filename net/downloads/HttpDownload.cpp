#include "net/downloads/HttpDownload.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/io/WorkerPool.h"
#include "net/downloads/DownloadFiles.h"
#include "net/downloads/HttpDownloadJob.h"

namespace Game::Vek {

namespace {

// Jobs still alive, so that a shut-down of the thread pool can cut their transfers short instead of
// waiting for them to finish.
struct LiveJobs {
    std::mutex mu;
    std::vector<std::weak_ptr<HttpDownloadJob>> jobs;
    bool hooked = false;

    void Add(const std::shared_ptr<HttpDownloadJob>& job) {
        std::lock_guard lock(mu);
        std::erase_if(jobs, [](const auto& w) { return w.expired(); });
        jobs.push_back(job);
        if (!hooked) {
            hooked = true;
            vessa::WorkerPool::Shared().AddShutdownHook([this] { AbortAll(); });
        }
    }
    void AbortAll() {
        std::vector<std::shared_ptr<HttpDownloadJob>> live;
        {
            std::lock_guard lock(mu);
            for (auto& w : jobs)
                if (auto j = w.lock()) live.push_back(std::move(j));
        }
        for (auto& j : live) j->Abort();
    }
};

LiveJobs& Live() {
    static LiveJobs* live = new LiveJobs();  // outlives the pool's own shut-down at exit
    return *live;
}

int Clamp32(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Normal-policy threads share one priority on Linux; the thread's nice value stands in for it.
// Raising it needs privileges, so that part may silently fail.
void ApplyPriority(int priority) {
    static constexpr int kNice[] = {10, 5, 0, -5, -10};
    int nice = kNice[std::clamp(priority, 0, 4)];
    if (nice != 0) (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), nice);
}

}  // namespace

bool HttpDownload::SetThreadPoolParams(int work, int complete) {
    if (work < 1 || complete < 1) return false;
    vessa::WorkerPool::Shared().SetMaxThreads(static_cast<size_t>(work));
    return true;
}

HttpDownload::HttpDownload() : job_(std::make_shared<HttpDownloadJob>()) {}

HttpDownload::HttpDownload(std::string url_, std::string savePath_) : HttpDownload() {
    url = std::move(url_);
    savePath = std::move(savePath_);
}

HttpDownload::~HttpDownload() {
    Dispose();
}

void HttpDownload::SendWebRequest() {
    if (sent_ || disposed_) return;
    sent_ = true;
    HttpDownloadJob::Settings s;
    s.url = url;
    s.savePath = DownloadFiles::Slashes(savePath);
    s.userAgent = DefaultUserAgent;
    s.http11 = httpVersion == 11;
    s.deleteExceptionFile = deleteExceptionFile;
    s.keepBytes = bKeeyBytes;
    s.checkMd5 = dynamicCheckMD5;
    s.createTempFile = createTempFile;
    s.writeAsync = writeAsync;
    s.flushToDisk = flushToDisk;
    // libcurl takes read buffers of 1 KiB to 10 MiB.
    s.bufferSize = std::clamp(buffSize, 1024, 10 * 1024 * 1024);
    s.requestTimeOutMs = requestTimeOut;
    s.readWriteTimeOutMs = readWriteTimeOut;
    s.flushBytes = flushBytesValue > 0 ? flushBytesValue : 1;
    s.writeBuffer = writeBufferValue;
    s.limitSpeed = limitSpeed;
    job_->Begin(std::move(s));
    Live().Add(job_);

    std::shared_ptr<HttpDownloadJob> job = job_;
    if (useThreadPool) {
        if (!vessa::WorkerPool::Shared().Submit([job] { job->Run(); }))
            job->FailToStart("the thread pool is shutting down");
        return;
    }
    try {
        int priority = threadPriority;
        thread_ = std::thread([job, priority] {
            ApplyPriority(priority);
            job->Run();
        });
    } catch (const std::system_error& e) {
        job->FailToStart(std::string("cannot start a thread: ") + e.what());
    }
}

void HttpDownload::Dispose() {
    disposed_ = true;
    job_->Dispose();
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

bool HttpDownload::isDone() const {
    return job_->isDone();
}
bool HttpDownload::error() const {
    return job_->error();
}
int HttpDownload::errorCode() const {
    return job_->errorCode();
}
std::optional<std::string> HttpDownload::errorMsg() const {
    return job_->errorMsg();
}
int HttpDownload::totalSize() const {
    return Clamp32(job_->totalSize());
}
int HttpDownload::downloadSize() const {
    return Clamp32(job_->downloadSize());
}
float HttpDownload::progress() const {
    return job_->progress();
}
std::optional<std::vector<uint8_t>> HttpDownload::data() const {
    return job_->data();
}
std::optional<std::string> HttpDownload::md5() const {
    return job_->md5();
}
float HttpDownload::downSpeed() const {
    return job_->downSpeed();
}

void HttpDownload::SetClock(std::shared_ptr<vessa::IClock> clock) {
    if (!sent_) job_->clock = std::move(clock);
}

bool HttpDownload::IsTransferRunning() const {
    return job_->running.load(std::memory_order_acquire);
}

}  // namespace Game::Vek
