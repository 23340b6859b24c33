// One part of a model for the model LOD manager: its renderers by level (index = level). A plain
// record; missing entries are allowed and skipped.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

class ModelLodMesh {
public:
    std::vector<vessa::Ref<vessa::Renderer>> renders;
};
