// Resources by path from the registry compiled into the client (BuiltinResources). A loaded
// resource is cached: loading its path again gives the same object while it lives. A path nobody
// registered, or of another kind than asked, gives none.
//
// UnloadUnusedAssets destroys every unused asset. An asset is one the asset system made (loaded
// from a bundle, or a built-in resource); it is used while at least one handle (Ref<T>) to it
// exists anywhere: in a component, a material, a script binding, a pending request. Raw pointers
// do not count, so code that keeps an asset across the call keeps a Ref. Objects built from a
// template are not assets and are never touched. The work is done within the call; the returned
// operation is already done.
#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/AssetBundleRequest.h"
#include "engine/core/Object.h"
#include "engine/routine/AsyncOperation.h"

namespace vessa {

class Resources {
public:
    static Object* Load(std::string_view path, const TypeInfo& type = Object::StaticType());
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, T::StaticType()));
    }
    // Completes on a later frame.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path,
                                                      const TypeInfo& type = Object::StaticType());

    static AsyncOperationPtr UnloadUnusedAssets();
    // How often UnloadUnusedAssets was called, and how many assets the last call destroyed.
    static int unloadUnusedAssetsCount();
    static int lastUnloadedAssetCount();
};

}  // namespace vessa
