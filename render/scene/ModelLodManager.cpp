/*
 * Spreads the level-of-detail updates of model volumes over several frames. Volumes enter and
 * leave the list through AddVolume and RemoveVolume, while a coroutine started by OnEnable walks
 * it by index and compares the camera's pose with the one stored by the previous full pass. The
 * list can change while the coroutine is suspended, so its size and entries are read anew at every
 * step.
 */
#include "render/scene/ModelLodManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/LayerMask.h"
#include "render/scene/LodLevels.h"
#include "render/scene/ModelLodVolume.h"

using vessa::GameObject;
using vessa::Quaternion;
using vessa::Ref;
using vessa::Vector3;

namespace {
Ref<ModelLodManager>& Slot() {
    static Ref<ModelLodManager> instance;
    return instance;
}
}  // namespace

ModelLodManager::ModelLodManager() : waitTimeFrame(0.01f), waitTimeOne(1.0f) {}

// A copy takes the camera and the tuning values only. Its volume list, coroutine handle, forced
// level and last camera pose start from their defaults, so nothing is registered twice.
ModelLodManager::ModelLodManager(const ModelLodManager& o)
    : Behaviour(o),
      mCamera(o.mCamera),
      step(o.step),
      waitTimeFrame(o.waitTimeFrame),
      waitTimeOne(o.waitTimeOne),
      ignoreMask(o.ignoreMask) {}

ModelLodManager* ModelLodManager::Existing() {
    ModelLodManager* m = Slot().Get();
    return m && !m->IsDestroyed() ? m : nullptr;
}

ModelLodManager* ModelLodManager::Instance() {
    if (ModelLodManager* m = Existing()) return m;
    GameObject* go = GameObject::Create("ModelLodManager");
    auto* m = go->AddComponent<ModelLodManager>();
    int mask = 0;
    for (const char* name : {"UI", "UI3D"}) {
        // An undefined name (-1) adds nothing; it must not turn into layer 31.
        int layer = vessa::LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= static_cast<int>(1u << (layer & 31));
    }
    // Setting the mask after AddComponent is early enough, because CameraLodCull waits waitTimeOne
    // before its first pass.
    m->ignoreMask = mask;
    vessa::Object::DontDestroyOnLoad(go);
    Slot() = m;
    return m;
}

void ModelLodManager::AddVolume(ModelLodVolume* lod) {
    if (!lod) return;
    // A volume added twice would be handled twice in each pass, and RemoveVolume would take out
    // just one of the entries.
    if (std::find(lodVolumes.begin(), lodVolumes.end(), lod) != lodVolumes.end()) return;
    lodVolumes.emplace_back(lod);
}

void ModelLodManager::RemoveVolume(ModelLodVolume* lod) {
    auto it = std::find(lodVolumes.begin(), lodVolumes.end(), lod);
    if (it != lodVolumes.end()) lodVolumes.erase(it);
}

void ModelLodManager::OnEnable() {
    if (!cor_.valid() || cor_.IsDone()) cor_ = StartCoroutine(CameraLodCull(), "CameraLodCull");
}

void ModelLodManager::Start() {
    if (!mCamera) mCamera = vessa::Camera::main();
}

void ModelLodManager::OnDestroy() {
    lodVolumes.clear();
}

vessa::Routine ModelLodManager::CameraLodCull() {
    co_await waitTimeOne;
    for (;;) {
        vessa::Camera* cam = mCamera.Get();
        if (!cam) {
            co_await waitTimeOne;
            continue;
        }
        const Vector3 p = cam->transform()->position();
        const Quaternion q = cam->transform()->rotation();
        // The stored rotation starts as all zeros, so the first dot product is 0 and the first
        // pass counts as a camera change.
        const bool cameraChanged = (p - m_LastCameraPosition).sqrMagnitude() >= 1e-10f ||
                                   Quaternion::Dot(q, m_LastCameraRotation) <= 0.999999f;
        Ref<GameObject> reference(cam->gameObject());
        const float halfAngle = LodLevels::HalfAngle(cam->fieldOfView());
        int counter = 0;
        for (size_t i = 0; i < lodVolumes.size() && reference; ++i) {
            ModelLodVolume* v = lodVolumes[i].Get();
            if (!v) continue;
            const int layer = v->gameObject()->layer();
            if (layer >= 0 && layer < 32 && (ignoreMask & static_cast<int>(1u << layer)) != 0) {
                v->SetLODS(0);
            } else if (forceLod >= 0) {
                v->SetLODS(forceLod);
            } else if (v->IsPositionChange() || cameraChanged) {
                // IsPositionChange stands first in the condition because it also records the new
                // position; behind cameraChanged it would be skipped while the camera moves.
                ++counter;
                v->UpdateLod(reference.Get(), halfAngle);
            }
            // Only recomputed volumes count. With step 5 the pause comes after the sixth, so 14
            // moved volumes take 6, 6 and 2 over three frames.
            if (counter > step) {
                counter = 0;
                co_await vessa::WaitForNextFrame();
            }
        }
        // The pose from the start of the pass is stored, so a camera move during its pauses is
        // noticed by the next pass.
        m_LastCameraPosition = p;
        m_LastCameraRotation = q;
        co_await waitTimeFrame;
    }
}
