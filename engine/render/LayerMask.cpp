#include "engine/render/LayerMask.h"

#include <array>

namespace vessa {

namespace {
using Table = std::array<std::string, LayerMask::kLayerCount>;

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

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const Table& t = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

void LayerMask::ResetForTests() {
    Names() = Builtins();
}

}  // namespace vessa
