#include "engine/assets/Resources.h"

#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetTracker.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/BuiltinResources.h"

namespace vessa {

namespace {
// Path -> ids of the objects loaded for it (one per kind asked for).
std::map<std::string, std::vector<int>, std::less<>>& Cache() {
    static std::map<std::string, std::vector<int>, std::less<>> cache;
    return cache;
}
int gUnloadCalls = 0;
int gLastUnloaded = 0;
}  // namespace

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) {
        std::erase_if(it->second, [](int id) { return Object::FindByInstanceID(id) == nullptr; });
        for (int id : it->second) {
            Object* o = Object::FindByInstanceID(id);
            if (o->GetType().IsA(type)) return o;
        }
    }
    Object* o = BuiltinResources::Create(path, type);
    if (!o) return nullptr;
    cache[std::string(path)].push_back(o->GetInstanceID());
    return o;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const TypeInfo& type) {
    auto op = std::make_shared<ResourceRequest>();
    AssetWorker::RunNextFrame([op, p = std::string(path), t = &type](bool cancelled) {
        if (!cancelled) {
            op->asset_ = Load(p, *t);
            if (op->asset_) op->all_.push_back(op->asset_);
        }
        op->MarkDone();
    });
    return op;
}

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    ++gUnloadCalls;
    gLastUnloaded = AssetTracker::DestroyUnused();
    for (auto it = Cache().begin(); it != Cache().end();) {
        std::erase_if(it->second, [](int id) { return Object::FindByInstanceID(id) == nullptr; });
        it = it->second.empty() ? Cache().erase(it) : std::next(it);
    }
    auto op = std::make_shared<AsyncOperation>();
    op->MarkDone();
    return op;
}

int Resources::unloadUnusedAssetsCount() {
    return gUnloadCalls;
}
int Resources::lastUnloadedAssetCount() {
    return gLastUnloaded;
}

}  // namespace vessa
