// Water splashes drawn as instances of one mesh, each with a random value ("_Random") from a property
// block built on the first draw; the scene LOD driver decides whether they draw (no frustum test). A
// volume whose random values are fewer than its instances draws nothing and says nothing.
#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "render/scene/InstancedLodVolume.h"

class SplashInstanceVolume : public InstancedLodVolume {
    VESSA_OBJECT(SplashInstanceVolume, InstancedLodVolume)
public:
    SplashInstanceVolume() = default;
    SplashInstanceVolume(const SplashInstanceVolume&) = default;

    vessa::Ref<vessa::Mesh> splashMesh;
    vessa::Ref<vessa::Material> splashMaterial;
    std::vector<float> randoms;

    // Builds the property block once ("_Random").
    void InitBlock();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool dataError_ = false;
};
