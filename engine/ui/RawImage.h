// A graphic that shows a whole texture (or the part uvRect selects) stretched over its rectangle.
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/MaskableGraphic.h"

namespace vessa {

class RawImage : public MaskableGraphic {
    VESSA_OBJECT(RawImage, MaskableGraphic)
public:
    RawImage() = default;
    RawImage(const RawImage& o) : MaskableGraphic(o), texture_(o.texture_), uvRect_(o.uvRect_) {}

    Texture* texture() const { return texture_.Get(); }
    void set_texture(Texture* t);
    const Rect& uvRect() const { return uvRect_; }
    void set_uvRect(const Rect& r);
    Ref<Texture> mainTexture() const override { return texture_; }
    // Sizes the rectangle to the texture's pixels (times the uv rect).
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace vessa
