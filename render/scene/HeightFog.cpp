/*
 * Draws height fog on a sphere that follows the camera, and lets local volumes blend their own fog
 * values into it. HeightFogSetting stands apart and pushes its values to render settings and
 * shader globals when enabled. HeightFogGlobal owns the sphere and the material it is drawn with,
 * and mixes that material each Update from its own values and an override. Each HeightFogOverride
 * finds the global by object name in Start, and from LateUpdate hands it a material, a camera
 * distance and a fade distance.
 */
#include "render/scene/HeightFog.h"

#include <limits>

#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "render/postfx/ShaderManager.h"

namespace Game::Plugin {

using namespace vessa;

namespace {

constexpr const char* kShaderName = "Hidden/HeightFog";

// The ids are looked up when ids() is first called, not at program start, and shared by everything
// below.
struct Ids {
    int fogIntensity = Shader::PropertyToID("_FogIntensity");
    int fogColor = Shader::PropertyToID("_FogColor");
    int fogDistanceStart = Shader::PropertyToID("_FogDistanceStart");
    int fogDistanceEnd = Shader::PropertyToID("_FogDistanceEnd");
    int fogHeightStart = Shader::PropertyToID("_FogHeightStart");
    int fogHeightEnd = Shader::PropertyToID("_FogHeightEnd");
    int fogHeightScale = Shader::PropertyToID("_FogHeightScale");
    int skyboxFogHeight = Shader::PropertyToID("_SkyboxFogHeight");
    int skyboxFogFill = Shader::PropertyToID("_SkyboxFogFill");
    int directionalIntensity = Shader::PropertyToID("_DirectionalIntensity");
    int directionalColor = Shader::PropertyToID("_DirectionalColor");
    int directionalScale = Shader::PropertyToID("_DirectionalScale");
    int directionalPower = Shader::PropertyToID("_DirectionalPower");
};
const Ids& ids() {
    static const Ids i;
    return i;
}

// The camera the fog follows: the one rendering now, if any, unless there is a main camera.
Camera* FindCamera() {
    Camera* cam = Camera::current();
    if (Camera* main = Camera::main()) cam = main;
    return cam;
}

// The caller owns the result and has to release it, as the components here do through
// DestroyOwned.
Material* NewFogMaterial(const char* name) {
    auto* m = Object::New<Material>(ShaderManager::Instance().GetShader(kShaderName));
    m->set_name(name);
    return m;
}

void DestroyOwned(Ref<Material>& m) {
    if (Material* p = m.Get()) Object::Destroy(p);
    m = nullptr;
}

}  // namespace

// ---- HeightFogSetting ----

void HeightFogSetting::OnEnable() {
    // The values are copied at this moment, so a field changed afterwards takes effect here only
    // at the next enable.
    RenderSettings::set_fogColor(fogColor);
    RenderSettings::set_fogStartDistance(fogStartDistance);
    RenderSettings::set_fogEndDistance(fogEndDistance);
    const Ids& i = ids();
    Shader::SetGlobalFloat(i.fogHeightStart, fogHeightStart);
    Shader::SetGlobalFloat(i.fogHeightEnd, fogHeightEnd);
    Shader::SetGlobalFloat(i.fogHeightScale, fogHeightScale);
    Shader::SetGlobalFloat(i.directionalIntensity, directionalIntensity);
    Shader::SetGlobalColor(i.directionalColor, directionalColor);
    Shader::SetGlobalFloat(i.directionalScale, directionalScale);
    Shader::SetGlobalFloat(i.directionalPower, directionalPower);
}

// ---- the ten fog values ----

void HeightFogValues::WriteTo(Material& m) const {
    // Height scale, directional scale and directional power are not among these values; the code
    // here sets them only as shader globals, in HeightFogSetting::OnEnable.
    const Ids& i = ids();
    m.SetFloat(i.fogIntensity, fogIntensity);
    m.SetColor(i.fogColor, fogColor);
    m.SetFloat(i.fogDistanceStart, fogDistanceStart);
    m.SetFloat(i.fogDistanceEnd, fogDistanceEnd);
    m.SetFloat(i.fogHeightStart, fogHeightStart);
    m.SetFloat(i.fogHeightEnd, fogHeightEnd);
    m.SetFloat(i.skyboxFogHeight, skyboxFogHeight);
    m.SetFloat(i.skyboxFogFill, skyboxFogFill);
    m.SetFloat(i.directionalIntensity, directionalIntensity);
    m.SetColor(i.directionalColor, directionalColor);
}

// ---- HeightFogGlobal ----

void HeightFogGlobal::Awake() {
    // HeightFogOverride::Start searches for the global under exactly this name.
    gameObject()->set_name(kObjectName);
    transform()->set_position(Vector3::zero());
    transform()->set_rotation(Quaternion::identity());

    // While this is empty, Update stops right after its name check, so the fog is neither moved
    // nor blended.
    cam_ = FindCamera();
    if (!cam_)
        Debug::LogWarning(
            "[HeightFogGlobal] Camera not found! Make sure you have a camera in the scene or your camera has the "
            "MainCamera tag!");
    else
        SizeToCamera();

    // The sphere primitive's mesh, made by this component and destroyed with it.
    sphere_ = Mesh::CreateSphere();
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->set_sharedMesh(sphere_.Get());

    localMaterial_ = NewFogMaterial(kObjectName);
    WriteTo(*localMaterial_);
    // The local material must be filled before this point, since the blend and override materials
    // start as copies of it. The blend is the one the renderer shows and Update rewrites.
    blendMaterial_ = Object::New<Material>(*localMaterial_);
    blendMaterial_->set_name("Blend");
    ownOverride_ = Object::New<Material>(*localMaterial_);
    ownOverride_->set_name("Override");
    // Until a volume hands over its own material, a blend has this copy of the global values as
    // its end point.
    overrideMaterial_ = ownOverride_;
    blendMaterial_->CopyPropertiesFromMaterial(localMaterial_.Get());

    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    meshRenderer_ = renderer;
    renderer->set_sharedMaterial(blendMaterial_.Get());
}

void HeightFogGlobal::SetOverrideMaterial(Material* m) {
    // Only the reference changes hands; the material still belongs to whoever passed it in.
    overrideMaterial_ = m;
}

void HeightFogGlobal::SizeToCamera() {
    Camera* cam = cam_.Get();
    // The scale stays one unit under the far clip distance, so a far plane of 1000 gives 999. The
    // camera is not checked here: both callers test it first.
    float s = cam->farClipPlane() - 1;
    scaleValue = Vector3(s, s, s);
    transform()->set_localScale(scaleValue);
    transform()->set_position(cam->transform()->position());
}

void HeightFogGlobal::OnEnable() {
    // Both values restart the fade-in that Update runs, so the fog comes up from zero after each
    // enable.
    intensity = 0;
    startTime = 0;
    if (MeshRenderer* r = meshRenderer_.Get()) r->set_enabled(true);
}

void HeightFogGlobal::OnDisable() {
    if (MeshRenderer* r = meshRenderer_.Get()) r->set_enabled(false);
}

void HeightFogGlobal::OnDestroy() {
    // The renderer lets go of the blend material before that is destroyed below.
    if (MeshRenderer* r = meshRenderer_.Get()) r->set_sharedMaterial(nullptr);
    // The override material may be a volume's own by now (SetOverrideMaterial): destroy the copy made here.
    DestroyOwned(ownOverride_);
    DestroyOwned(blendMaterial_);
    DestroyOwned(localMaterial_);
    if (Mesh* m = sphere_.Get()) Object::Destroy(m);
}

void HeightFogGlobal::Update() {
    // A renamed object would no longer be found by volumes that start later.
    if (gameObject()->name() != kObjectName) gameObject()->set_name(kObjectName);
    Camera* cam = cam_.Get();
    if (!cam) return;
    // This is an equality test, so any other mode value hides the sphere, and it overrides the
    // state OnEnable set.
    if (MeshRenderer* r = meshRenderer_.Get()) r->set_enabled(cam->depthTextureMode() == 1);
    SizeToCamera();

    Material* blend = blendMaterial_.Get();
    if (!blend) return;
    // Beyond the fade distance the global values apply alone; nearer, the override's share grows.
    // A distance of 2.5 with a fade of 10 gives 0.75 of the override. At exactly the fade distance
    // neither branch runs and the blend keeps its last content.
    if (overrideCamToVolumeDistance > overrideVolumeDistanceFade)
        blend->CopyPropertiesFromMaterial(localMaterial_.Get());
    else if (overrideCamToVolumeDistance < overrideVolumeDistanceFade)
        blend->Lerp(localMaterial_.Get(), overrideMaterial_.Get(),
                    1 - overrideCamToVolumeDistance / overrideVolumeDistanceFade);

    // The factor 5 makes the fade-in last 0.2 seconds. It has to follow the blending, which
    // rewrites the intensity. Halfway, a fogIntensity of 0.8 is written as 0.4, in place of any
    // intensity blended from a volume.
    startTime += 5 * Time::deltaTime();
    if (startTime < 1) blend->SetFloat(ids().fogIntensity, intensity + (fogIntensity - intensity) * startTime);
}

// ---- HeightFogOverride ----

HeightFogOverride::HeightFogOverride() {
    fogColor = Color(0, 1, 0, 1);
}

void HeightFogOverride::Start() {
    // The name is set on the first start only, so a later rename of the volume stays, unlike the
    // global's.
    if (firstTime_) {
        firstTime_ = false;
        gameObject()->set_name(kObjectName);
    }
    volumeCollider_ = GetComponent<Collider>();
    if (Collider* c = volumeCollider_.Get()) c->set_isTrigger(true);
    // The search happens once. If the global does not exist yet, the reference stays empty and
    // LateUpdate returns early.
    if (GameObject* g = GameObject::Find(HeightFogGlobal::kObjectName)) globalFog_ = g->GetComponent<HeightFogGlobal>();
    if (!localMaterial_) {
        localMaterial_ = NewFogMaterial("Local");
        // The volume's values are written when its material is made; LateUpdate passes the
        // material on without refreshing it.
        WriteTo(*localMaterial_);
    }
}

void HeightFogOverride::LateUpdate() {
    Camera* cam = FindCamera();
    HeightFogGlobal* fog = globalFog_.Get();
    Collider* volume = volumeCollider_.Get();
    if (!cam || !fog || !volume) return;
    Vector3 eye = cam->transform()->position();
    float d = Vector3::Distance(eye, volume->ClosestPoint(eye));
    // A volume in range sends its data every frame. When several are in range, the last one to run
    // wins, because the global holds a single override.
    if (d < volumeDistanceFade) {
        fog->SetOverrideMaterial(localMaterial_.Get());
        fog->overrideCamToVolumeDistance = d;
        fog->overrideVolumeDistanceFade = volumeDistanceFade;
        distanceSent_ = false;
    } else if (d > volumeDistanceFade && !distanceSent_) {
        SendFar();
    }
}

void HeightFogOverride::SendFar() {
    // Infinity is greater than any finite fade distance, so the global's next Update returns to
    // its own values.
    if (HeightFogGlobal* fog = globalFog_.Get()) fog->overrideCamToVolumeDistance = std::numeric_limits<float>::infinity();
    // Set even without a global, so the message is not tried again until the camera has been in
    // range once more.
    distanceSent_ = true;
}

void HeightFogOverride::OnDisable() {
    // A volume switched off while the camera is in it gives the fog back, but only when it was the
    // last to send a distance: a far volume never cancels a near one.
    HeightFogGlobal* fog = globalFog_.Get();
    if (fog && !distanceSent_ && localMaterial_ && fog->overrideMaterial() == localMaterial_.Get()) SendFar();
}

void HeightFogOverride::OnDestroy() {
    // The global holds only a reference to this material, so releasing it is left to the volume.
    DestroyOwned(localMaterial_);
}

}  // namespace Game::Plugin
