#include "net/downloads/AssetRecompressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Game::Vek {

namespace {
vessa::Ref<AssetRecompressManager>& Current() {
    static vessa::Ref<AssetRecompressManager> ref;
    return ref;
}
}  // namespace

AssetRecompressManager* AssetRecompressManager::Instance() {
    AssetRecompressManager* live = Current().Get();
    if (live && !live->IsDestroyPending() && live->gameObject() && !live->gameObject()->IsDestroyPending())
        return live;
    if (!vessa::World::Current()) return nullptr;
    vessa::GameObject* host = vessa::GameObject::Create("AssetRecompressManager");
    vessa::Object::DontDestroyOnLoad(host);
    live = host->AddComponent<AssetRecompressManager>();
    Current() = live;
    return live;
}

vessa::RoutineHandle AssetRecompressManager::Run(vessa::Routine routine, const char* name) {
    AssetRecompressManager* host = Instance();
    if (!host) return {};
    return host->StartCoroutine(std::move(routine), name);
}

}  // namespace Game::Vek
