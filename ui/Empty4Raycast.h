// VessaEngine.UI.Empty4Raycast: a graphic that draws nothing but is still a raycast target, for
// invisible click areas and input blockers. It uses the current (non-legacy) mesh generation.
#pragma once

#include "engine/ui/MaskableGraphic.h"

namespace vessa::UI {

class Empty4Raycast : public MaskableGraphic {
    VESSA_OBJECT(Empty4Raycast, MaskableGraphic)
public:
    Empty4Raycast() { useLegacyMeshGeneration_ = false; }
    Empty4Raycast(const Empty4Raycast&) = default;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace vessa::UI
