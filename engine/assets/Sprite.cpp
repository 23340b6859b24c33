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
}

}  // namespace vessa
