#include "ui/DirtyFontHandleManager.h"

namespace Game::Vek {

namespace {
vessa::Ref<DirtyFontHandleManager>& Live() {
    static auto* ref = new vessa::Ref<DirtyFontHandleManager>();  // no engine handle may run at exit
    return *ref;
}
}  // namespace

DirtyFontHandleManager* DirtyFontHandleManager::Instance() {
    return Live().Get();
}

void DirtyFontHandleManager::Awake() {
    Live() = this;
    vessa::Font::textureRebuilt().AddListener(this, &DirtyFontHandleManager::OnFontRebuilt);
    listening_ = true;
}

void DirtyFontHandleManager::OnDestroy() {
    if (Live().Get() == this) Live() = nullptr;
    vessa::Font::textureRebuilt().RemoveListener(this, &DirtyFontHandleManager::OnFontRebuilt);
    listening_ = false;
    dirty_.clear();
}

void DirtyFontHandleManager::OnFontRebuilt(vessa::Font* font) {
    if (!font || IsDirty(font)) return;
    dirty_.emplace_back(font);
}

void DirtyFontHandleManager::LateUpdate() {
    dirty_.clear();
}

std::vector<vessa::Font*> DirtyFontHandleManager::dirtyFonts() const {
    std::vector<vessa::Font*> out;
    for (const auto& ref : dirty_)
        if (vessa::Font* f = ref.Get()) out.push_back(f);
    return out;
}

bool DirtyFontHandleManager::IsDirty(const vessa::Font* font) const {
    for (const auto& ref : dirty_)
        if (ref.Get() == font) return true;
    return false;
}

}  // namespace Game::Vek
