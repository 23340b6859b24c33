#include "engine/assets/Sprite.h"

#include <algorithm>

namespace vessa {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                       const Vector4& border) {
    auto* s = Object::New<Sprite>();
    s->Set(texture, rect, pivot, pixelsPerUnit, border);
    return s;
}

void Sprite::Set(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                 const Vector4& border) {
    texture_ = texture;
    rect_ = rect;
    if (texture) {
        float x0 = std::clamp(rect.x, 0.0f, float(texture->width()));
        float y0 = std::clamp(rect.y, 0.0f, float(texture->height()));
        float x1 = std::clamp(rect.x + rect.width, x0, float(texture->width()));
        float y1 = std::clamp(rect.y + rect.height, y0, float(texture->height()));
        rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    pivot_ = pivot;
    pixelsPerUnit_ = std::max(pixelsPerUnit, 1e-4f);
    border_ = border;
    quadUV_.clear();
}

bool Sprite::SetPolygon(std::vector<Vector2> uv, std::vector<uint16_t> triangles) {
    if (uv.empty()) {
        uv_.clear();
        triangles_.clear();
        return true;
    }
    if (triangles.size() % 3 != 0 || uv.size() > 65536) return false;
    for (uint16_t i : triangles)
        if (i >= uv.size()) return false;
    uv_ = std::move(uv);
    triangles_ = std::move(triangles);
    return true;
}

void Sprite::set_margins(const Vector4& m) {
    margins_ = Vector4(std::max(m.x, 0.0f), std::max(m.y, 0.0f), std::max(m.z, 0.0f), std::max(m.w, 0.0f));
    quadUV_.clear();
}

namespace {
// Pixels of the sprite's texture to texture coordinates.
Vector4 ToUV(const Texture2D* t, const Rect& r, float x0, float y0, float x1, float y1) {
    if (t && t->width() > 0 && t->height() > 0) {
        float w = float(t->width()), h = float(t->height());
        return Vector4(x0 / w, y0 / h, x1 / w, y1 / h);
    }
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    return Vector4((x0 - r.x) / w, (y0 - r.y) / h, (x1 - r.x) / w, (y1 - r.y) / h);
}
}  // namespace

Vector4 Sprite::outerUV() const {
    const Vector4& m = margins_;
    float x0 = rect_.xMin() + m.x, y0 = rect_.yMin() + m.y;
    float x1 = std::max(rect_.xMax() - m.z, x0), y1 = std::max(rect_.yMax() - m.w, y0);
    return ToUV(texture_.Get(), rect_, x0, y0, x1, y1);
}

Vector4 Sprite::innerUV() const {
    Vector4 o = outerUV();
    const Vector4& b = border_;
    float x0 = rect_.xMin() + b.x, y0 = rect_.yMin() + b.y;
    float x1 = std::max(rect_.xMax() - b.z, x0), y1 = std::max(rect_.yMax() - b.w, y0);
    Vector4 i = ToUV(texture_.Get(), rect_, x0, y0, x1, y1);
    auto in = [](float v, float lo, float hi) { return std::clamp(v, lo, hi); };
    return Vector4(in(i.x, o.x, o.z), in(i.y, o.y, o.w), in(i.z, o.x, o.z), in(i.w, o.y, o.w));
}

void Sprite::RebuildQuad() const {
    Vector4 o = outerUV();
    quadUV_ = {{o.x, o.y}, {o.x, o.w}, {o.z, o.w}, {o.z, o.y}};
    quadTriangles_ = {0, 1, 2, 2, 3, 0};
}

const std::vector<Vector2>& Sprite::uv() const {
    if (!uv_.empty()) return uv_;
    if (quadUV_.empty()) RebuildQuad();
    return quadUV_;
}

const std::vector<uint16_t>& Sprite::triangles() const {
    if (!uv_.empty()) return triangles_;
    if (quadUV_.empty()) RebuildQuad();
    return quadTriangles_;
}

}  // namespace vessa
