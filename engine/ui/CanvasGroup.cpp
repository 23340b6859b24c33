#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace vessa {

void CanvasGroup::set_interactable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    Notify();
}

void CanvasGroup::Notify() {
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<Component*> all;
    go->GetComponentsInChildren(UIBehaviour::StaticType(), false, all);
    for (Component* c : all) {
        try {
            static_cast<UIBehaviour*>(c)->OnCanvasGroupChanged();
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + ".OnCanvasGroupChanged");
        }
    }
}

}  // namespace vessa
