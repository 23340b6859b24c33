// Everything a text layout depends on besides the text: font, size, style, colour, line spacing,
// rich-text switch, wrapping and overflow, alignment, the rectangle's size and pivot (extents in
// layout units) and the scale from layout units to pixels.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace vessa {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    Ref<Font> font;
    Color color = Color::white();
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    float scaleFactor = 1;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool updateBounds = false;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    bool generateOutOfBounds = false;

    bool operator==(const TextGenerationSettings& o) const {
        return font == o.font && color.Equals(o.color) && fontSize == o.fontSize && lineSpacing == o.lineSpacing &&
               richText == o.richText && scaleFactor == o.scaleFactor && fontStyle == o.fontStyle &&
               textAnchor == o.textAnchor && alignByGeometry == o.alignByGeometry &&
               resizeTextForBestFit == o.resizeTextForBestFit && resizeTextMinSize == o.resizeTextMinSize &&
               resizeTextMaxSize == o.resizeTextMaxSize && verticalOverflow == o.verticalOverflow &&
               horizontalOverflow == o.horizontalOverflow && generationExtents.Equals(o.generationExtents) &&
               pivot.Equals(o.pivot) && generateOutOfBounds == o.generateOutOfBounds;
    }
};

}  // namespace vessa
