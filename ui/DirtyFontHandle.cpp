#include "ui/DirtyFontHandle.h"

#include "engine/core/GameObject.h"
#include "ui/DirtyFontHandleManager.h"

namespace Game::Vek {

void DirtyFontHandle::Awake() {
    text = gameObject()->GetComponent<vessa::Text>();
}

void DirtyFontHandle::OnEnable() {
    if (DirtyFontHandleManager* m = DirtyFontHandleManager::Instance()) m->AddDirtyFontHandle(this);
}

void DirtyFontHandle::OnDisable() {
    if (DirtyFontHandleManager* m = DirtyFontHandleManager::Instance()) m->RemoveDirtyFontHandle(this);
}

void DirtyFontHandle::OnDestroy() {
    text = nullptr;
    if (DirtyFontHandleManager* m = DirtyFontHandleManager::Instance()) m->RemoveDirtyFontHandle(this);
}

bool DirtyFontHandle::isFont(const vessa::Font* font) const {
    vessa::Text* t = text.Get();
    return t && font && t->font() == font;
}

void DirtyFontHandle::SetDirty() {
    vessa::Text* t = text.Get();
    if (!t) return;
    t->FontTextureChanged();
    t->SetAllDirty();
}

}  // namespace Game::Vek
