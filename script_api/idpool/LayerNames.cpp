#include "script_api/idpool/LayerNames.h"

#include <array>

namespace Game::Vek {

namespace {

using Table = std::array<std::string, LayerNames::kLayerCount>;

Table Builtins() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
}

Table& Names() {
    static Table names = Builtins();
    return names;
}

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const Table& t = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerNames::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

void LayerNames::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

void LayerNames::ResetForTests() {
    Names() = Builtins();
}

}  // namespace Game::Vek
