#include "engine/ui/Shadow.h"

#include "engine/ui/VertexHelper.h"

namespace vessa {

void Shadow::set_effectColor(const Color& c) {
    effectColor_ = c;
    Refresh();
}

void Shadow::set_effectDistance(const Vector2& d) {
    effectDistance_ = Vector2(Mathf::Clamp(d.x, -600.0f, 600.0f), Mathf::Clamp(d.y, -600.0f, 600.0f));
    Refresh();
}

void Shadow::set_useGraphicAlpha(bool on) {
    useGraphicAlpha_ = on;
    Refresh();
}

void Shadow::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x,
                                  float y) const {
    if (start < 0 || end > static_cast<int>(verts.size()) || start >= end) return;
    verts.reserve(verts.size() + (end - start));
    for (int i = start; i < end; ++i) {
        UIVertex v = verts[i];
        verts.push_back(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = color;
        if (useGraphicAlpha_) c.a = static_cast<uint8_t>((c.a * verts[i].color.a) / 255);
        v.color = c;
        verts[i] = v;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ApplyShadow(stream, effectColor_, 0, static_cast<int>(stream.size()), effectDistance_.x, effectDistance_.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace vessa
