/*
 * Validates the volume's data at start, sets up the shared material and then draws the instances
 * at each late step. Start only records a data error; LateUpdate acts on it by disabling the
 * component. InitBlock keeps the first block it builds, so while that exists, later changes to the
 * textures or offsets do not reach it.
 */
#include "render/scene/GrassInstanceVolume.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/platform/SystemInfo.h"
#include "render/scene/LodMaterial.h"

void GrassInstanceVolume::Start() {
    hasLodDataError = false;
    const std::string& name = gameObject()->name();
    // Fewer scale-offsets than instances would have the shader read past the per-instance array.
    if (!lightmapColor || !shadowMask || lightMapScaleOffset.size() < matrices.size()) {
        vessa::Debug::LogError("GrassInstanceVolume has data error:" + name);
        hasLodDataError = true;
        return;
    }
    for (const auto& entry : lodMaterials) {
        if (!entry) {
            vessa::Debug::LogError("GrassInstanceVolume lodMaterials has data error:" + name);
            hasLodDataError = true;
            return;
        }
    }
    // These cases are not data errors: nothing is logged and the volume stays enabled, but the
    // material is left untouched.
    if (!grassMesh || !grassMaterial || !vessa::SystemInfo::supportsInstancing()) return;
    // On the shared material, for every volume that uses it.
    if (lightMapIndex >= 0) {
        grassMaterial->EnableKeyword("LIGHTMAP_ON");
        grassMaterial->EnableKeyword("SHADOWS_SHADOWMASK");
    } else {
        grassMaterial->DisableKeyword("LIGHTMAP_ON");
        grassMaterial->DisableKeyword("SHADOWS_SHADOWMASK");
    }
    grassMaterial->set_enableInstancing(true);
}

void GrassInstanceVolume::InitBlock() {
    if (block || lightMapIndex < 0 || !lightmapColor) return;
    auto fill = [&](vessa::MaterialPropertyBlock& b, std::span<const vessa::Vector4> st) {
        b.SetTexture("vessa_Lightmap", lightmapColor.Get());
        b.SetTexture("vessa_ShadowMask", shadowMask.Get());
        b.SetVectorArray("vessa_LightmapST", st);
    };
    block.emplace();
    fill(*block, lightMapScaleOffset);
    SplitIntoChunks([&](vessa::MaterialPropertyBlock& b, const Chunk& c) {
        // Each chunk gets its own slice, so that its instance indices can start at zero: first 500
        // and count 100 take offsets 500 to 599.
        fill(b, std::span<const vessa::Vector4>(lightMapScaleOffset).subspan(c.first, c.count));
    });
}

void GrassInstanceVolume::LateUpdate() {
    if (hasLodDataError) {
        set_enabled(false);
        return;
    }
    // A negative lightMapIndex, the default, draws nothing here.
    if (!drawInstanced || !grassMaterial || !grassMesh || lightMapIndex < 0) return;
    InitBlock();
    if (block) DrawAll(grassMesh.Get(), grassMaterial.Get(), mode);
}
