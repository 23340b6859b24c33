// Makes the real screen effect of each kind, the one the component uses unless a test or benchmark
// installs its own PostProcessingBehaviour::effectMaker().
#pragma once

#include <memory>

#include "render/postfx/PostProcessingBehaviour.h"

class PostEffectMaker {
public:
    static std::unique_ptr<PostEffectBase> Make(PostEffectKind kind);
};
