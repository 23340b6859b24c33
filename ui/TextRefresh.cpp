#include "ui/TextRefresh.h"

#include "engine/core/GameObject.h"

namespace Game::Vek {

void TextRefresh::Awake() {
    m_text = gameObject()->GetComponent<vessa::Text>();
    if (vessa::Text* t = m_text.Get()) lastcontent = t->text();
}

void TextRefresh::LateUpdate() {
    vessa::Text* t = m_text.Get();
    if (!t || t->text() == lastcontent) return;
    lastcontent = t->text();
    t->SetAllDirty();
}

}  // namespace Game::Vek
