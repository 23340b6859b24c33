// ParticleClipMaterials: what the two particle clip masks (Game.Vek.UIParticleClipMask and
// UIParticleClipMaskMulti) share: collecting the materials below an object, the trail copies they
// own, and putting things back. Renderer materials are the renderers' own instances (the renderer
// makes, owns and destroys them); a particle renderer's trail material is replaced by a copy owned
// by the mask, which puts the original back and destroys the copy when it goes. An original that
// is gone by then (a nested mask destroyed its copy first) is not put back. Main thread.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector4.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace Game::Vek {

class ParticleClipMaterials {
public:
    using Mats = std::vector<vessa::Ref<vessa::Material>>;
    using Reverts =
        std::vector<std::pair<vessa::Ref<vessa::ParticleSystemRenderer>, vessa::Ref<vessa::Material>>>;

    // The mask's creation-time collection under `root` (inactive objects included).
    static void Collect(vessa::GameObject* root, Mats& mats, Mats& spineMats, Mats& copies, Reverts& reverts);
    // Puts every replaced trail material back and destroys the copies.
    static void Restore(Mats& copies, Reverts& reverts);

    static void AddOnce(Mats& list, vessa::Material* m);
    static void Remove(Mats& list, vessa::Material* m);
    static void SetKeyword(const Mats& list, std::string_view keyword, bool on);
    static void SetRect(const Mats& list, std::string_view property, std::string_view keyword,
                        const vessa::Vector4& rect);
};

}  // namespace Game::Vek
