#include "render/scene/AdvanceWaterReflection.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Skybox.h"
#include "launcher/scene/GameObjectExtend.h"
#include "render/scene/PlanarReflection.h"

namespace Game::Plugin {

using vessa::Camera;
using vessa::GameObject;
using vessa::Matrix4x4;
using vessa::Vector3;

std::vector<vessa::Ref<AdvanceWaterReflection>>& AdvanceWaterReflection::allWater() {
    static std::vector<vessa::Ref<AdvanceWaterReflection>> list;
    return list;
}

void AdvanceWaterReflection::SetWaterEnable(bool bEnable) {
    auto& list = allWater();
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        AdvanceWaterReflection* w = list[i].Get();
        if (!w || !w->gameObject()) {
            list.erase(list.begin() + i);
            continue;
        }
        w->set_enabled(bEnable);
    }
}

void AdvanceWaterReflection::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    m_ReflectionCamera = nullptr;
    m_ReflectionTarget = nullptr;
    m_HelperCameras.clear();
    allWater().emplace_back(this);
    m_trs = transform();
}

void AdvanceWaterReflection::LateUpdate() {
    // Each camera is served at most once per frame.
    m_HelperCameras.clear();
}

void AdvanceWaterReflection::OnDestroy() {
    auto& list = allWater();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const vessa::Ref<AdvanceWaterReflection>& r) {
                                  return r.Get() == this || !r.Get();
                              }),
               list.end());
    if (Camera* refl = m_ReflectionCamera.Get()) refl->set_targetTexture(nullptr);
    if (vessa::RenderTexture* rt = m_ReflectionTarget.Get()) vessa::Object::Destroy(rt);
    m_ReflectionTarget = nullptr;
}

void AdvanceWaterReflection::OnWillRenderObject() {
    if (!enabled()) return;
    Camera* cam = Camera::current();
    if (!cam) return;
    if (constCamera.Get() && constCamera.Get() != cam) return;
    if (PlanarReflection::IsReflectionCamera(cam)) return;
    auto it = std::find_if(m_HelperCameras.begin(), m_HelperCameras.end(),
                           [cam](const Helper& h) { return h.camera.Get() == cam; });
    if (it == m_HelperCameras.end()) {
        m_HelperCameras.push_back({vessa::Ref<Camera>(cam), false});
        size_t index = m_HelperCameras.size() - 1;
        if (!m_ReflectionCamera.Get()) CreateReflectionCamera(*cam);
        if (Camera* refl = m_ReflectionCamera.Get()) RenderReflection(*cam, *refl);
        // The list may have been cleared meanwhile (a nested frame); find the entry again.
        if (index < m_HelperCameras.size() && m_HelperCameras[index].camera.Get() == cam)
            m_HelperCameras[index].done = true;
    }
    Camera* refl = m_ReflectionCamera.Get();
    vessa::Material* mat = sharedMaterial.Get();
    // Setting the value on a material whose shader lacks it would make HasProperty true from then on
    // (the engine counts set values), and the next camera would render a reflection nothing shows.
    if (refl && mat && mat->HasProperty(reflectionSampler))
        mat->SetTexture(reflectionSampler, refl->targetTexture());
}

void AdvanceWaterReflection::CreateReflectionCamera(Camera& cam) {
    GameObject* water = gameObject();
    if (!water) return;
    std::string name = water->name() + "_" + cam.name() + "_ReflectCamera";
    Camera* refl = PlanarReflection::ChildReflectionCamera(*water, name);
    if (!refl) return;
    refl->set_allowHDR(false);
    refl->set_allowMSAA(false);
    refl->set_backgroundColor(clearColor);
    refl->set_clearFlags(reflectSkybox ? vessa::CameraClearFlags::Skybox
                                       : vessa::CameraClearFlags::SolidColor);
    refl->set_cullingMask(reflectionMask);
    refl->set_enabled(false);
    if (!refl->targetTexture()) {
        int w = std::max(1, static_cast<int>(std::floor(cam.pixelWidth() * 0.5f)));
        int h = std::max(1, static_cast<int>(std::floor(cam.pixelHeight() * 0.5f)));
        auto* rt = vessa::Object::New<vessa::RenderTexture>(w, h, 16);
        rt->set_name(name);
        refl->set_targetTexture(rt);
        m_ReflectionTarget = rt;
    }
    m_ReflectionCamera = refl;
}

void AdvanceWaterReflection::RenderReflection(Camera& cam, Camera& refl) {
    vessa::Material* mat = sharedMaterial.Get();
    if (!mat || !mat->HasProperty(reflectionSampler)) return;
    // Without its target (destroyed by someone else) it would draw to the screen mid-callback.
    if (!refl.targetTexture()) return;
    vessa::Transform* water = m_trs.Get();
    vessa::Transform* camT = cam.transform();
    vessa::Transform* reflT = refl.transform();
    if (!water || !camT || !reflT) return;
    refl.set_cullingMask(reflectionMask);
    refl.set_depthTextureMode(vessa::DepthTextureMode_None);
    refl.set_clearFlags(reflectSkybox ? vessa::CameraClearFlags::Skybox
                                      : vessa::CameraClearFlags::SolidColor);
    refl.set_backgroundColor(clearColor);
    refl.set_allowHDR(useCustom ? allowHDR : cam.allowHDR());
    refl.set_allowMSAA(useCustom ? allowMSAA : cam.allowMSAA());
    if (reflectSkybox) {
        auto* camSky = cam.gameObject()->GetComponent<vessa::Skybox>();
        if (camSky && camSky->material()) {
            auto* sky = GameObjectExtend::TryGetComponent<vessa::Skybox>(refl.gameObject());
            sky->set_enabled(true);
            sky->set_material(camSky->material());
        } else if (auto* sky = refl.gameObject()->GetComponent<vessa::Skybox>()) {
            sky->set_enabled(false);
        }
    }
    PlanarReflection::InvertCulling invert;
    reflT->set_eulerAngles(PlanarReflection::ReflectedEuler(camT->eulerAngles()));
    reflT->set_position(camT->position());
    Vector3 pos = water->position();
    Vector3 normal = water->up();
    Matrix4x4 R =
        PlanarReflection::CalculateReflectionMatrix(PlanarReflection::Plane(pos, normal, clipPlaneOffset));
    Vector3 newpos = R.MultiplyPoint(camT->position());
    refl.set_worldToCameraMatrix(cam.worldToCameraMatrix() * R);
    vessa::Vector4 clip =
        PlanarReflection::CameraSpacePlane(refl.worldToCameraMatrix(), pos, normal, 1.0f, clipPlaneOffset);
    // From the rendering camera's projection: the reflection camera's own is last frame's oblique one.
    refl.set_projectionMatrix(PlanarReflection::CalculateObliqueMatrix(cam.projectionMatrix(), clip));
    reflT->set_position(newpos);
    PlanarReflection::ApplyReflectedOrientation(*reflT, *camT);
    refl.Render();
}

}  // namespace Game::Plugin
