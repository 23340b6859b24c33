#include "script_api/idpool/LayerNames.h"

#include "engine/render/LayerMask.h"

namespace Game::Vek {

// The engine's table is the one source of layer names; this class keeps the object-id API's names.

int LayerNames::NameToLayer(std::string_view name) {
    return vessa::LayerMask::NameToLayer(name);
}

std::string LayerNames::LayerToName(int layer) {
    return vessa::LayerMask::LayerToName(layer);
}

void LayerNames::SetLayerName(int layer, std::string name) {
    vessa::LayerMask::SetLayerName(layer, std::move(name));
}

void LayerNames::ResetForTests() {
    vessa::LayerMask::ResetForTests();
}

}  // namespace Game::Vek
