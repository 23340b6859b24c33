// A component with an enabled switch and step routines. Disabling it stops its per-frame callbacks
// but not its routines; deactivating its object, or destroying it, stops them.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace vessa {

class Behaviour : public Component {
    VESSA_OBJECT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool IsEnabledSelf() const override { return enabled_; }

    // Runs `routine` up to its first wait; it then belongs to this component. Starting a routine
    // on a component whose object is inactive logs an error and gives an invalid handle.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

private:
    bool enabled_ = true;
};

}  // namespace vessa
