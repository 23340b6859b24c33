// Reads the layout sizes of a rectangle from the layout elements on its object (see ILayoutElement).
// Axis 0 is horizontal, 1 vertical. Preferred sizes are never below the minimum.
#pragma once

#include <functional>

namespace vessa {

class ILayoutElement;
class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect);
    static float GetPreferredWidth(const RectTransform* rect);
    static float GetFlexibleWidth(const RectTransform* rect);
    static float GetMinHeight(const RectTransform* rect);
    static float GetPreferredHeight(const RectTransform* rect);
    static float GetFlexibleHeight(const RectTransform* rect);
    static float GetLayoutProperty(const RectTransform* rect, const std::function<float(ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace vessa
