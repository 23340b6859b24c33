// The timers shared by NcEffectDelayShow and NcEffectDelayHide: on enable every listed object is
// switched to `before` at once and to the opposite after its time (scaled seconds); disabling the
// component drops the pending timers and leaves the objects as they are. An entry naming the
// component's own object or an ancestor disables the component with it, which stops its timers:
// that is a template error.
#pragma once

#include <vector>

#include "effects/EffectCtrl.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Game::Plugin {

class NcEffectDelaySwitch : public vessa::Behaviour {
    VESSA_OBJECT(NcEffectDelaySwitch, vessa::Behaviour)
public:
    std::vector<EffectCtrl> effectCtrls;

    void OnEnable() override;
    void OnDisable() override { pending_.clear(); }
    void Update() override;

protected:
    explicit NcEffectDelaySwitch(bool show) : show_(show) {}
    NcEffectDelaySwitch(const NcEffectDelaySwitch&) = default;

private:
    struct Pending {
        vessa::Ref<vessa::GameObject> obj;
        float left;
    };
    bool Live() const { return enabled() && gameObject()->activeInHierarchy(); }
    bool show_;
    std::vector<Pending> pending_;
};

}  // namespace Game::Plugin
