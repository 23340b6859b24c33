#include "ui/UIGradient.h"

#include <algorithm>

#include "engine/ui/VertexHelper.h"

using namespace vessa;

void UIGradient::ModifyMesh(VertexHelper& vh) {
    if (!IsActive() || vh.currentVertCount() == 0) return;
    UIVertex v;
    vh.PopulateUIVertex(v, 0);
    float top = v.position.y, bottom = v.position.y;
    for (int i = 1; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    float height = top - bottom;
    if (height == 0) height = 0.000001f;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        const float t = std::clamp((v.position.y - bottom) / height, 0.0f, 1.0f);
        v.color = Color32(Color::Lerp(bottomColor, topColor, t));
        vh.SetUIVertex(v, i);
    }
}
