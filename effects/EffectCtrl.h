// One entry of the delayed show and hide components: the object and its delay in seconds.
#pragma once

#include "engine/core/GameObject.h"

namespace Game::Plugin {

struct EffectCtrl {
    using TemplateRecord = void;
    vessa::Ref<vessa::GameObject> effectObj;
    float time = 0;
};

}  // namespace Game::Plugin
