// A loaded asset bundle (engine object). Bundles load from a file or from bytes in memory,
// synchronously or asynchronously (read and decompressed on a worker thread, with progress); a
// missing or invalid input gives no bundle and an error line, never a crash. Assets are decoded on
// demand and cached: loading the same asset twice gives the same object until it is destroyed.
//
// Names: an asset is found by its full table name ("Lua/LuaCore"), then by that name ignoring case,
// then by its last path segment ignoring case ("luacore"). The kind asked for is a class: an asset
// matches when its class is that class or derives from it (Object matches every asset).
//
// Unload(false) drops the bundle and keeps what was loaded from it; Unload(true) also destroys every
// object loaded from it, wherever it is still referenced. Main thread only, except the background
// work of the asynchronous operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleRecompressOperation.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/BundleImage.h"
#include "engine/core/Object.h"

namespace vessa {

class AssetBundle : public Object {
    VESSA_OBJECT(AssetBundle, Object)
public:
    // ---- loading bundles ----
    static AssetBundle* LoadFromFile(const std::string& path);
    static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

    // Rewrites the bundle file `inputPath` in `method` form to `outputPath` (which may be the same
    // file). A non-zero `crc` must match the CRC-32 of the bundle's content. `priority` is kept on
    // the operation; the work always runs on its own thread.
    static std::shared_ptr<AssetBundleRecompressOperation> RecompressAssetBundleAsync(
        const std::string& inputPath, const std::string& outputPath,
        BundleCompression method = BundleCompression::LZ4Runtime, uint32_t crc = 0, int priority = 0);

    static void UnloadAllAssetBundles(bool unloadAllObjects);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();

    // ---- loading assets ----
    Object* LoadAsset(std::string_view name, const TypeInfo& type = Object::StaticType());
    template <class T>
    T* LoadAsset(std::string_view name) {
        return static_cast<T*>(LoadAsset(name, T::StaticType()));
    }
    // Completes on a later frame (decoding runs on the main thread then).
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name,
                                                       const TypeInfo& type = Object::StaticType());
    std::vector<Object*> LoadAllAssets(const TypeInfo& type = Object::StaticType());
    template <class T>
    std::vector<T*> LoadAllAssets() {
        std::vector<T*> out;
        for (Object* o : LoadAllAssets(T::StaticType())) out.push_back(static_cast<T*>(o));
        return out;
    }
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(const TypeInfo& type = Object::StaticType());

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    BundleCompression compression() const { return image_.compression; }
    uint32_t contentCrc() const { return image_.contentCrc; }

    void Unload(bool unloadAllLoadedObjects);

    // Use the Load functions; public only so Object::New can construct it.
    AssetBundle(BundleImage image, std::string name, bool listed);

protected:
    void OnObjectDestroy() override;

private:
    friend class BuiltinResources;
    struct LoadState;
    static std::shared_ptr<AssetBundleCreateRequest> StartLoad(std::shared_ptr<LoadState> state,
                                                               bool fromFile);
    // A bundle outside the list of loaded bundles (the built-in resources' own).
    static AssetBundle* Open(BundleImage image, std::string name, bool listed);
    // Index of the entry, or -1. With exactOnly, only the full table name counts.
    int FindEntry(std::string_view name, const TypeInfo& type, bool exactOnly) const;
    Object* LoadEntry(size_t index);
    // What a decoded asset refers to: by name as LoadAsset, and shaders also by declared name.
    Object* LoadDependency(const std::string& name, const TypeInfo& type);

    BundleImage image_;
    std::vector<int> loaded_;  // per entry: id of the object decoded from it, 0 for none
    std::unordered_map<std::string, std::vector<uint32_t>> byLowerName_;
    bool listed_ = true;
};

}  // namespace vessa
