#include "engine/ui/RawImage.h"

#include "engine/assets/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace vessa {

void RawImage::set_texture(Texture* t) {
    if (texture_.Get() == t) return;
    texture_ = t;
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(const Rect& r) {
    if (uvRect_ == r) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    Texture* t = texture_.Get();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vector2(t->width() * uvRect_.width, t->height() * uvRect_.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    Color32 c = color_;
    const Rect& u = uvRect_;
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0), c, Vector2(u.xMin(), u.yMin()));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0), c, Vector2(u.xMin(), u.yMax()));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0), c, Vector2(u.xMax(), u.yMax()));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0), c, Vector2(u.xMax(), u.yMin()));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace vessa
