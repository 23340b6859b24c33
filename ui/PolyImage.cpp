#include "ui/PolyImage.h"

#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace vessa::UI {

Vector2 PolyImage::s_VertScratch[4];
Vector2 PolyImage::s_UVScratch[4];
const Vector2 PolyImage::dir1{0, 1};
const Vector2 PolyImage::dir2{1, 0};

namespace {
// a / b, or 0 where b leaves nothing to divide (an empty slice or a flat sprite).
float Ratio(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}
}  // namespace

void PolyImage::set_spriteRotation(SpriteRotation r) {
    if (r == m_SpriteRotation) return;
    m_SpriteRotation = r;
    SetVerticesDirty();
}

Vector4 PolyImage::ScreenMargins() const {
    Vector4 m = activeSprite()->margins();  // left, bottom, right, top of the sprite
    if (m_SpriteRotation == SpriteRotation::CCW90) return Vector4(m.w, m.x, m.y, m.z);
    return m;
}

Vector4 PolyImage::ScreenBorder() const {
    Vector4 b = activeSprite()->border();
    if (m_SpriteRotation == SpriteRotation::CCW90) return Vector4(b.w, b.x, b.y, b.z);
    return b;
}

Vector4 PolyImage::DrawingBounds(bool keepAspect) const {
    Sprite* s = activeSprite();
    Rect r = GetPixelAdjustedRect();
    bool turned = m_SpriteRotation == SpriteRotation::CCW90;
    float sw = std::round(s->rect().width), sh = std::round(s->rect().height);
    // The sprite's extent along the screen's x and y.
    float w = turned ? sh : sw, h = turned ? sw : sh;
    Vector4 m = ScreenMargins();
    Vector4 f(Ratio(m.x, w), Ratio(m.y, h), Ratio(w - m.z, w), Ratio(h - m.w, h));
    if (w <= 0) f.x = 0, f.z = 1;
    if (h <= 0) f.y = 0, f.w = 1;
    if (keepAspect && w > 0 && h > 0 && r.width > 0 && r.height > 0) {
        float ratio = w / h;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
        if (ratio > r.width / r.height) {
            float old = r.height;
            r.height = r.width / ratio;
            r.y += (old - r.height) * pivot.y;
        } else {
            float old = r.width;
            r.width = r.height * ratio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return Vector4(r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w);
}

void PolyImage::GenerateSimplePolygon(VertexHelper& vh, bool keepAspect) const {
    Sprite* s = activeSprite();
    Vector4 d = DrawingBounds(keepAspect);
    Vector4 o = s->outerUV();
    Color32 c = color_;
    bool turned = m_SpriteRotation == SpriteRotation::CCW90;
    for (const Vector2& uv : s->uv()) {
        float a = Ratio(uv.x - o.x, o.z - o.x), b = Ratio(uv.y - o.y, o.w - o.y);
        Vector3 p = turned ? Vector3(d.x + (d.z - d.x) * (1 - b), d.y + (d.w - d.y) * a, 0)
                           : Vector3(d.x + (d.z - d.x) * a, d.y + (d.w - d.y) * b, 0);
        vh.AddVert(p, c, uv);
    }
    const auto& tris = s->triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) vh.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
}

std::vector<int> PolyImage::LineCut(std::vector<Vector2>& uvs, const std::vector<int>& triangles,
                                    const Vector2& start, const Vector2& offset,
                                    const std::function<bool(const Vector2&)>& predict) {
    std::vector<int> out;
    std::vector<int> first, second;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        first.clear();
        second.clear();
        for (int k = 0; k < 3; ++k) {
            int ia = triangles[t + k], ib = triangles[t + (k + 1) % 3];
            Vector2 a = uvs[ia], b = uvs[ib];
            float da = Cross(offset, a - start), db = Cross(offset, b - start);
            if (da <= 0) first.push_back(ia);
            if (da >= 0) second.push_back(ia);
            if (da * db < 0) {
                Vector2 p = a + (b - a) * (-da / Cross(offset, b - a));
                int ip = static_cast<int>(uvs.size());
                uvs.push_back(p);
                first.push_back(ip);
                second.push_back(ip);
            }
        }
        for (auto* side : {&first, &second}) {
            for (size_t m = 1; m + 1 < side->size(); ++m) {
                int i0 = (*side)[0], i1 = (*side)[m], i2 = (*side)[m + 1];
                if (predict && !predict((uvs[i0] + uvs[i1] + uvs[i2]) / 3.0f)) continue;
                out.push_back(i0);
                out.push_back(i1);
                out.push_back(i2);
            }
        }
    }
    return out;
}

