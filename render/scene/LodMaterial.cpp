/*
 * SetMaterialLod puts a renderer into the fixed state of one level, while CrossFadeMaterial shows
 * a borrowed copy of lodMat2 during a fade. The copy is borrowed on the first fade step, reused on
 * later ones and handed back by DespawnMaterial, or by OnDestroy if the entry goes first.
 * crossMaterial and lender_ record the loan between these calls.
 */
#include "render/scene/LodMaterial.h"

#include "engine/assets/Shader.h"
#include "render/scene/SceneVolumeLOD.h"

using vessa::Renderer;

LodMaterial::LodMaterial(const LodMaterial& o)
    : Behaviour(o),
      meshRenderer(o.meshRenderer),
      lodMeshRenderer2(o.lodMeshRenderer2),
      lodMeshRenderer3(o.lodMeshRenderer3),
      meshFilter(o.meshFilter),
      lodMat1(o.lodMat1),
      lodMat2(o.lodMat2),
      lodMesh1(o.lodMesh1),
      lodMesh2(o.lodMesh2),
      lodMesh3(o.lodMesh3) {}  // a copy holds no lent material

int LodMaterial::LodFadeId() {
    static const int id = vessa::Shader::PropertyToID("_LODFade");
    return id;
}

void LodMaterial::SetMaterialLod(int lodLevel) {
    if (lodMeshRenderer2) {
        SetRenderLod(lodLevel);
        return;
    }
    Renderer* r = meshRenderer.Get();
    if (!r || lodLevel < 0) return;
    vessa::MeshFilter* filter = meshFilter.Get();
    switch (lodLevel) {
        case 0:
            // Without the level's material nothing is changed, not even the enabled flag.
            if (!lodMat1) return;
            r->set_enabled(true);
            if (lodMesh1 && filter) filter->set_sharedMesh(lodMesh1.Get());
            r->set_sharedMaterial(lodMat1.Get());
            return;
        case 1:
            if (!lodMat2) return;
            r->set_enabled(true);
            if (lodMesh2 && filter) filter->set_sharedMesh(lodMesh2.Get());
            r->set_sharedMaterial(lodMat2.Get());
            return;
        case 2:
            if (!lodMat2) return;
            // Level 2 draws only with a mesh of its own and a filter to put it in, still using the
            // level-1 material; otherwise the renderer goes off.
            if (lodMesh3 && filter) {
                r->set_enabled(true);
                filter->set_sharedMesh(lodMesh3.Get());
                r->set_sharedMaterial(lodMat2.Get());
            } else {
                r->set_enabled(false);
            }
            return;
        default:
            r->set_enabled(false);
    }
}

void LodMaterial::SetRenderLod(int lodLevel) {
    if (!meshRenderer) return;
    // Each renderer matches one level, so level 3 or a negative level switches all of them off.
    meshRenderer->set_enabled(lodLevel == 0);
    if (lodMeshRenderer2) lodMeshRenderer2->set_enabled(lodLevel == 1);
    if (lodMeshRenderer3) lodMeshRenderer3->set_enabled(lodLevel == 2);
}

void LodMaterial::CrossFadeMaterial(float value, SceneVolumeLOD* sceneLod) {
    Renderer* r = meshRenderer.Get();
    if (!lodMat2 || !sceneLod || !r) return;
    if (!crossMaterial) {
        crossMaterial = sceneLod->SpawnMaterial(lodMat2.Get());
        lender_ = sceneLod;
        if (!crossMaterial) return;
    }
    crossMaterial->SetFloat(LodFadeId(), value);
    if (!r->enabled()) r->set_enabled(true);
    // The float above is written on every step, but the keyword and the assignment are needed only
    // when the renderer shows something else, as on the first step or after SetMaterialLod.
    if (r->sharedMaterial() != crossMaterial.Get()) {
        crossMaterial->EnableKeyword("LOD_FADE_CROSSFADE");
        r->set_sharedMaterial(crossMaterial.Get());
    }
}

void LodMaterial::DespawnMaterial(SceneVolumeLOD* sceneLod) {
    if (!crossMaterial || !lodMat2 || !sceneLod) return;
    // The renderer is not touched here; SetMaterialLod is what gives it a level's material again.
    sceneLod->DespawnMaterial(lodMat2.Get(), crossMaterial.Get());
    crossMaterial = nullptr;
    lender_ = nullptr;
}

void LodMaterial::OnDestroy() {
    vessa::Material* copy = crossMaterial.Get();
    if (!copy) return;
    crossMaterial = nullptr;
    SceneVolumeLOD* lender = lender_.Get();
    lender_ = nullptr;
    // Handing the copy back needs both a living driver and the base material; if either is
    // missing, the copy is destroyed here so that it does not leak.
    if (lender && lodMat2 && !lender->IsDestroyed()) {
        lender->DespawnMaterial(lodMat2.Get(), copy);
    } else {
        vessa::Object::Destroy(copy);
    }
}
