// The engine's layer-name table: the names of the 32 object layers and masks made from names.
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the
// game names its own at start-up (or a test does). Main thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vessa {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The index of the layer with that name; -1 for an empty or unknown name.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
    // Names a layer (an empty name clears it); out-of-range indexes are ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names alone.
    static void ResetForTests();
};

}  // namespace vessa
