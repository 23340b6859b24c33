#include "engine/render/SpriteRenderer.h"

namespace vessa {

bool SpriteRenderer::LocalBounds(Bounds* out) const {
    Sprite* s = sprite_.Get();
    if (!s) return false;
    if (out) {
        float ppu = s->pixelsPerUnit() > 0 ? s->pixelsPerUnit() : 1;
        Vector2 size{s->rect().width / ppu, s->rect().height / ppu};
        Vector2 pivot = s->normalizedPivot();
        Vector3 center{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
        *out = Bounds(center, Vector3(size.x, size.y, 0));
    }
    return true;
}

}  // namespace vessa
