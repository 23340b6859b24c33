// Resource::EncryptLoadInfo: one load request of the encrypted asset loader and its result, polled by
// the caller until isDone. A request names a resource (bundle requests: path and suffix; texture
// requests: a full path the engine's web request can read; setting-file requests: a setting file of
// the packaged root), says what it wants (loadMode: bundle, bytes or both) and, once done, carries
// the bundle, the texture, the decoded bytes or an error text.
//
// The request owns nothing: a bundle or texture handed over belongs to the caller. Dispose cancels
// at any time (fields cleared, bValid false, isDone false); a stage that finishes after the cancel
// unloads what it got and leaves the request not done. Requests are shared between the caller and
// the loader's step routine, so they are made by the New... factories (std::shared_ptr). Every
// start operation goes through EncryptLoadManager::Instance(), which must exist. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"

namespace Resource {

class EncryptLoadInfo : public std::enable_shared_from_this<EncryptLoadInfo> {
public:
    using Bytes = std::vector<uint8_t>;
    using OptText = std::optional<std::string>;

    // loadInfoType values.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kBundle = 1;
    static constexpr int32_t kStreamTexture = 2;
    static constexpr int32_t kStreamSetting = 3;

    // Declaration order is the scripts' field order.
    bool bValid = true;
    OptText bundlePath;
    OptText suffix;
    bool isDone = false;
    OptText error;
    vessa::Ref<vessa::AssetBundle> bundle;
    vessa::Ref<vessa::Texture2D> texture;
    std::optional<Bytes> bytes;
    float progress = 0;
    int32_t loadMode = 0;
    OptText loadDirectPath;
    int32_t loadInfoType = kPlain;

    // Type 1; the suffix, or ".assetbundle" when none. loadMode stays 0 for the caller to set.
    static std::shared_ptr<EncryptLoadInfo> NewLoadBundle(OptText bundlePath, OptText suffix);
    // Type 2; streamPath is used as it stands.
    static std::shared_ptr<EncryptLoadInfo> NewLoadStreamTexture(OptText streamPath);
    // Type 3; loadDirectPath = packaged root + ResourcePath::GetStreamSettingPath(resName, resExt).
    static std::shared_ptr<EncryptLoadInfo> NewLoadStreamSettingAssets(const std::string& resName,
                                                                       OptText resExt);

    // Cancels and clears; loadMode stays; nothing is unloaded.
    void Dispose();

    void StartLoadAssetBundle();
    void StartLoadLocalAssetBundle();
    void StartLoadStreamAssetBundle();
    void StartLoadAssetBundle_Sync();
    void StartLoadLocalAssetBundle_Sync();
    void StartLoadStreamAssetBundle_Sync();
    void StartLoadStreamTexture();
    void StartLoadStreamTexture_Sync();
    std::optional<Bytes> StartLoadGameSettingResBytes();
    void CopyGameSettingResToPath(const std::string& savePth);

    // What the load mode asks for: a bundle in modes 0 and 2, bytes in modes 1 and 2.
    bool WantsBundle() const { return loadMode == 0 || loadMode == 2; }
    bool WantsBytes() const { return loadMode == 1 || loadMode == 2; }
    // `text` with {0} = bundlePath and {1} = suffix (none reads as the empty text).
    std::string FormatText(std::string_view text) const;
    // progress 1 and isDone true.
    void Finish() {
        progress = 1;
        isDone = true;
    }

    EncryptLoadInfo() = default;

private:
    std::shared_ptr<EncryptLoadInfo> Self();
};

using EncryptLoadInfoPtr = std::shared_ptr<EncryptLoadInfo>;

}  // namespace Resource
