// Sets the scale factor of the canvas on its object from the screen: a constant factor, a factor
// that scales a reference resolution to the screen (matching width, height or a blend in log space,
// or expanding / shrinking to fit), or a factor that keeps physical sizes from the screen's dots per
// inch. Applied when enabled and at every UI rebuild.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class Canvas;

class CanvasScaler : public UIBehaviour {
    VESSA_OBJECT(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return mode_; }
    void set_uiScaleMode(ScaleMode m) { mode_ = m; Handle(); }
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float s) { scaleFactor_ = s > 0.01f ? s : 0.01f; Handle(); }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void set_referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; Handle(); }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void set_referenceResolution(const Vector2& r);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void set_screenMatchMode(ScreenMatchMode m) { matchMode_ = m; Handle(); }
    float matchWidthOrHeight() const { return match_; }
    void set_matchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); Handle(); }
    Unit physicalUnit() const { return unit_; }
    void set_physicalUnit(Unit u) { unit_ = u; Handle(); }
    float fallbackScreenDPI() const { return fallbackDPI_; }
    void set_fallbackScreenDPI(float d) { fallbackDPI_ = d; Handle(); }
    float defaultSpriteDPI() const { return spriteDPI_; }
    void set_defaultSpriteDPI(float d) { spriteDPI_ = d > 1 ? d : 1; Handle(); }
    float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
    void set_dynamicPixelsPerUnit(float v) { dynamicPixelsPerUnit_ = v; Handle(); }

    // Computes and applies the factor now (root canvases only; world-space canvases keep theirs).
    void Handle();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(float scale, float referencePixelsPerUnit);

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    Unit unit_ = Unit::Points;
    float fallbackDPI_ = 96;
    float spriteDPI_ = 96;
    float dynamicPixelsPerUnit_ = 1;
};

}  // namespace vessa
