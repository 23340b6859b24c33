// A graphic that shows a sprite (or, without one, a plain quad in its colour): stretched over the
// rectangle (Simple, optionally keeping the sprite's aspect), nine-sliced by the sprite's border
// (Sliced; Tiled draws the same here), or cut to fillAmount (Filled: horizontally or vertically from
// either side, or as a radial fan of 90, 180 or 360 degrees). As a layout element it reports the
// sprite's size in canvas units; an alpha threshold above 0 makes pointer hits test the sprite's
// alpha (Simple images with a readable texture).
#pragma once

#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"

namespace vessa {

class Sprite;

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
    VESSA_OBJECT(Image, MaskableGraphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Image() = default;
    Image(const Image& o);

    Sprite* sprite() const;
    void set_sprite(Sprite* s);
    Sprite* overrideSprite() const;
    void set_overrideSprite(Sprite* s);
    // The sprite drawn: the override when set, else the sprite.
    Sprite* activeSprite() const;
    Type type() const { return type_; }
    void set_type(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool on);
    bool fillCenter() const { return fillCenter_; }
    void set_fillCenter(bool on);
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool on);
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int o);
    float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void set_alphaHitTestMinimumThreshold(float t) { alphaThreshold_ = t; }
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void set_pixelsPerUnitMultiplier(float m);
    bool hasBorder() const;
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    Ref<Texture> mainTexture() const override;
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect DrawingRect() const;
    void GenerateSimple(VertexHelper& vh) const;
    void GenerateSliced(VertexHelper& vh) const;
    void GenerateFilled(VertexHelper& vh) const;
    Vector4 OuterUV() const;
    Vector4 InnerUV() const;

    Ref<Sprite> sprite_, override_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float alphaThreshold_ = 0;
    float ppuMultiplier_ = 1;
};

}  // namespace vessa
