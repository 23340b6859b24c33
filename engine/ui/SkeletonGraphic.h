// SkeletonGraphic: the stand-in for a skeletal-animation UI graphic. The real one belongs to a
// separate animation runtime; here it is a maskable graphic with a material and nothing simulated
// (no skeleton, no mesh of its own beyond the graphic's quad). Framework code reads and writes its
// material (clip rectangles, keywords), which is all it uses of the real one.
#pragma once

#include "engine/ui/MaskableGraphic.h"

namespace vessa {

class SkeletonGraphic : public MaskableGraphic {
    VESSA_OBJECT(SkeletonGraphic, MaskableGraphic)
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic&) = default;
};

}  // namespace vessa
