// An input module for touches alone: each frame it sends the touches through the pointer rules of
// PointerInputModule and ignores the mouse and the keyboard.
#pragma once

#include "engine/ui/PointerInputModule.h"

namespace vessa {

class TouchInputModule : public PointerInputModule {
    VESSA_OBJECT(TouchInputModule, PointerInputModule)
public:
    TouchInputModule() = default;
    TouchInputModule(const TouchInputModule& o) : PointerInputModule(o), forceActive_(o.forceActive_) {}

    bool forceModuleActive() const { return forceActive_; }
    void set_forceModuleActive(bool on) { forceActive_ = on; }
    void Process() override;

private:
    bool forceActive_ = false;
};

}  // namespace vessa
