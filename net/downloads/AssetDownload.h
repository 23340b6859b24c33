// AssetDownload: an asset bundle fetched through the engine's web request into a local file, checked
// against an expected MD5 (exact text: the computed one is lower-case hex) and recompressed in place to
// the engine's runtime LZ4 form. Scripts set it up, call SendWebRequest, poll `isDone`, then read
// `errorCode`: 0 success; -2 the web request's error text; -3 "Move Temp File Error" (no file came of
// the transfer); -4 MD5 mismatch (the file is deleted with deleteExceptionFile); -5 the recompression
// failed (likewise). Each SendWebRequest starts a new run; Dispose stops the running one and leaves the
// state as it was. The step routine runs on AssetRecompressManager. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/BundleCompression.h"
#include "engine/platform/PlatformEnums.h"
#include "engine/routine/Routine.h"
#include "net/downloads/BundleFetch.h"

namespace Game::Vek {

class AssetDownload {
public:
    std::string url;
    std::string localPath;
    std::optional<std::string> checkMd5;
    vessa::ThreadPriority priority = vessa::ThreadPriority::Low;
    vessa::BundleCompression method = vessa::BundleCompression::LZ4Runtime;
    uint32_t crc = 0;
    bool recompress = true;
    bool deleteExceptionFile = true;

    AssetDownload(std::string url, std::string localPath, std::optional<std::string> md5);
    ~AssetDownload() = default;
    AssetDownload(const AssetDownload&) = delete;
    AssetDownload& operator=(const AssetDownload&) = delete;

    void SendWebRequest();
    void Dispose();

    bool isDone() const { return state_->isDone; }
    bool error() const { return state_->error; }
    int errorCode() const { return state_->errorCode; }
    const std::optional<std::string>& errorMsg() const { return state_->errorMsg; }

private:
    std::shared_ptr<BundleFetchState> state_ = std::make_shared<BundleFetchState>();
    vessa::RoutineHandle routine_;
};

}  // namespace Game::Vek
