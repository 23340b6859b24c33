#include "ui/NonBreakingSpaceText.h"

#include "engine/core/GameObject.h"

using namespace vessa;

const std::string NonBreakingSpaceText::noBrekingSpace = "\xC2\xA0";

void NonBreakingSpaceText::Awake() {
    textComponent = gameObject()->GetComponent<Text>();
    if (Text* t = textComponent.Get()) {
        Ref<NonBreakingSpaceText> self(this);
        callback_ = t->RegisterDirtyVerticesCallback([self] {
            if (NonBreakingSpaceText* s = self.Get()) s->OnTextChange();
        });
    }
}

void NonBreakingSpaceText::OnDestroy() {
    if (Text* t = textComponent.Get(); t && callback_) t->UnregisterDirtyVerticesCallback(callback_);
    callback_ = 0;
}

void NonBreakingSpaceText::OnTextChange() {
    Text* t = textComponent.Get();
    if (!t || t->text().find(' ') == std::string::npos) return;
    std::string out;
    out.reserve(t->text().size() * 2);
    for (char c : t->text()) {
        if (c == ' ')
            out += noBrekingSpace;
        else
            out += c;
    }
    t->set_text(out);
}
