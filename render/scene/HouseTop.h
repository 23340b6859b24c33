// A roof marker (scene data): the renderers of a roof that fade or switch off while the ray of
// HouseTransparent crosses the roof's collider, and the objects shown meanwhile (an interior, say).
// Only markers of type Transparent are handled; a marker without renderers disables itself when it
// first runs (the roof pass does not look at that flag). Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

class HouseTop : public vessa::Behaviour {
    VESSA_OBJECT(HouseTop, vessa::Behaviour)
public:
    enum class ShowType { Transparent = 0, Occlusion = 1 };

    HouseTop() = default;

    std::vector<vessa::Ref<vessa::Renderer>> rendererList;
    std::vector<vessa::Ref<vessa::GameObject>> showList;
    ShowType showType = ShowType::Transparent;

protected:
    void Start() override;
};
