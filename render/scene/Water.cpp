#include "render/scene/Water.h"

#include <algorithm>
#include <string>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "launcher/scene/GameObjectExtend.h"
#include "render/scene/PlanarReflection.h"

namespace Game::Plugin {

using vessa::Camera;
using vessa::GameObject;
using vessa::Matrix4x4;
using vessa::Vector3;

namespace {
constexpr const char* kKeyword = "WATER_REFLECTIVE";

}  // namespace

std::vector<vessa::Ref<Water>>& Water::allWater() {
    static std::vector<vessa::Ref<Water>> list;
    return list;
}

void Water::SetWaterEnable(bool bEnable) {
    auto& list = allWater();
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        Water* w = list[i].Get();
        if (!w || !w->gameObject()) {
            list.erase(list.begin() + i);
            continue;
        }
        w->set_enabled(bEnable);
    }
}

Camera* Water::ambientCameraFor(const Camera* cam) const {
    for (const Entry& e : m_ReflectionCameras)
        if (cam && e.camera.Get() == cam) return e.reflection.Get();
    return nullptr;
}

Camera* Water::modelCameraFor(const Camera* cam) const {
    for (const Entry& e : m_ModelReflectionCameras)
        if (cam && e.camera.Get() == cam) return e.reflection.Get();
    return nullptr;
}

void Water::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    m_ReflectionCameras.clear();
    m_ModelReflectionCameras.clear();
    m_AmbientReflectionTexture = nullptr;
    m_ModelReflectionTexture = nullptr;
    allWater().emplace_back(this);
    m_trs = transform();
    auto* r = gameObject()->GetComponent<vessa::Renderer>();
    render = r;
    if (r) renderMat = r->material();
}

void Water::OnDisable() {
    for (auto* slot : {&m_AmbientReflectionTexture, &m_ModelReflectionTexture}) {
        if (vessa::RenderTexture* rt = slot->Get()) vessa::Object::DestroyImmediate(rt);
        *slot = nullptr;
    }
    CleanUpCamera();
    s_InsideWater = false;
    for (auto& m : renderExtendMat)
        if (vessa::Material* mm = m.Get()) mm->DisableKeyword(kKeyword);
    if (vessa::Material* m = renderMat.Get()) m->DisableKeyword(kKeyword);
}

void Water::OnDestroy() {
    auto& list = allWater();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const vessa::Ref<Water>& r) { return r.Get() == this || !r.Get(); }),
               list.end());
    if (vessa::Material* m = renderMat.Get()) vessa::Object::Destroy(m);
    renderMat = nullptr;
}

void Water::CleanUpCamera() {
    for (auto* map : {&m_ReflectionCameras, &m_ModelReflectionCameras}) {
        for (Entry& e : *map)
            if (Camera* c = e.reflection.Get(); c && c->gameObject())
                vessa::Object::DestroyImmediate(c->gameObject());
        map->clear();
    }
}

void Water::OnWillRenderObject() {
    vessa::Renderer* rend = render.Get();
    Camera* cam = Camera::current();
    if (!enabled() || !rend || !rend->enabled() || !renderMat.Get() || !cam) return;
    if (constCamera.Get() && constCamera.Get() != cam) return;
    if (cam->orthographic() || s_InsideWater || PlanarReflection::IsReflectionCamera(cam)) return;
    PlanarReflection::FlagScope inside(s_InsideWater);

    m_HardwareWaterSupport = vessa::GraphicsDevice::supportsRenderToCubemap() && rend->sharedMaterial()
                                 ? waterMode
                                 : WaterMode::Simple;
    WaterMode mode = std::min(waterMode, m_HardwareWaterSupport);
    if (mode != WaterMode::Reflective) {
        ApplyMaterials(false);
        return;
    }
    CreateTextures();
    Camera* ambient = CreateCamera(*cam, m_ReflectionCameras, "AmbientWaterReflCamera");
    Camera* model = CreateCamera(*cam, m_ModelReflectionCameras, "ModelWaterReflCamera");
    Vector3 pos = m_trs.Get() ? m_trs->position() : Vector3::zero();
    Vector3 normal = Vector3::up();
    UpdateCameraModes(*cam, ambient, false);
    UpdateCameraModes(*cam, model, true);
    {
        PlanarReflection::InvertCulling invert;
        RenderLayer(*cam, ambient, clipPlaneOffset, AmbientReflectLayers, m_AmbientReflectionTexture.Get(),
                    pos, normal);
        RenderLayer(*cam, model, modelOffset, ModelReflectLayers, m_ModelReflectionTexture.Get(), pos,
                    normal);
    }
    ApplyMaterials(true);
}

