// The underline of a text link, shared by the link and emoji text controls: a quad cut from the em
// dash glyph (its texture coordinates, normal and tangent, so the font's material draws it solid)
// stretched under one link box, 0.2 x font size thick, centred on the box's bottom edge and reaching
// 0.1 x font size beyond both ends, in the link's colour.
#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/UIVertex.h"

namespace vessa {
class VertexHelper;
}

class LinkUnderline {
public:
    // The first four vertices of the em dash "—" laid out alone with `settings` by a fresh
    // generator (blank vertices when the font draws nothing).
    static void DashQuad(const vessa::TextGenerationSettings& settings, vessa::UIVertex dash[4]);
    // Appends the underline quad from `start` to `end`; `temp` is the caller's scratch quad.
    static void DrawUnderLineQuad(vessa::VertexHelper& vh, const vessa::UIVertex dash[4],
                                  vessa::UIVertex temp[4], const vessa::Vector3& start,
                                  const vessa::Vector3& end, const vessa::Color32& color, int fontSize);
};
