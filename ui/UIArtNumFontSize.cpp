#include "ui/UIArtNumFontSize.h"

#include "engine/core/Transform.h"

void UIArtNumFontSize::UpdateFontSizeScale() {
    if (baseFontSize == 0) return;
    const float f = static_cast<float>(fontSize) / static_cast<float>(baseFontSize);
    transform()->set_localScale(vessa::Vector3(f, f, f));
}
