// Game.Vek.DirtyFontHandle: registers the text on its object with the font-refresh manager while it
// is enabled, so the text is rebuilt (its cached glyph layout dropped) after its font's atlas was
// rebuilt.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Game::Vek {

class DirtyFontHandle : public vessa::Behaviour {
    VESSA_OBJECT(DirtyFontHandle, vessa::Behaviour)
public:
    DirtyFontHandle() = default;
    DirtyFontHandle(const DirtyFontHandle& o) : Behaviour(o) {}

    // Whether it has a text and that text uses `font`.
    bool isFont(const vessa::Font* font) const;
    // The font-texture-changed handling of the text, then marks it fully dirty.
    void SetDirty();

    vessa::Ref<vessa::Text> text;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Game::Vek
