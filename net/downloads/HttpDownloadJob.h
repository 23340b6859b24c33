// HttpDownloadJob: the state and the transfer of one HttpDownload, shared between the script-facing
// object and the thread that runs it, so either may go first. One lock guards the steps (response,
// each body chunk, the end) and Dispose: a step tests the disposed mark under it, Dispose sets the mark
// and lets go of the file under it, so no step touches a closed file and none changes the state after
// Dispose. The numbers scripts poll are atomics; the texts and the body copy are read under the lock;
// `isDone` is stored last with release order. libcurl runs the transfer on the calling thread; its
// callbacks are the steps. Internal to HttpDownload.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "launcher/crypto/Md5.h"
#include "net/downloads/Md5Pipe.h"

namespace Game::Vek {

class HttpDownloadJob : public std::enable_shared_from_this<HttpDownloadJob> {
public:
    static constexpr const char* kNotFinished = "Unknow error, Not Finish";

    // The job's settings, copied when it starts so scripts may change the fields afterwards.
    struct Settings {
        std::string url, savePath, userAgent;
        bool http11 = true;
        bool deleteExceptionFile = true;
        bool keepBytes = false;
        bool checkMd5 = true;
        bool createTempFile = true;
        bool writeAsync = false;
        bool flushToDisk = true;
        int bufferSize = 4096;
        int requestTimeOutMs = 100000;
        int readWriteTimeOutMs = 100000;
        int64_t flushBytes = 2100000000;
        int writeBuffer = 262144;
        double limitSpeed = 0;
    };

    HttpDownloadJob() = default;
    ~HttpDownloadJob();
    HttpDownloadJob(const HttpDownloadJob&) = delete;
    HttpDownloadJob& operator=(const HttpDownloadJob&) = delete;

    // Main thread: the state of a started job, the start time, and a place in the shut-down list.
    void Begin(Settings settings);
    // The whole job on the calling thread: start step, transfer, end. Never throws.
    void Run();
    // Ends a job whose thread could not be had.
    void FailToStart(const std::string& why);
    void Dispose();
    // Process shut-down: the job ends as if the connection had dropped.
    void Abort();

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool error() const { return error_.load(std::memory_order_relaxed); }
    int errorCode() const { return errorCode_.load(std::memory_order_relaxed); }
    std::optional<std::string> errorMsg() const;
    int64_t totalSize() const { return totalSize_.load(std::memory_order_relaxed); }
    int64_t downloadSize() const { return downloadSize_.load(std::memory_order_relaxed); }
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    std::optional<std::vector<uint8_t>> data() const;
    std::optional<std::string> md5() const;
    float downSpeed() const;

    std::shared_ptr<vessa::IClock> clock;  // set before Begin; null: the monotonic clock
    std::atomic<bool> running{false};

private:
    friend struct HttpDownloadCurl;

    double NowMs() const;
    void Sleep(int ms);
    // The steps; each runs with mu_ held.
    bool StartStep(std::string* why);
    bool ResponseStep(long status);
    void EndOfBody();
    void EndFailure(int code, std::string message);
    void SetEnd(int code, std::optional<std::string> message);
    // Speed limit after a chunk (outside the lock).
    void LimitSpeed();

    // Transfer callbacks (worker thread).
    size_t OnHeader(const char* data, size_t n);
    size_t OnBody(const char* data, size_t n);
    bool ReadStep(const char* data, size_t n);
    void StartWriteBack(size_t n);
    bool ShouldStop();
    void OnSocket(int fd, bool open);
    void ShutDownSockets();

    Settings s_;
    std::atomic<bool> started_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> error_{false};
    std::atomic<int> errorCode_{-1};
    std::atomic<int64_t> totalSize_{0};
    std::atomic<int64_t> downloadSize_{0};
    std::atomic<float> progress_{0};
    std::atomic<double> startMs_{0};
    std::atomic<bool> cancel_{false};   // disposed: stop quietly
    std::atomic<bool> aborted_{false};  // shut-down: stop as a failure

    mutable std::mutex mu_;  // the per-job lock
    bool disposed_ = false;
    bool ended_ = false;
    std::optional<std::string> errorMsg_{kNotFinished};
    std::optional<std::string> md5_;
    std::optional<std::vector<uint8_t>> data_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> fileBuffer_;
    std::string writePath_;
    std::optional<Md5Pipe> hash_;
    std::optional<std::vector<uint8_t>> memory_;

    // Worker-only transfer state.
    bool responseHandled_ = false;
    bool sawLocation_ = false;
    bool timedOut_ = false;
    std::string reason_;       // reason phrase of the last status line
    std::string readFailure_;  // why a body step stopped the transfer
    int64_t flushCount_ = 0;
    int64_t synced_ = 0, unsynced_ = 0;
    int countdown_ = 0;
    int waitMs_ = 0;
    std::chrono::steady_clock::time_point sentAt_, lastData_;
    void* curl_ = nullptr;

    std::mutex sleepMu_;
    std::condition_variable sleepCv_;
    std::mutex sockMu_;
    std::set<int> sockets_;
};

}  // namespace Game::Vek
