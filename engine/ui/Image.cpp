#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace vessa {

Image::Image(const Image& o)
    : MaskableGraphic(o),
      ILayoutElement(o),
      ICanvasRaycastFilter(o),
      sprite_(o.sprite_),
      override_(o.override_),
      type_(o.type_),
      preserveAspect_(o.preserveAspect_),
      fillCenter_(o.fillCenter_),
      fillMethod_(o.fillMethod_),
      fillAmount_(o.fillAmount_),
      fillClockwise_(o.fillClockwise_),
      fillOrigin_(o.fillOrigin_),
      alphaThreshold_(o.alphaThreshold_),
      ppuMultiplier_(o.ppuMultiplier_) {}

Sprite* Image::sprite() const { return sprite_.Get(); }
Sprite* Image::overrideSprite() const { return override_.Get(); }
Sprite* Image::activeSprite() const { return override_ ? override_.Get() : sprite_.Get(); }

void Image::set_sprite(Sprite* s) {
    if (sprite_.Get() == s) return;
    sprite_ = s;
    SetAllDirty();
}

void Image::set_overrideSprite(Sprite* s) {
    if (override_.Get() == s) return;
    override_ = s;
    SetAllDirty();
}

#define VESSA_IMAGE_SETTER(name, member, type) \
    void Image::set_##name(type v) {           \
        if (member == v) return;               \
        member = v;                            \
        SetVerticesDirty();                    \
    }
VESSA_IMAGE_SETTER(type, type_, Type)
VESSA_IMAGE_SETTER(preserveAspect, preserveAspect_, bool)
VESSA_IMAGE_SETTER(fillCenter, fillCenter_, bool)
VESSA_IMAGE_SETTER(fillMethod, fillMethod_, FillMethod)
VESSA_IMAGE_SETTER(fillClockwise, fillClockwise_, bool)
VESSA_IMAGE_SETTER(fillOrigin, fillOrigin_, int)
#undef VESSA_IMAGE_SETTER

void Image::set_fillAmount(float a) {
    a = Mathf::Clamp01(a);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetVerticesDirty();
}

void Image::set_pixelsPerUnitMultiplier(float m) {
    ppuMultiplier_ = std::max(0.01f, m);
    SetVerticesDirty();
}

bool Image::hasBorder() const {
    Sprite* s = activeSprite();
    return s && s->border().sqrMagnitude() > 0;
}

float Image::pixelsPerUnit() const {
    Sprite* s = activeSprite();
    float spritePpu = s ? s->pixelsPerUnit() : 100;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit() : 100;
    return spritePpu / reference * ppuMultiplier_;
}

Ref<Texture> Image::mainTexture() const {
    Sprite* s = activeSprite();
    return s && s->texture() ? Ref<Texture>(s->texture()) : Ref<Texture>();
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
    SetAllDirty();
}

float Image::preferredWidth() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().x + s->border().z) / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().y + s->border().w) / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

Vector4 Image::OuterUV() const {
    Sprite* s = activeSprite();
    Texture* t = s ? s->texture() : nullptr;
    if (!t || t->width() <= 0 || t->height() <= 0) return Vector4(0, 0, 1, 1);
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    const Rect& r = s->rect();
    return Vector4(r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h);
}

