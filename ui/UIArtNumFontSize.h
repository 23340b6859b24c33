// UIArtNumFontSize: sizes a bitmap-number object like a font size: at creation its local scale
// becomes fontSize / baseFontSize on every axis (0.5 with the defaults). A base size of 0 leaves
// the scale as it is.
#pragma once

#include "engine/core/Behaviour.h"

class UIArtNumFontSize : public vessa::Behaviour {
    VESSA_OBJECT(UIArtNumFontSize, vessa::Behaviour)
public:
    UIArtNumFontSize() = default;
    UIArtNumFontSize(const UIArtNumFontSize&) = default;

    void UpdateFontSizeScale();

    int fontSize = 32;
    int baseFontSize = 64;

protected:
    void Awake() override { UpdateFontSizeScale(); }
};
