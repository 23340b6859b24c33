// A shadow map of its own for one focus object: a hidden orthographic camera placed along a
// directional light's direction renders the depth of the "MyShadowCaster"-tagged casters on
// `inclusionMask` around the focus into a shadow-map texture, and the component publishes the
// texture, the world-to-shadow matrix, the light direction and a depth bias as global shader values
// under the keyword "UNIQUE_SHADOW". The pass runs whenever a camera is about to draw the component's
// object, which carries an empty mesh 1000 units on each side (made here when the object has none) so
// that every camera looking at the area triggers it.
//
// A focus whose target is unset or destroyed skips the pass (as a missing `cam` does), leaving the
// keyword as it is, with one error line per component. The shadow camera's own render does not
// trigger the pass again. Scene-only: the scripts do not reach it. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderObjectHooks.h"
#include "engine/render/RenderTexture.h"

class UniqueShadow : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(UniqueShadow, vessa::Behaviour)
public:
    enum class Dimension { x256 = 256, x512 = 512, x1024 = 1024, x2048 = 2048, x4096 = 4096, x8192 = 8192 };

    // One shadow focus (scene-set).
    struct FocusSetup {
        vessa::Ref<vessa::Transform> target;
        vessa::Vector3 offset;  // along the target's right, up and forward axes
        float radius = 1;
        float depthBias = 0.0005f;
        float sceneCaptureDistance = 50;
    };

    static constexpr const char* kDepthShader = "Hidden/DepthOnly";
    static constexpr const char* kKeyword = "UNIQUE_SHADOW";

    UniqueShadow() = default;

    vessa::Ref<vessa::Shader> uniqueShadowDepthShader;
    Dimension shadowMapSize = Dimension::x1024;
    int inclusionMask = 0;
    bool useSceneCapture = true;
    int startFocus = 0;
    std::vector<FocusSetup> shadowFoci;
    vessa::Ref<vessa::Light> m_lightSource;
    vessa::Ref<vessa::Camera> cam;

    // A bad index logs "Invalid active focus: " with the current index and changes nothing.
    void SetFocus(int idx);
    // Any integer: the shift is masked to 0..31 and the size kept at least 1.
    void SetDownscale(int downscale);

    int activeFocus() const { return state_.activeFocus; }
    int downscale() const { return state_.downscale; }
    vessa::Camera* shadowCamera() const { return state_.shadowCamera.Get(); }
    vessa::RenderTexture* shadowTexture() const { return state_.shadowTexture.Get(); }
    const vessa::Matrix4x4& shadowMatrix() const { return state_.shadowMatrix; }
    // The side of the texture the current settings give.
    int TextureSize() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillRenderObject() override;

private:
    void CreateCamera();
    void AllocateTexture();
    void ReleaseTexture();
    // False when the pass cannot place the shadow camera.
    bool UpdateFocus();

    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        int downscale = 0;
        int activeFocus = -1;
        bool enabledShader = false;
        bool loggedMissingTarget = false;
        vessa::Ref<vessa::RenderTexture> shadowTexture;  // owned
        vessa::Matrix4x4 shadowMatrix;
        vessa::Ref<vessa::Camera> shadowCamera;  // owned, with its object
        vessa::Matrix4x4 shadowSpaceMatrix = vessa::Matrix4x4::zero();
        vessa::Ref<vessa::Mesh> ownMesh;  // the empty mesh made here, if any
    };
    State state_;
};
