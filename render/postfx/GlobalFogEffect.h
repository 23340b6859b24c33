// Global fog, drawn into the destination through one pass of "Hidden/GlobalFog", the pass index
// being `fogMode`. Each frame it computes the four near-plane corner rays from the camera (rows
// bottom-left, bottom-right, top-right, top-left, one scale for all) and maps the linear and
// exponential modes' parameters; values are set by name. A `fogMode` outside 0..3 (scripts pass
// it unchecked) reports false instead of drawing an invalid pass, so the component switches the fog
// off. The camera's transform is taken on first use and kept.
#pragma once

#include "engine/core/Transform.h"
#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class GlobalFogEffect : public PostEffect<FogSettings> {
public:
    GlobalFogEffect() { shaderName = "Hidden/GlobalFog"; }
    FogSettings& fogSettings = settings;

    // The camera's transform, cached on first read.
    vessa::Transform* cameraTransform();

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;

private:
    vessa::Ref<vessa::Transform> myCameraTransform;
};