Vector4 Image::InnerUV() const {
    Sprite* s = activeSprite();
    Texture* t = s ? s->texture() : nullptr;
    if (!t || t->width() <= 0 || t->height() <= 0) return Vector4(0, 0, 1, 1);
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    const Rect& r = s->rect();
    const Vector4& b = s->border();
    return Vector4((r.xMin() + b.x) / w, (r.yMin() + b.y) / h, (r.xMax() - b.z) / w, (r.yMax() - b.w) / h);
}

Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    Sprite* s = activeSprite();
    if (preserveAspect_ && s && s->rect().width > 0 && s->rect().height > 0 && r.width > 0 && r.height > 0) {
        // Shrink one side around the pivot so the sprite keeps its proportions.
        float spriteRatio = s->rect().width / s->rect().height, rectRatio = r.width / r.height;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
        if (spriteRatio > rectRatio) {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return r;
}

namespace {
void AddQuad(VertexHelper& vh, Vector2 pmin, Vector2 pmax, const Color32& c, Vector2 uvmin, Vector2 uvmax) {
    int start = vh.currentVertCount();
    vh.AddVert(Vector3(pmin.x, pmin.y, 0), c, Vector2(uvmin.x, uvmin.y));
    vh.AddVert(Vector3(pmin.x, pmax.y, 0), c, Vector2(uvmin.x, uvmax.y));
    vh.AddVert(Vector3(pmax.x, pmax.y, 0), c, Vector2(uvmax.x, uvmax.y));
    vh.AddVert(Vector3(pmax.x, pmin.y, 0), c, Vector2(uvmax.x, uvmin.y));
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}
}  // namespace

void Image::GenerateSimple(VertexHelper& vh) const {
    Rect r = DrawingRect();
    Vector4 uv = OuterUV();
    AddQuad(vh, r.min(), r.max(), color_, Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
}

void Image::GenerateSliced(VertexHelper& vh) const {
    if (!hasBorder()) return GenerateSimple(vh);
    Rect r = GetPixelAdjustedRect();
    Vector4 border = activeSprite()->border() / pixelsPerUnit();
    // Borders scale down together when the rectangle is smaller than both of them.
    for (int axis = 0; axis < 2; ++axis) {
        float combined = border[axis] + border[axis + 2];
        float size = r.size()[axis];
        if (size < combined && combined != 0) {
            float ratio = size / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    Vector4 outer = OuterUV(), inner = InnerUV();
    Vector2 pos[4] = {{r.xMin(), r.yMin()},
                      {r.xMin() + border.x, r.yMin() + border.y},
                      {r.xMax() - border.z, r.yMax() - border.w},
                      {r.xMax(), r.yMax()}};
    Vector2 uv[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            AddQuad(vh, Vector2(pos[x].x, pos[y].y), Vector2(pos[x + 1].x, pos[y + 1].y), color_,
                    Vector2(uv[x].x, uv[y].y), Vector2(uv[x + 1].x, uv[y + 1].y));
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh) const {
    if (fillAmount_ < 0.001f) return;
    Rect r = DrawingRect();
    Vector4 uv = OuterUV();
    Color32 c = color_;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
        float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
        if (fillMethod_ == FillMethod::Horizontal) {
            float fill = (u1 - u0) * fillAmount_;
            if (fillOrigin_ == 1) {
                x0 = x1 - (x1 - x0) * fillAmount_;
                u0 = u1 - fill;
            } else {
                x1 = x0 + (x1 - x0) * fillAmount_;
                u1 = u0 + fill;
            }
        } else {
            float fill = (v1 - v0) * fillAmount_;
            if (fillOrigin_ == 1) {
                y0 = y1 - (y1 - y0) * fillAmount_;
                v0 = v1 - fill;
            } else {
                y1 = y0 + (y1 - y0) * fillAmount_;
                v1 = v0 + fill;
            }
        }
        AddQuad(vh, Vector2(x0, y0), Vector2(x1, y1), c, Vector2(u0, v0), Vector2(u1, v1));
        return;
    }
    // Radial fills: a fan around a corner (90), an edge middle (180) or the centre (360).
    Vector2 centre;
    float start, sweep;
    int o = fillOrigin_ & 3;
    if (fillMethod_ == FillMethod::Radial90) {
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        const float starts[4] = {90, 0, -90, 180};
        centre = corners[o];
        start = starts[o];
        sweep = 90;
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vector2 edges[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                  {r.xMax(), r.center().y}};
        const float starts[4] = {180, 90, 0, -90};
        centre = edges[o];
        start = starts[o];
        sweep = 180;
    } else {
        const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        centre = r.center();
        start = starts[o];
        sweep = 360;
    }
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float total = sweep * fillAmount_;
    auto boundary = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        Vector2 d(std::cos(a), std::sin(a));
        float t = Mathf::Infinity;
        if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.xMin() - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.yMin() - centre.y) / d.y);
        if (!(t < Mathf::Infinity) || t < 0) t = 0;
        return centre + d * t;
    };
    std::vector<float> angles;
    for (float t = 0; t < total; t += 15) angles.push_back(t);
    for (const Vector2& corner : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
        Vector2 d = corner - centre;
        if (d.sqrMagnitude() < 1e-10f) continue;
        float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float rel = std::fmod((deg - start) * dir + 720.0f, 360.0f);
        if (rel > 0 && rel < total) angles.push_back(rel);
    }
    angles.push_back(total);
    std::sort(angles.begin(), angles.end());
    auto uvOf = [&](const Vector2& p) {
        float fx = r.width != 0 ? (p.x - r.xMin()) / r.width : 0, fy = r.height != 0 ? (p.y - r.yMin()) / r.height : 0;
        return Vector2(uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy);
    };
    int centreIndex = vh.currentVertCount();
    vh.AddVert(Vector3(centre.x, centre.y, 0), c, uvOf(centre));
    for (float rel : angles) {
        Vector2 p = boundary(start + dir * rel);
        vh.AddVert(Vector3(p.x, p.y, 0), c, uvOf(p));
    }
    for (int i = centreIndex + 1; i + 1 < vh.currentVertCount(); ++i) {
        if (dir < 0) {
            vh.AddTriangle(centreIndex, i, i + 1);
        } else {
            vh.AddTriangle(centreIndex, i + 1, i);
        }
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!activeSprite()) {
        Graphic::OnPopulateMesh(vh);
        if (type_ == Type::Filled) {
            vh.Clear();
            GenerateFilled(vh);
        }
        return;
    }
    switch (type_) {
        case Type::Simple:
            GenerateSimple(vh);
            break;
        case Type::Sliced:
        case Type::Tiled:
            GenerateSliced(vh);
            break;
        case Type::Filled:
            GenerateFilled(vh);
            break;
    }
}

bool Image::IsRaycastLocationValid(const Vector2& sp, Camera* eventCamera) {
    if (alphaThreshold_ <= 0) return true;
    if (alphaThreshold_ > 1) return false;
    Sprite* s = activeSprite();
    Texture2D* tex = s ? s->texture() : nullptr;
    if (!tex || !tex->isReadable()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), sp, eventCamera, local)) return false;
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return false;
    float fx = (local.x - r.xMin()) / r.width, fy = (local.y - r.yMin()) / r.height;
    int px = static_cast<int>(std::floor(s->rect().xMin() + fx * s->rect().width));
    int py = static_cast<int>(std::floor(s->rect().yMin() + fy * s->rect().height));
    return tex->GetPixel(px, py).a >= alphaThreshold_;
}

}  // namespace vessa
