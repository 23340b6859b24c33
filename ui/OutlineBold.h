// OutlineBold: a shadow effect that makes a text look bold: two copies of every glyph, moved down and
// up by the effect distance's y and drawn in the effect colour, then the glyph itself. It works in a
// pooled vertex list reserved to three times the mesh, so a steady state allocates nothing.
#pragma once

#include "engine/ui/Shadow.h"

class OutlineBold : public vessa::Shadow {
    VESSA_OBJECT(OutlineBold, vessa::Shadow)
public:
    OutlineBold() = default;
    OutlineBold(const OutlineBold&) = default;

    void ModifyMesh(vessa::VertexHelper& vh) override;
};
