// The asynchronous load of a bundle (AssetBundle::LoadFromFileAsync / LoadFromMemoryAsync): progress
// while the bytes are read and decompressed on a worker thread, then done, with the bundle, or
// with none when the input was missing or invalid.
#pragma once

#include "engine/core/Object.h"
#include "engine/routine/AsyncOperation.h"

namespace vessa {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
public:
    // Main thread; none until done, and none for a failed load.
    AssetBundle* assetBundle() const { return bundle_.Get(); }

private:
    friend class AssetBundle;
    Ref<AssetBundle> bundle_;
};

}  // namespace vessa
