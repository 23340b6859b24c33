// Lightmapped grass drawn as instances of one mesh: the volume gives the shader its lightmap, shadow
// mask and per-instance lightmap scale and offset through a property block built on the first draw,
// and the scene LOD driver decides (with a frustum test for dense grass) whether it draws.
//
// Its scene data is checked when it starts. A missing lightmap or shadow mask, or fewer lightmap
// scale-offsets than instances, logs "GrassInstanceVolume has data error:" and the object's name; a
// missing LodMaterial entry logs "GrassInstanceVolume lodMaterials has data error:"; either way the
// volume switches itself off at its first late step. Arrays are never missing here (an empty array
// stands for one), so only their entries and lengths are checked.
#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/math/Vector4.h"
#include "render/scene/InstancedLodVolume.h"

class LodMaterial;

class GrassInstanceVolume : public InstancedLodVolume {
    VESSA_OBJECT(GrassInstanceVolume, InstancedLodVolume)
public:
    GrassInstanceVolume() = default;
    GrassInstanceVolume(const GrassInstanceVolume&) = default;

    vessa::Ref<vessa::Mesh> grassMesh;
    std::vector<vessa::Ref<LodMaterial>> lodMaterials;
    vessa::Ref<vessa::Material> grassMaterial;
    std::vector<vessa::Vector4> lightMapScaleOffset;
    int lightMapIndex = -1;
    vessa::Ref<vessa::Texture> lightmapColor;
    vessa::Ref<vessa::Texture> shadowMask;
    vessa::ShadowCastingMode mode = vessa::ShadowCastingMode::Off;
    bool hasLodDataError = false;

    // Builds the property block once ("vessa_Lightmap", "vessa_ShadowMask", "vessa_LightmapST").
    void InitBlock();

protected:
    void Start() override;
    void LateUpdate() override;
};
