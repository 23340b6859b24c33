#include "engine/ui/BaseRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace {
std::vector<BaseRaycaster*>& List() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::GetRaycasters() { return List(); }

BaseRaycaster* BaseRaycaster::rootRaycaster() const {
    const BaseRaycaster* root = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
        for (Component* c : t->gameObject()->components()) {
            auto* r = dynamic_cast<BaseRaycaster*>(c);
            if (r && r->isActiveAndEnabled()) root = r;
        }
    }
    return const_cast<BaseRaycaster*>(root);
}

void BaseRaycaster::OnEnable() { detail::ListAdd(List(), this); }
void BaseRaycaster::OnDisable() { detail::ListRemove(List(), this); }

}  // namespace vessa
