// AssetRecompress: recompression of a bundle file already on the device (by default to the runtime
// LZ4 form). The source is first moved to "<fromPath>_tmp" and the engine rewrites it from there to
// toPath, so fromPath may equal toPath. On failure toPath is deleted with deleteExceptionFile, and
// with failRevert the source goes back to fromPath; without failRevert a failed run leaves no source.
// `result` names the engine's result code ("recompress option is null, no result" when the source was
// missing and nothing started). Each StartRecompress starts a new run. Dispose clears the state and the
// paths; a run in progress still finishes its file steps with the paths it began with but reports
// nothing any more. The step routine runs on AssetRecompressManager. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetBundleRecompressOperation.h"
#include "engine/assets/BundleCompression.h"
#include "engine/platform/PlatformEnums.h"
#include "engine/routine/Routine.h"

namespace Game::Vek {

class AssetRecompress {
public:
    std::string fromPath;
    std::string toPath;
    vessa::BundleCompression method = vessa::BundleCompression::LZ4Runtime;
    vessa::ThreadPriority priority = vessa::ThreadPriority::Low;
    uint32_t crc = 0;
    bool failRevert = false;
    bool deleteExceptionFile = true;

    AssetRecompress(std::string fromPath, std::string toPath);
    AssetRecompress(const AssetRecompress&) = delete;
    AssetRecompress& operator=(const AssetRecompress&) = delete;

    void StartRecompress();
    void Dispose();

    bool isDone() const { return state_->isDone; }
    const std::shared_ptr<vessa::AssetBundleRecompressOperation>& option() const { return state_->option; }
    bool success() const { return state_->option && state_->option->success(); }
    std::string result() const;

private:
    struct State {
        bool isDone = false;
        std::shared_ptr<vessa::AssetBundleRecompressOperation> option;
        int run = 0;  // a run reports only while it is the current one
    };
    struct Settings {
        std::string fromPath, toPath;
        vessa::BundleCompression method;
        int priority;
        uint32_t crc;
        bool failRevert, deleteExceptionFile;
    };
    static vessa::Routine Run(std::shared_ptr<State> state, int run, Settings settings);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Game::Vek
