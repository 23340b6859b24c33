// UIGradient: a vertical colour gradient over any UI graphic: each vertex takes the colour between
// bottomColor (at the mesh's lowest vertex) and topColor (at its highest) by its height; a flat mesh
// is all bottomColor.
#pragma once

#include "engine/math/Color.h"
#include "engine/ui/BaseMeshEffect.h"

class UIGradient : public vessa::BaseMeshEffect {
    VESSA_OBJECT(UIGradient, vessa::BaseMeshEffect)
public:
    UIGradient() = default;
    UIGradient(const UIGradient&) = default;

    void ModifyMesh(vessa::VertexHelper& vh) override;

    vessa::Color topColor = vessa::Color::white();
    vessa::Color bottomColor = vessa::Color::black();
};
