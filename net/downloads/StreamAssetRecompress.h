// StreamAssetRecompress: a bundle packaged with the application, read through the engine's web request
// (so packaged files inside the APK work), decoded on the way with the resource cipher's mode (XOR, or
// AES with the bundle's key text), checked against an expected MD5 of the decoded content and
// recompressed in place, like AssetDownload. Its -3 text is "Load Stream Asset File Error" and its MD5
// text names the expected value "checkmd5". `receiveSize` in the MD5 text counts the bytes read, before
// decoding. Each StartRecompress starts a new run; Dispose stops the running one. Main thread.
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

class StreamAssetRecompress {
public:
    std::string streamPath;
    std::string localPath;
    std::optional<std::string> checkMd5;
    std::string bundleName;
    std::string suffix;
    vessa::ThreadPriority priority = vessa::ThreadPriority::Normal;
    vessa::BundleCompression method = vessa::BundleCompression::LZ4Runtime;
    uint32_t crc = 0;
    bool deleteExceptionFile = true;
    bool bRecompressAsset = true;

    StreamAssetRecompress(std::string streamPath, std::string localPath, std::optional<std::string> md5,
                          std::string bundleName, std::string suffix);
    ~StreamAssetRecompress() = default;
    StreamAssetRecompress(const StreamAssetRecompress&) = delete;
    StreamAssetRecompress& operator=(const StreamAssetRecompress&) = delete;

    void StartRecompress();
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
