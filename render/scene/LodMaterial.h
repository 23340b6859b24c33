// One renderer of a LodVolume and what each level gives it: a level-0 and a level-1/2 material,
// optional meshes per level, or (with lodMeshRenderer2 set) one renderer per level. While a fade
// runs it shows a copy of its level-1 material, lent by the scene LOD driver's pool, with the keyword
// "LOD_FADE_CROSSFADE" and the float "_LODFade".
//
// A lent copy goes back to the driver that lent it; when the entry is destroyed while it still holds
// one, the copy goes back to that driver too, or is destroyed when the driver is gone, so no copy
// outlives both.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

class SceneVolumeLOD;

class LodMaterial : public vessa::Behaviour {
    VESSA_OBJECT(LodMaterial, vessa::Behaviour)
public:
    LodMaterial() = default;
    LodMaterial(const LodMaterial& o);

    vessa::Ref<vessa::Renderer> meshRenderer;
    vessa::Ref<vessa::Renderer> lodMeshRenderer2;
    vessa::Ref<vessa::Renderer> lodMeshRenderer3;
    vessa::Ref<vessa::MeshFilter> meshFilter;
    vessa::Ref<vessa::Material> lodMat1;
    vessa::Ref<vessa::Material> lodMat2;
    vessa::Ref<vessa::Mesh> lodMesh1, lodMesh2, lodMesh3;
    // The pooled copy on the renderer while a fade runs; none otherwise.
    vessa::Ref<vessa::Material> crossMaterial;

    void SetMaterialLod(int lodLevel);
    void SetRenderLod(int lodLevel);
    void CrossFadeMaterial(float value, SceneVolumeLOD* sceneLod);
    void DespawnMaterial(SceneVolumeLOD* sceneLod);

    // The property id of "_LODFade", looked up once per process.
    static int LodFadeId();

protected:
    void OnDestroy() override;

private:
    vessa::Ref<SceneVolumeLOD> lender_;  // the driver whose pool crossMaterial came from
};
