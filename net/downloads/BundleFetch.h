// BundleFetch: the step routine shared by AssetDownload and StreamAssetRecompress. It fetches a
// bundle through the engine's web request into a CustomDownloadHandler (decoding on the way when
// asked), checks the decoded MD5 against the expected text, and recompresses the file in place through
// "<localPath>_tmp", reporting through the common job state (done, error, code, text). Stopping the
// routine disposes the request and closes the handler's file. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/BundleCompression.h"
#include "engine/routine/Routine.h"

namespace Game::Vek {

struct BundleFetchState {
    static constexpr const char* kNotFinished = "Unknow error, Not Finish";
    bool isDone = false;
    bool error = false;
    int errorCode = -1;
    std::optional<std::string> errorMsg{kNotFinished};
};

struct BundleFetchRequest {
    std::string url, localPath;
    std::optional<std::string> checkMd5;
    int priority = 0;
    vessa::BundleCompression method = vessa::BundleCompression::LZ4Runtime;
    uint32_t crc = 0;
    bool recompress = true;
    bool deleteExceptionFile = true;
    bool useXor = false, useAes = false;
    std::string aesKey;
    // The texts that differ between the two jobs.
    const char* missingText = "Move Temp File Error";
    const char* md5Label = "md5";
};

class BundleFetch {
public:
    // Resets the state to "running" and starts the routine on AssetRecompressManager. Without one the
    // job ends at once with -2.
    static vessa::RoutineHandle Start(const std::shared_ptr<BundleFetchState>& state,
                                      BundleFetchRequest request, const char* name);

private:
    static vessa::Routine Run(std::shared_ptr<BundleFetchState> state, BundleFetchRequest request);
    static void End(BundleFetchState& state, int code, std::optional<std::string> message);
};

}  // namespace Game::Vek
