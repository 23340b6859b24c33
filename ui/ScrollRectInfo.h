// Game.Vek.ScrollRectInfo: one scroll view followed by a UIParticleClipMaskMulti: whether the mask
// listens to its value-changed event, the view, its clip area (viewport, or the view's own
// rectangle), and the property and keyword names of its index ("_ClipRect", "_ClipRect1", ...).
#pragma once

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Game::Vek {

class ScrollRectInfo {
public:
    bool isListen = false;
    vessa::Ref<vessa::ScrollRect> scrollRect;
    vessa::Ref<vessa::RectTransform> rectTrs;
    std::string RectPropertyName;
    std::string ClipKeyWord;
    std::string SpinePropertyName;
    std::string SpineClipKeyWord;
};

}  // namespace Game::Vek