void Water::CreateTextures() {
    int size = std::max(1, TextureSize);
    std::string id = std::to_string(gameObject()->GetInstanceID());
    if (!m_AmbientReflectionTexture.Get() || m_OldReflectionTextureSize != TextureSize) {
        if (vessa::RenderTexture* old = m_AmbientReflectionTexture.Get())
            vessa::Object::DestroyImmediate(old);
        auto* rt = vessa::Object::New<vessa::RenderTexture>(size, size, 16);
        rt->set_name("AmbientWaterReflection_" + id);
        rt->set_useMipMap(useMipMap);
        rt->set_hideFlags(vessa::HideFlags_DontSave);
        m_AmbientReflectionTexture = rt;
        m_OldReflectionTextureSize = TextureSize;
    }
    if (!m_ModelReflectionTexture.Get() || m_OldModelReflectionTextureSize != TextureSize) {
        if (vessa::RenderTexture* old = m_ModelReflectionTexture.Get()) vessa::Object::DestroyImmediate(old);
        m_ModelReflectionTexture = nullptr;
        if (ModelReflectLayers != 0) {
            auto* rt = vessa::Object::New<vessa::RenderTexture>(size, size, 16);
            rt->set_name("ModelWaterReflection_" + id);
            rt->set_hideFlags(vessa::HideFlags_DontSave);
            m_ModelReflectionTexture = rt;
        }
        m_OldModelReflectionTextureSize = TextureSize;
    }
}

Camera* Water::CreateCamera(Camera& cam, std::vector<Entry>& map, const char* prefix) {
    // Reflection cameras of rendering cameras that are gone go with them.
    for (auto it = map.begin(); it != map.end();) {
        if (it->camera.Get() && it->reflection.Get()) {
            ++it;
            continue;
        }
        if (Camera* c = it->reflection.Get(); c && c->gameObject())
            vessa::Object::DestroyImmediate(c->gameObject());
        it = map.erase(it);
    }
    for (const Entry& e : map)
        if (e.camera.Get() == &cam) return e.reflection.Get();
    GameObject* water = gameObject();
    std::string name =
        std::string(prefix) + " for " + cam.name() + "_" + std::to_string(cam.gameObject()->GetInstanceID());
    Camera* refl = PlanarReflection::ChildReflectionCamera(*water, name);
    if (!refl) return nullptr;
    refl->set_enabled(false);
    refl->set_allowHDR(useCustom ? allowHDR : cam.allowHDR());
    refl->set_allowMSAA(useCustom ? allowMSAA : cam.allowMSAA());
    map.push_back({vessa::Ref<Camera>(&cam), vessa::Ref<Camera>(refl)});
    return refl;
}

void Water::UpdateCameraModes(const Camera& src, Camera* dest, bool model) {
    if (!dest) return;
    dest->set_clearFlags(model ? vessa::CameraClearFlags::SolidColor : src.clearFlags());
    dest->set_backgroundColor(vessa::Color(0, 0, 0, 0));
    if (src.clearFlags() == vessa::CameraClearFlags::Skybox) {
        auto* sky = src.gameObject()->GetComponent<vessa::Skybox>();
        if (sky && sky->material()) {
            auto* mysky = GameObjectExtend::TryGetComponent<vessa::Skybox>(dest->gameObject());
            mysky->set_enabled(true);
            mysky->set_material(sky->material());
        } else if (auto* mysky = dest->gameObject()->GetComponent<vessa::Skybox>()) {
            mysky->set_enabled(false);
        }
    }
    dest->set_farClipPlane(src.farClipPlane());
    dest->set_nearClipPlane(src.nearClipPlane());
    dest->set_orthographic(src.orthographic());
    dest->set_fieldOfView(src.fieldOfView());
    dest->set_aspect(src.aspect());
    dest->set_orthographicSize(src.orthographicSize());
}

void Water::RenderLayer(Camera& cam, Camera* refl, float planeOffset, int mask, vessa::RenderTexture* target,
                        const Vector3& pos, const Vector3& normal) {
    if (!refl) return;
    Matrix4x4 R =
        PlanarReflection::CalculateReflectionMatrix(PlanarReflection::Plane(pos, normal, planeOffset));
    vessa::Transform* camT = cam.transform();
    Vector3 oldpos = camT->position();
    refl->set_worldToCameraMatrix(cam.worldToCameraMatrix() * R);
    vessa::Vector4 clip =
        PlanarReflection::CameraSpacePlane(refl->worldToCameraMatrix(), pos, normal, 1.0f, clipPlaneOffset);
    refl->set_projectionMatrix(PlanarReflection::CalculateObliqueMatrix(cam.projectionMatrix(), clip));
    refl->set_cullingMask(mask);
    refl->set_targetTexture(target);
    // Without a target (no model layers) the camera would draw to the screen mid-callback.
    if (!target) return;
    vessa::Transform* reflT = refl->transform();
    reflT->set_position(R.MultiplyPoint(oldpos));
    PlanarReflection::ApplyReflectedOrientation(*reflT, *camT);
    refl->Render();
    reflT->set_position(oldpos);
}

void Water::ApplyMaterials(bool reflective) {
    auto apply = [&](vessa::Material* m) {
        if (!m) return;
        if (reflective) {
            m->SetTexture(AmbientReflectionTexName, m_AmbientReflectionTexture.Get());
            m->SetTexture(ModelReflectionTexName, m_ModelReflectionTexture.Get());
            m->SetFloat(ModelMirrorXName, modelXOffset);
            m->SetTexture(MirrorAlphaTexName, AlphaTex.Get());
            m->EnableKeyword(kKeyword);
        } else {
            m->SetTexture(AmbientReflectionTexName, nullptr);
            m->SetTexture(ModelReflectionTexName, nullptr);
            m->SetTexture(MirrorAlphaTexName, nullptr);
            m->DisableKeyword(kKeyword);
        }
    };
    for (auto& m : renderExtendMat) apply(m.Get());
    apply(renderMat.Get());
}

}  // namespace Game::Plugin
