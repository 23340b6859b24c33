// A shadow effect drawn four times, at (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of effectDistance,
// so the graphic gets an outline.
#pragma once

#include "engine/ui/Shadow.h"

namespace vessa {

class Outline : public Shadow {
    VESSA_OBJECT(Outline, Shadow)
public:
    Outline() = default;
    Outline(const Outline&) = default;
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace vessa
