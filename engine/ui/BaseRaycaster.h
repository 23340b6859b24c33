// Base of the raycasters the event system asks for the objects under a pointer. Enabled raycasters
// are listed for EventSystem::RaycastAll; their event camera and priorities order the hits.
#pragma once

#include <climits>
#include <vector>

#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class Camera;
class PointerEventData;

class BaseRaycaster : public UIBehaviour {
    VESSA_OBJECT(BaseRaycaster, UIBehaviour)
public:
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The outermost enabled raycaster above this one (or this one).
    BaseRaycaster* rootRaycaster() const;

    // Enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& GetRaycasters();

protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster&) = default;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vessa
