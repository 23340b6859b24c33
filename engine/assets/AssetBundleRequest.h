// The asynchronous load of assets from a bundle or from the built-in resources: done on a later
// frame, with the asset (or all assets) asked for, or none.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/AsyncOperation.h"

namespace vessa {

class AssetBundleRequest : public AsyncOperation {
public:
    Object* asset() const { return asset_.Get(); }
    // Every asset of a LoadAllAssetsAsync, or the one asset; destroyed ones are skipped.
    std::vector<Object*> allAssets() const {
        std::vector<Object*> out;
        for (auto& r : all_)
            if (r) out.push_back(r.Get());
        return out;
    }

private:
    friend class AssetBundle;
    friend class Resources;
    Ref<Object> asset_;
    std::vector<Ref<Object>> all_;
};

// The built-in resources' request has the same shape.
using ResourceRequest = AssetBundleRequest;

}  // namespace vessa
