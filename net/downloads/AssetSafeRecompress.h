// AssetSafeRecompress: recompression of a bundle file on the device that works from a backup copy,
// "<fromPath>_tmp": the source is copied, deleted, and rewritten from the copy to toPath. On failure
// toPath is deleted with deleteExceptionFile, and with failRevert the backup is copied back to
// fromPath; the backup is removed at the end. `result` says how it went: "recompress not finish, no
// result" while running, "recompress fromPath file not exist" (one frame after the start),
// "recompress copy backup file fail", or the name of the engine's result code. Each StartRecompress
// starts a new run. Dispose clears the state and the paths; a run in progress still finishes its file
// steps but reports nothing any more. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetBundleRecompressOperation.h"
#include "engine/assets/BundleCompression.h"
#include "engine/platform/PlatformEnums.h"
#include "engine/routine/Routine.h"

namespace Game::Vek {

class AssetSafeRecompress {
public:
    std::string fromPath;
    std::string toPath;
    vessa::BundleCompression method = vessa::BundleCompression::LZ4Runtime;
    vessa::ThreadPriority priority = vessa::ThreadPriority::Low;
    uint32_t crc = 0;
    bool failRevert = false;
    bool deleteExceptionFile = true;

    AssetSafeRecompress(std::string fromPath, std::string toPath);
    AssetSafeRecompress(const AssetSafeRecompress&) = delete;
    AssetSafeRecompress& operator=(const AssetSafeRecompress&) = delete;

    void StartRecompress();
    void Dispose();

    bool isDone() const { return state_->isDone; }
    bool success() const { return state_->success; }
    const std::shared_ptr<vessa::AssetBundleRecompressOperation>& option() const { return state_->option; }
    const std::optional<std::string>& result() const { return state_->result; }

private:
    struct State {
        bool isDone = false;
        bool success = false;
        std::optional<std::string> result;
        std::shared_ptr<vessa::AssetBundleRecompressOperation> option;
        int run = 0;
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
