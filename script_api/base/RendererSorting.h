// RendererSorting: how the object-id API reaches the sorting layer and sorting order of renderers
// (`CSGameIDPool.SetUIEffectOrder`). The script API does not link the engine's render library, so
// the client's set-up fills these in with the engine's `Renderer` (app/client): the renderer type,
// found with the engine's component searches, and the four accessors. While `rendererType` is null
// no object counts as having a renderer. Main thread.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Game::Vek {

struct RendererSorting {
    static inline const vessa::TypeInfo* rendererType = nullptr;
    static inline std::function<int(const vessa::Component&)> sortingLayerID;
    static inline std::function<int(const vessa::Component&)> sortingOrder;
    static inline std::function<void(vessa::Component&, int)> setSortingLayerID;
    static inline std::function<void(vessa::Component&, int)> setSortingOrder;

    static bool Available() {
        return rendererType && sortingLayerID && sortingOrder && setSortingLayerID && setSortingOrder;
    }
    static void Reset() {
        rendererType = nullptr;
        sortingLayerID = nullptr;
        sortingOrder = nullptr;
        setSortingLayerID = nullptr;
        setSortingOrder = nullptr;
    }
};

}  // namespace Game::Vek
