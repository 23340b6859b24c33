#include "engine/io/LocalTransfer.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/ApkArchive.h"

namespace vessa {

namespace {

TransferOutcome Failed(const char* text) {
    TransferOutcome o;
    o.result = WebRequestResult::ConnectionError;
    o.error = text;
    return o;
}

TransferOutcome Ended(bool completed, TransferSink& sink) {
    if (completed) return {WebRequestResult::Success, {}, 200};
    if (sink.Cancelled()) return Failed(web_error::kAborted);  // the request tells abort from refusal
    TransferOutcome o{WebRequestResult::DataProcessingError, web_error::kDataProcessing, 200};
    return o;
}

TransferOutcome ReadFile(const std::string& path, TransferSink& sink) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Failed(web_error::kCannotConnect);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return Failed(web_error::kCannotConnect);
    uint64_t size = std::filesystem::file_size(path, ec);
    sink.OnResponse(200, {});
    if (!ec) sink.OnContentLength(size);
    std::vector<uint8_t> buf(LocalTransfer::kChunkSize);
    for (;;) {
        if (sink.Cancelled()) return Ended(false, sink);
        size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n > 0 && !sink.OnData(buf.data(), n)) return Ended(false, sink);
        if (n < buf.size()) {
            if (std::ferror(f.get())) return Failed(web_error::kReceive);
            return Ended(true, sink);
        }
    }
}

TransferOutcome ReadEntry(const FileUrl& url, TransferSink& sink) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(url.path(), ec)) return Failed(web_error::kCannotConnect);
    auto apk = ApkArchive::Open(url.path());
    if (!apk || !apk->Exists(url.entry())) return Failed(web_error::kCannotConnect);
    bool refused = false;
    bool ok = apk->ReadChunks(
        url.entry(), LocalTransfer::kChunkSize,
        [&](uint64_t size) {
            sink.OnResponse(200, {});
            sink.OnContentLength(size);
        },
        [&](const uint8_t* data, size_t n) {
            if (sink.Cancelled() || !sink.OnData(data, n)) {
                refused = true;
                return false;
            }
            return true;
        });
    if (!ok && !refused) return Failed(web_error::kReceive);
    return Ended(ok, sink);
}

}  // namespace

TransferOutcome LocalTransfer::Run(const FileUrl& url, TransferSink& sink) {
    switch (url.kind()) {
        case FileUrl::Kind::Local:
            return ReadFile(url.path(), sink);
        case FileUrl::Kind::Packaged:
            return ReadEntry(url, sink);
        default:
            return Failed(web_error::kUnsupported);
    }
}

}  // namespace vessa
