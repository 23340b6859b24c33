#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

void CanvasScaler::set_referenceResolution(const Vector2& r) {
    // A zero reference would divide by zero; keep it a sliver above.
    referenceResolution_ = Vector2(r.x > 1e-5f ? r.x : 1e-5f, r.y > 1e-5f ? r.y : 1e-5f);
    Handle();
}

void CanvasScaler::Apply(float scale, float ppu) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    canvas->set_scaleFactor(scale);
    canvas->set_referencePixelsPerUnit(ppu);
}

void CanvasScaler::Handle() {
    if (!isActiveAndEnabled()) return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    if (canvas->renderMode() == RenderMode::WorldSpace) {
        Apply(dynamicPixelsPerUnit_, referencePixelsPerUnit_);
        return;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            Apply(scaleFactor_, referencePixelsPerUnit_);
            return;
        case ScaleMode::ScaleWithScreenSize: {
            float sx = w / referenceResolution_.x, sy = h / referenceResolution_.y;
            float scale = 1;
            switch (matchMode_) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blend in log space, so matching half way between 2x and 0.5x gives 1x.
                    float logW = std::log2(sx), logH = std::log2(sy);
                    scale = std::pow(2.0f, logW + (logH - logW) * match_);
                    break;
                }
                case ScreenMatchMode::Expand:
                    scale = std::min(sx, sy);
                    break;
                case ScreenMatchMode::Shrink:
                    scale = std::max(sx, sy);
                    break;
            }
            Apply(scale, referencePixelsPerUnit_);
            return;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi();
            if (!(dpi > 0)) dpi = fallbackDPI_;
            float target = 1;
            switch (unit_) {
                case Unit::Centimeters: target = 2.54f; break;
                case Unit::Millimeters: target = 25.4f; break;
                case Unit::Inches: target = 1; break;
                case Unit::Points: target = 72; break;
                case Unit::Picas: target = 6; break;
            }
            Apply(dpi / target, referencePixelsPerUnit_ * target / spriteDPI_);
            return;
        }
    }
}

void CanvasScaler::OnEnable() {
    CanvasUpdateRegistry::EnsureInstalled();
    detail::ListAdd(detail::Registry().scalers, this);
    Handle();
}

void CanvasScaler::OnDisable() {
    detail::ListRemove(detail::Registry().scalers, this);
    if (Canvas* c = GetComponent<Canvas>()) c->set_scaleFactor(1);
}

}  // namespace vessa
