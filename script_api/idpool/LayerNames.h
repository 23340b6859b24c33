// LayerNames: the names of the 32 object layers, which the object-id API turns into layer indexes
// (`CSGameIDPool.SetLayer` takes a name). Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are built in; the game names its own layers at start-up (or a test does).
// Forwards to the engine's layer-name table (vessa::LayerMask), so both name the same layers. Main thread.
#pragma once

#include <string>
#include <string_view>

namespace Game::Vek {

class LayerNames {
public:
    static constexpr int kLayerCount = 32;

    // The index of the layer with that name; -1 for an empty or unknown name.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it); out-of-range indexes are ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names alone.
    static void ResetForTests();
};

}  // namespace Game::Vek
