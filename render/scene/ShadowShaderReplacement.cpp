/*
 * Puts a named replacement shader on the camera beside it while enabled; Awake must run first, as
 * it finds both the camera and the shader.
 */
#include "render/scene/ShadowShaderReplacement.h"

#include "engine/core/GameObject.h"
#include "render/postfx/ShaderManager.h"

namespace Game::Vek {

void ShadowShaderReplacement::Awake() {
    mCam = gameObject()->GetComponent<vessa::Camera>();
    // The registry's shader replaces any preset value.
    replacementShader = ShaderManager::Instance().GetShader(kShader);
}

void ShadowShaderReplacement::OnEnable() {
    if (mCam && replacementShader) mCam->SetReplacementShader(replacementShader, kTag);
}

void ShadowShaderReplacement::OnDisable() {
    if (mCam) mCam->ResetReplacementShader();
}

void ShadowShaderReplacement::SetReplacementShader(vessa::Shader* shader) {
    // A null is stored but not passed on; the camera stays as it is.
    replacementShader = shader;
    if (mCam && replacementShader) mCam->SetReplacementShader(replacementShader, kTag);
}

}  // namespace Game::Vek