int PolyImage::XSlot(float x) {
    for (int i = 0; i < 3; ++i)
        if (s_UVScratch[i].x < s_UVScratch[i + 1].x && x <= s_UVScratch[i + 1].x) return i;
    return 2;
}

int PolyImage::YSlot(float y) {
    for (int i = 0; i < 3; ++i)
        if (s_UVScratch[i].y < s_UVScratch[i + 1].y && y <= s_UVScratch[i + 1].y) return i;
    return 2;
}

void PolyImage::GenerateSlicedPolygon(VertexHelper& vh) const {
    Sprite* s = activeSprite();
    if (!hasBorder()) return GenerateSimplePolygon(vh, false);
    Rect r = GetPixelAdjustedRect();
    float ppu = pixelsPerUnit();
    Vector4 margin = ScreenMargins() / ppu;
    Vector4 border = ScreenBorder() / ppu;
    for (int axis = 0; axis < 2; ++axis) {
        float combined = border[axis] + border[axis + 2];
        float size = r.size()[axis];
        if (size < combined && combined != 0) {
            float ratio = size / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    Vector4 outer = s->outerUV(), inner = s->innerUV();
    Vector2 at(r.x, r.y);
    s_VertScratch[0] = Vector2(margin.x, margin.y) + at;
    s_VertScratch[1] = Vector2(border.x, border.y) + at;
    s_VertScratch[2] = Vector2(r.width - border.z, r.height - border.w) + at;
    s_VertScratch[3] = Vector2(r.width - margin.z, r.height - margin.w) + at;
    s_UVScratch[0] = Vector2(outer.x, outer.y);
    s_UVScratch[1] = Vector2(inner.x, inner.y);
    s_UVScratch[2] = Vector2(inner.z, inner.w);
    s_UVScratch[3] = Vector2(outer.z, outer.w);

    std::vector<Vector2> uvs(s->uv().begin(), s->uv().end());
    std::vector<int> tris(s->triangles().begin(), s->triangles().end());
    Vector2 lo(inner.x, inner.y), hi(inner.z, inner.w);
    tris = LineCut(uvs, tris, lo, dir1);
    tris = LineCut(uvs, tris, lo, dir2);
    tris = LineCut(uvs, tris, hi, dir1);
    tris = LineCut(uvs, tris, hi, dir2);

    const Vector2* P = s_VertScratch;
    const Vector2* UV = s_UVScratch;
    bool turned = spriteRotation() == SpriteRotation::CCW90;
    Color32 c = color_;
    for (const Vector2& uv : uvs) {
        int i = XSlot(uv.x), j = YSlot(uv.y);
        float a = Ratio(uv.x - UV[i].x, UV[i + 1].x - UV[i].x);
        float b = Ratio(uv.y - UV[j].y, UV[j + 1].y - UV[j].y);
        Vector3 p =
            turned
                ? Vector3(P[3 - j].x + b * (P[2 - j].x - P[3 - j].x), P[i].y + a * (P[i + 1].y - P[i].y), 0)
                : Vector3(P[i].x + a * (P[i + 1].x - P[i].x), P[j].y + b * (P[j + 1].y - P[j].y), 0);
        vh.AddVert(p, c, uv);
    }
    auto inside = [&](const Vector2& p) {
        return p.x >= inner.x - Epsilon && p.x <= inner.z + Epsilon && p.y >= inner.y - Epsilon &&
               p.y <= inner.w + Epsilon;
    };
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        if (!fillCenter() && inside(uvs[tris[t]]) && inside(uvs[tris[t + 1]]) && inside(uvs[tris[t + 2]]))
            continue;
        vh.AddTriangle(tris[t], tris[t + 1], tris[t + 2]);
    }
}

void PolyImage::OnPopulateMesh(VertexHelper& vh) {
    if (!activeSprite() || type() == Type::Tiled || type() == Type::Filled) return Image::OnPopulateMesh(vh);
    vh.Clear();
    if (type() == Type::Simple)
        GenerateSimplePolygon(vh, preserveAspect());
    else
        GenerateSlicedPolygon(vh);
}

}  // namespace vessa::UI
