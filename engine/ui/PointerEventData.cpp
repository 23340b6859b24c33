#include "engine/ui/PointerEventData.h"

#include <sstream>

#include "engine/ui/BaseRaycaster.h"

namespace vessa {

void PointerEventData::set_pointerPress(GameObject* go) {
    if (pointerPress_.Get() == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = go;
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = currentRaycast_.module.Get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pressRaycast_.module.Get();
    return m ? m->eventCamera() : nullptr;
}

std::string PointerEventData::ToString() const {
    std::ostringstream s;
    auto name = [](GameObject* g) { return g ? g->name() : std::string("null"); };
    s << "<b>Position</b>: (" << position_.x << ", " << position_.y << ")\n"
      << "<b>delta</b>: (" << delta_.x << ", " << delta_.y << ")\n"
      << "<b>eligibleForClick</b>: " << eligibleForClick_ << "\n"
      << "<b>pointerEnter</b>: " << name(pointerEnter()) << "\n"
      << "<b>pointerPress</b>: " << name(pointerPress()) << "\n"
      << "<b>lastPointerPress</b>: " << name(lastPress()) << "\n"
      << "<b>pointerDrag</b>: " << name(pointerDrag()) << "\n"
      << "<b>Use Drag Threshold</b>: " << useDragThreshold_ << "\n"
      << "<b>clickCount</b>: " << clickCount_ << "\n";
    return s.str();
}

}  // namespace vessa
