#include "engine/ui/BaseEventData.h"

#include "engine/ui/EventSystem.h"

namespace vessa {

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

void BaseEventData::set_selectedObject(GameObject* go) {
    if (eventSystem_) eventSystem_->SetSelectedGameObject(go, this);
}

}  // namespace vessa
