// The data an event carries to its handlers: the event system and input module that sent it, the
// selected object, and a used flag a handler may set to tell later handlers it took the event.
#pragma once

#include "engine/core/GameObject.h"

namespace vessa {

class BaseInputModule;
class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void set_selectedObject(GameObject* go);

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

}  // namespace vessa
