// Draws a sprite tinted by a colour; its bounds are the sprite's rect in world units around the
// pivot. Headless: the draw is recorded like any renderer's.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace vessa {

class SpriteRenderer : public Renderer {
    VESSA_OBJECT(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;
    Sprite* sprite() const { return sprite_.Get(); }
    void set_sprite(Sprite* s) { sprite_ = s; }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void set_flipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void set_flipY(bool on) { flipY_ = on; }
    std::string drawSource() const override { return sprite_ ? sprite_->name() : ""; }

protected:
    bool LocalBounds(Bounds* out) const override;

private:
    Ref<Sprite> sprite_;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false, flipY_ = false;
};

}  // namespace vessa
