#include "ui/DirtyFontHandleManager.h"

#include <algorithm>

#include "ui/DirtyFontHandle.h"

namespace Game::Vek {

namespace {
vessa::Ref<DirtyFontHandleManager>& m_instance() {
    static auto* ref = new vessa::Ref<DirtyFontHandleManager>();  // no engine handle may run at exit
    return *ref;
}

template <class T>
bool Contains(const std::vector<vessa::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const vessa::Ref<T>& r) { return r.Get() == item; });
}

template <class T>
void Erase(std::vector<vessa::Ref<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const vessa::Ref<T>& r) { return r.Get() == item; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

DirtyFontHandleManager* DirtyFontHandleManager::Instance() {
    return m_instance().Get();
}

void DirtyFontHandleManager::Awake() {
    m_instance() = this;
    vessa::Font::textureRebuilt().AddListener(this, &DirtyFontHandleManager::OnFontRebuild);
    listening_ = true;
}

void DirtyFontHandleManager::OnDestroy() {
    if (m_instance().Get() == this) m_instance() = nullptr;
    vessa::Font::textureRebuilt().RemoveListener(this, &DirtyFontHandleManager::OnFontRebuild);
    listening_ = false;
    m_handleList.clear();
    m_textList.clear();
    dirtyFonts.clear();
    isDirty = false;
}

void DirtyFontHandleManager::AddDirtyFontHandle(DirtyFontHandle* handle) {
    if (handle && !Contains(m_handleList, handle)) m_handleList.emplace_back(handle);
}

void DirtyFontHandleManager::AddTextHandle(vessa::Text* text) {
    if (text && !Contains(m_textList, text)) m_textList.emplace_back(text);
}

void DirtyFontHandleManager::RemoveDirtyFontHandle(DirtyFontHandle* handle) {
    Erase(m_handleList, handle);
}
void DirtyFontHandleManager::RemoveTextHandle(vessa::Text* text) {
    Erase(m_textList, text);
}

void DirtyFontHandleManager::OnFontRebuild(vessa::Font* font) {
    if (!font) return;
    isDirty = true;
    if (!Contains(dirtyFonts, font)) dirtyFonts.emplace_back(font);
}

void DirtyFontHandleManager::LateUpdate() {
    if (!isDirty) return;
    vessa::Font* font = nullptr;
    while (!font && !dirtyFonts.empty()) {  // a font destroyed since its rebuild is dropped
        font = dirtyFonts.front().Get();
        dirtyFonts.erase(dirtyFonts.begin());
    }
    isDirty = !dirtyFonts.empty();
    if (!font) return;
    for (size_t i = m_handleList.size(); i-- > 0;) {
        if (i >= m_handleList.size()) continue;  // a refresh removed entries behind us
        DirtyFontHandle* h = m_handleList[i].Get();
        if (!h) {
            m_handleList.erase(m_handleList.begin() + static_cast<long>(i));
        } else if (h->isFont(font)) {
            h->SetDirty();
        }
    }
    for (size_t i = m_textList.size(); i-- > 0;) {
        if (i >= m_textList.size()) continue;
        vessa::Text* t = m_textList[i].Get();
        if (!t) {
            m_textList.erase(m_textList.begin() + static_cast<long>(i));
        } else if (t->font() == font) {
            t->FontTextureChanged();
            t->SetAllDirty();
        }
    }
}

std::vector<vessa::Font*> DirtyFontHandleManager::pendingFonts() const {
    std::vector<vessa::Font*> out;
    for (const auto& ref : dirtyFonts)
        if (vessa::Font* f = ref.Get()) out.push_back(f);
    return out;
}

}  // namespace Game::Vek
