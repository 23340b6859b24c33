/*
 * Finds a material's colour property and reads or writes the working colour. WriteColor sets a
 * sprite's own colour and the block alike, so both hold the same value.
 */
#include "effects/EffectProps.h"

#include "engine/render/SpriteRenderer.h"

using namespace vessa;

std::string EffectProps::FindColorName(const Material* material, std::span<const std::string> names) {
    if (!material) return {};
    // The order of names decides when the material has several.
    for (const std::string& n : names)
        if (material->HasProperty(n)) return n;
    return {};
}

Color EffectProps::ReadColor(const Renderer& r, const MaterialPropertyBlock& block, int id) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(&r)) return s->color();
    return block.GetColor(id);
}

void EffectProps::WriteColor(Renderer& r, MaterialPropertyBlock& block, int id, const Color& c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) s->set_color(c);
    block.SetColor(id, c);
    r.SetPropertyBlock(&block);
}
