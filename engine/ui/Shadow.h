// A mesh effect that draws a copy of the graphic's triangles behind it, moved by effectDistance and
// coloured effectColor (times the vertex alpha when useGraphicAlpha). ApplyShadow is the copy step
// other effects reuse: for each vertex of [start, end) of a triangle list it appends a copy at the
// end and turns the vertex in place into its shadow, so the shadows draw first.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace vessa {

class Shadow : public BaseMeshEffect {
    VESSA_OBJECT(Shadow, BaseMeshEffect)
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;

    const Color& effectColor() const { return effectColor_; }
    void set_effectColor(const Color& c);
    Vector2 effectDistance() const { return effectDistance_; }
    // Each component is clamped to +-600.
    void set_effectDistance(const Vector2& d);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void set_useGraphicAlpha(bool on);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    void ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x,
                              float y) const;
    void ApplyShadow(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x, float y) const {
        ApplyShadowZeroAlloc(verts, color, start, end, x, y);
    }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

}  // namespace vessa
