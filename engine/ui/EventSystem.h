// The UI event system: each frame (the Events phase, before Update) the current event system lets
// its input module turn this frame's input into events. It keeps the selected object, raycasts all
// enabled raycasters for a pointer and sorts the hits front to back: by event camera depth (higher
// first) and the raycasters' sort and render priorities when they come from different raycasters,
// then sorting layer, sorting order, draw depth (higher first), distance (nearer first) and the order
// found. A drag starts once the pointer moved pixelDragThreshold pixels from its press.
#pragma once

#include <vector>

#include "engine/ui/BaseEventData.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class PointerEventData;

class EventSystem : public UIBehaviour {
    VESSA_OBJECT(EventSystem, UIBehaviour)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o);

    // The first enabled event system, unless one was made current.
    static EventSystem* current();
    static void set_current(EventSystem* es);

    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void set_sendNavigationEvents(bool on) { sendNavigationEvents_ = on; }
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void set_pixelDragThreshold(int px) { pixelDragThreshold_ = px; }
    GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
    void set_firstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    BaseInputModule* currentInputModule() const { return currentModule_.Get(); }
    bool alreadySelecting() const { return selecting_; }
    bool isFocused() const { return focused_; }

    // Deselects the old object and selects the new one (select / deselect events); ignored while a
    // selection is already being made.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    // True when the pointer (-1: the left mouse button; a finger id for touches) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Finds the input modules on this object again (modules call it when enabled or disabled).
    void UpdateModules();
    // One frame of event processing (the Events phase hook calls it on the current system).
    void Tick();

    static bool RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override { focused_ = focused; }

private:
    bool sendNavigationEvents_ = true;
    int pixelDragThreshold_ = 10;
    Ref<GameObject> firstSelected_, selected_;
    Ref<BaseInputModule> currentModule_;
    std::vector<Ref<BaseInputModule>> modules_;
    bool selecting_ = false;
    bool focused_ = true;
    bool started_ = false;
};

}  // namespace vessa
