// Base of the input modules: the component beside an event system that turns the frame's input into
// UI events. Helpers shared by the modules: the first valid raycast hit, the pointer enter and exit
// walk (exit from the old object up to the common ancestor, enter from the new one up to it) and the
// navigation direction of an axis.
#pragma once

#include <vector>

#include "engine/ui/AxisEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class EventSystem;
class PointerEventData;

class BaseInputModule : public UIBehaviour {
    VESSA_OBJECT(BaseInputModule, UIBehaviour)
public:
    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }
    EventSystem* eventSystem() const;

    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& o) : UIBehaviour(o) {}  // caches start empty
    void OnEnable() override;
    void OnDisable() override;

    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    BaseEventData& GetBaseEventData();
    AxisEventData& GetAxisEventData(float x, float y, float deadZone);

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    BaseEventData baseData_;
    AxisEventData axisData_;
};

}  // namespace vessa
