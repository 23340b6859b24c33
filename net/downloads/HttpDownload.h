// HttpDownload: an HTTP(S) GET of one file to a path on the device, run once per object on the process
// thread pool (or on a thread of its own) through libcurl. The body is streamed into the file (by
// default a "_tmpfile" beside it, moved into place at the end) with an MD5 computed on the way (on a
// helper thread for large bodies), an optional copy in memory and an optional speed limit, whose waits
// come after every read of up to `buffSize` bytes. Scripts set the public fields, call SendWebRequest,
// poll `isDone` and then read the outcome: `errorCode` 0 on success, the HTTP status for a response
// other than 200, -2 when no response came (also for a job that could not start: bad address, unusable
// path), -3 when the body could not be read or written, -4 when the finished file could not be moved
// into place. On every failure the file being written is closed, and deleted with deleteExceptionFile.
//
// Threads: set-up, SendWebRequest and Dispose on the main thread. The transfer writes the state on its
// own thread; every getter may be called while it runs, and `isDone` is published last, so a script
// that reads it true sees the final values of the rest. The job's state is shared between this object
// and the transfer and guarded by one lock per job: Dispose waits for a step in progress, marks the
// job disposed (later callbacks change nothing), cuts the connection, and lets go of the file, hash
// and memory copy; destroying the object mid-transfer is safe. Files on disk are left as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/Clock.h"

namespace Game::Vek {

class HttpDownloadJob;

class HttpDownload {
public:
    // ---- process-wide settings (read when a job starts) ----
    static inline int httpVersion = 11;  // 11: HTTP/1.1; anything else HTTP/1.0
    static inline std::string DefaultUserAgent =
        "Mozilla/5.0(Windows NT 6.1;Win64) AppleWebKit/537.36(KHTML,like Gecko) Chrome/58.0.3029.100 "
        "Safari/537.36";
    static inline int buffSize = 4096;
    static inline int DefaultFlushWriteBytes = 2100000000;

    // Maximum worker threads of the process thread pool. Transfers complete on the worker that runs
    // them, so there is no separate completion pool and `complete` only has to be positive.
    static bool SetThreadPoolParams(int work, int complete);

    // ---- settings of this job (read when it starts) ----
    bool useThreadPool = true;
    int threadPriority = 2;  // dedicated thread: 0 lowest .. 2 normal .. 4 highest
    bool deleteExceptionFile = true;
    bool bKeeyBytes = false;
    bool dynamicCheckMD5 = true;
    int requestTimeOut = 100000;    // ms to obtain the response; 0 or less: no limit
    int readWriteTimeOut = 100000;  // ms without body bytes; 0 or less: no limit
    bool createTempFile = true;
    int flushBytesValue = DefaultFlushWriteBytes;
    int writeBufferValue = 262144;
    bool writeAsync = false;  // file buffer of writeBufferValue bytes instead of 64 KiB
    bool flushToDisk = true;
    double limitSpeed = 0;  // KiB/s; 0 or less: no limit
    std::string url;
    std::string savePath;

    HttpDownload();
    HttpDownload(std::string url, std::string savePath);
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // Starts the job; a job runs once, later calls (and calls after Dispose) do nothing.
    void SendWebRequest();
    void Dispose();

    // ---- state ----
    bool isDone() const;
    bool error() const;
    int errorCode() const;
    // "Unknow error, Not Finish" until the job ends, none on success.
    std::optional<std::string> errorMsg() const;
    // The response's content length, -1 when the server sent none.
    int totalSize() const;
    int downloadSize() const;
    float progress() const;
    // The body, with bKeeyBytes, once it has arrived whole.
    std::optional<std::vector<uint8_t>> data() const;
    // Lower-case hex MD5 of the body, with dynamicCheckMD5, once it has arrived whole.
    std::optional<std::string> md5() const;
    // KiB per second over the transfer so far; 0 unless running.
    float downSpeed() const;

    // ---- for tests and shut-down ----
    // The clock for the start time, the speed measurement and the speed limit's waits (default: the
    // monotonic clock and real, interruptible sleeps). Set before SendWebRequest.
    void SetClock(std::shared_ptr<vessa::IClock> clock);
    // True while a thread still works on this job (also after Dispose, until it has let go).
    bool IsTransferRunning() const;

private:
    std::shared_ptr<HttpDownloadJob> job_;
    std::thread thread_;  // the dedicated thread, when useThreadPool is off
    bool sent_ = false;
    bool disposed_ = false;
};

}  // namespace Game::Vek
