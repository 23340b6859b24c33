/*
 * Drives the level of detail of scenery, grass and splash volumes from one coroutine that idles
 * while the camera stands still. In a pass, a volume's size and distance become a relative screen
 * height, LodLevels turns that into a level, and SetLODS hands it to the volume. UpdateGrassRoot,
 * UpdateSplashShow and UpdateChildData change what the next indexes or passes visit. Apart from
 * that, SpawnMaterial and DespawnMaterial lend and take back material copies from a pool keyed by
 * the base material, which OnDisable destroys.
 */
#include "render/scene/SceneVolumeLOD.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/assets/RenderLedger.h"
#include "engine/core/World.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/RenderSettings.h"
#include "render/scene/GrassInstanceVolume.h"
#include "render/scene/LodLevels.h"
#include "render/scene/LodVolume.h"
#include "render/scene/SceneVolumeChild.h"
#include "render/scene/SplashInstanceVolume.h"

using vessa::GameObject;
using vessa::Material;
using vessa::Quaternion;
using vessa::Ref;
using vessa::Vector3;

SceneVolumeLOD::SceneVolumeLOD() : waitTime(0.01f) {}

// A copy takes the saved fields; run-time state (pool, routine, role, camera pose) starts afresh.
SceneVolumeLOD::SceneVolumeLOD(const SceneVolumeLOD& o)
    : Behaviour(o),
      step(o.step),
      waitTime(0.01f),
      lodVolumes(o.lodVolumes),
      grassInstanceVolumes(o.grassInstanceVolumes),
      grassInstanceLowVolumes(o.grassInstanceLowVolumes),
      splashInstanceVolumes(o.splashInstanceVolumes),
      showGrass(o.showGrass),
      isCombine(o.isCombine),
      showSplash(o.showSplash) {}

// The camera must sit on the same object; without one the routine ends at its first check.
void SceneVolumeLOD::Awake() {
    mCamera = GetComponent<vessa::Camera>();
}

// UpdateGrassRoot may already have started the routine, so the handle is tested again afterwards.
// The second start is still needed where instancing is unsupported, because UpdateGrassRoot then
// returns before its own start.
void SceneVolumeLOD::OnEnable() {
    if (!crossDic) crossDic.emplace();
    UpdateGrassRoot();
    if (!cor.valid()) cor = StartCoroutine(CameraLodCull(), "CameraLodCull");
}

// Clearing the handle lets the next OnEnable start a fresh routine; one left valid would block
// both places that start it.
void SceneVolumeLOD::OnDisable() {
    DestroyPool();
    if (cor.valid()) StopCoroutine(cor);
    cor = {};
}

void SceneVolumeLOD::DestroyPool() {
    if (!crossDic) return;
    for (auto& [base, copies] : *crossDic)
        for (auto& copy : copies)
            if (Material* m = copy.Get()) vessa::Object::DestroyImmediate(m);
    crossDic.reset();
}

// Counts the copies waiting in the pool. Lent ones were taken out of their list by SpawnMaterial,
// and references to destroyed copies are skipped.
size_t SceneVolumeLOD::pooledCount() const {
    size_t n = 0;
    if (crossDic)
        for (auto& [base, copies] : *crossDic)
            for (auto& copy : copies) n += copy ? 1 : 0;
    return n;
}

// A null role makes the next pass measure from the camera's object. The remembered camera pose is
// not touched, so the new role takes effect when the camera next moves.
void SceneVolumeLOD::SetRole(GameObject* roleObj) {
    roleRef = roleObj;
}

void SceneVolumeLOD::UpdateGrassRoot() {
    if (!vessa::SystemInfo::supportsInstancing()) return;
    // A routine cannot start on an inactive object (the engine would log it); OnEnable starts it.
    if (!cor.valid() && gameObject()->activeInHierarchy())
        cor = StartCoroutine(CameraLodCull(), "CameraLodCull");
    auto& shown = showGrass ? grassInstanceVolumes : grassInstanceLowVolumes;
    auto& hidden = showGrass ? grassInstanceLowVolumes : grassInstanceVolumes;
    // A pass visits the shown set alone, so the set going out is given its last level here, before
    // its parent is switched off.
    for (auto& v : hidden)
        if (v) v->SetLODS(v->MaxLod(), nullptr);
    // The first entry stands for its whole set, which is expected to share one parent. An empty
    // set, a dead first entry or a missing parent means nothing is toggled.
    auto parentOf = [](const std::vector<Ref<GrassInstanceVolume>>& set) -> GameObject* {
        if (set.empty() || !set.front()) return nullptr;
        vessa::Transform* p = set.front()->transform()->parent();
        return p ? p->gameObject() : nullptr;
    };
    // Off comes before on, so a parent shared by both sets ends up active.
    if (GameObject* g = parentOf(hidden)) g->SetActive(false);
    if (GameObject* g = parentOf(shown)) g->SetActive(true);
    // For a camera away from the origin the next check now sees a move, so the newly shown set
    // gets its levels even while the camera stands still.
    m_LastCameraPosition = Vector3::zero();
}

void SceneVolumeLOD::UpdateSplashShow(bool value) {
    if (!vessa::SystemInfo::supportsInstancing()) {
        showSplash = false;
        return;
    }
    if (value == showSplash) return;
    showSplash = value;
    // Switching off resets the splashes at once because passes skip them from now on. Switching on
    // sets just the flag and leaves the levels to the pass.
    if (!value)
        for (auto& v : splashInstanceVolumes)
            if (v) v->SetLODS(v->MaxLod(), nullptr);
}

void SceneVolumeLOD::UpdateChildData() {
    std::vector<SceneVolumeChild*> children;
    if (vessa::World* world = vessa::World::Current()) {
        for (vessa::Scene* scene : world->LoadedScenes()) {
            if (!scene) continue;
            for (GameObject* root : scene->GetRootGameObjects())
                for (SceneVolumeChild* c : root->GetComponentsInChildren<SceneVolumeChild>(false))
                    if (c->isActiveAndEnabled()) children.push_back(c);
        }
    }
    if (children.empty()) return;
    // The driver's own entries first; calling it again appends the children's entries once more,
    // as it always has (scripts call it once per scene).
    auto lods = lodVolumes;
    auto dense = grassInstanceVolumes;
    auto low = grassInstanceLowVolumes;
    for (SceneVolumeChild* c : children) {
        lods.insert(lods.end(), c->lodVolumes.begin(), c->lodVolumes.end());
        dense.insert(dense.end(), c->grassInstanceVolumes.begin(), c->grassInstanceVolumes.end());
        low.insert(low.end(), c->grassInstanceLowVolumes.begin(), c->grassInstanceLowVolumes.end());
    }
    // Driver entries keep their indexes: 10 of its own plus children with 4 and 3 give 17, the
    // first child at 10 to 13. A pass already running took its lengths earlier and leaves the new
    // entries to the next one.
    lodVolumes = std::move(lods);
    grassInstanceVolumes = std::move(dense);
    grassInstanceLowVolumes = std::move(low);
}

// The copy leaves the pool, so the borrower holds it until DespawnMaterial. A new copy starts from
// the base's values, while a reused one keeps those it came back with.
Material* SceneVolumeLOD::SpawnMaterial(Material* baseMat) {
    if (!baseMat) return nullptr;
    if (!crossDic) crossDic.emplace();
    auto it = crossDic->find(baseMat->GetInstanceID());
    if (it != crossDic->end()) {
        auto& list = it->second;
        while (!list.empty()) {
            Ref<Material> first = list.front();
            list.erase(list.begin());
            if (first) return first.Get();
        }
    }
    vessa::RenderLedger::MakerScope scope("SceneVolumeLOD");
    return vessa::Object::New<Material>(*baseMat);
}

void SceneVolumeLOD::DespawnMaterial(Material* baseMat, Material* crossMaterial) {
    if (!baseMat || !crossMaterial) return;
    if (!crossDic) crossDic.emplace();
    // The base must be the one given to SpawnMaterial, since its instance id picks the list. The
    // first return for a base creates that list.
    auto& list = (*crossDic)[baseMat->GetInstanceID()];
    // A copy given back twice must not be lent to two entries.
    if (std::find(list.begin(), list.end(), crossMaterial) != list.end()) return;
    list.emplace_back(crossMaterial);
}

// ---- levels ----

namespace {
// Measured between the two transform positions, not to the volume's bounds.
float DistanceTo(const vessa::Component* volume, const GameObject* camera) {
    return Vector3::Distance(volume->transform()->position(), camera->transform()->position());
}
}  // namespace

float SceneVolumeLOD::GetRelativeHeight(const LodVolume* v, const GameObject* camera, float halfAngle) {
    return LodLevels::SceneRelativeHeight(v->Size(), LodLevels::kSceneryMaxSize, DistanceTo(v, camera),
                                          vessa::QualitySettings::lodBias(), halfAngle);
}

float SceneVolumeLOD::GetGrassRelativeHeight(const GrassInstanceVolume* v, const GameObject* camera,
                                             float halfAngle) {
    return LodLevels::SceneRelativeHeight(v->Size(), LodLevels::kInstancedMaxSize, DistanceTo(v, camera),
                                          vessa::QualitySettings::lodBias(), halfAngle);
}

float SceneVolumeLOD::GetSplashRelativeHeight(const SplashInstanceVolume* v, const GameObject* camera,
                                              float halfAngle) {
    return LodLevels::SceneRelativeHeight(v->Size(), LodLevels::kInstancedMaxSize, DistanceTo(v, camera),
                                          vessa::QualitySettings::lodBias(), halfAngle);
}

int SceneVolumeLOD::GetCurrentLOD(const std::vector<float>& lods, int maxLOD, float relativeHeight,
                                  const GameObject*) {
    return LodLevels::Level(lods, maxLOD, relativeHeight);
}

int SceneVolumeLOD::GetCurrentLOD(const LodVolume* v, const GameObject* camera, float halfAngle) {
    return LodLevels::Level(v->ScreenRelativeTransitionHeight(), v->MaxLod(),
                            GetRelativeHeight(v, camera, halfAngle));
}

int SceneVolumeLOD::GetGrassCurrentLOD(const GrassInstanceVolume* v, const GameObject* camera,
                                       float halfAngle) {
    return LodLevels::Level(v->ScreenRelativeTransitionHeight(), v->MaxLod(),
                            GetGrassRelativeHeight(v, camera, halfAngle));
}

int SceneVolumeLOD::GetSplashCurrentLOD(const SplashInstanceVolume* v, const GameObject* camera,
                                        float halfAngle) {
    return LodLevels::Level(v->ScreenRelativeTransitionHeight(), v->MaxLod(),
                            GetSplashRelativeHeight(v, camera, halfAngle));
}

// ---- the pass ----

vessa::Routine SceneVolumeLOD::CameraLodCull() {
    // Each start of the routine, and so each re-enable, waits a second before its first pass.
    co_await vessa::WaitForSeconds(1.0f);
    if (!isCombine) {
        UpdateChildData();
        isCombine = true;
    }
    // Kept for the routine's whole life: splash volumes added later wait for a restart.
    const size_t splashCount = splashInstanceVolumes.size();
    for (;;) {
        vessa::Camera* cam = mCamera.Get();
        if (!cam) co_return;
        const Vector3 p = cam->transform()->position();
        const Quaternion q = cam->transform()->rotation();
        // The pose counts as unchanged within 0.00001 units and roughly 0.16 degrees. The
        // remembered rotation starts as all zeros, which gives a dot product of 0, so the first
        // check always leads to a pass.
        if ((p - m_LastCameraPosition).sqrMagnitude() < 1e-10f &&
            Quaternion::Dot(q, m_LastCameraRotation) > 0.999999f) {
            co_await waitTime;
            continue;
        }
        halfAngle = LodLevels::HalfAngle(cam->fieldOfView());
        const size_t lodLen = lodVolumes.size();
        const size_t denseLen = grassInstanceVolumes.size();
        const size_t lowLen = grassInstanceLowVolumes.size();
        // The longest list sets the count: 40 scenery and 120 dense grass volumes give 120
        // indexes, with scenery done after the first 40.
        size_t n = std::max(lodLen, showGrass ? denseLen : lowLen);
        if (showSplash) n = std::max(n, splashCount);

        if (roleRef.IsDead()) roleRef = nullptr;
        Ref<GameObject> reference = roleRef ? roleRef : Ref<GameObject>(cam->gameObject());
        const auto planes = vessa::GeometryUtility::CalculateFrustumPlanes(cam->projectionMatrix() *
                                                                           cam->worldToCameraMatrix());
        int counter = 0;
        for (size_t i = 0; i < n; ++i) {
            // Fetched again for each index because the object can be destroyed during a frame
            // wait; the check at the loop's end keeps it from being null here.
            const GameObject* from = reference.Get();
            // The arrays can change during a frame wait. The stored length leaves out entries
            // added since, and the live size guards against a list that has shrunk.
            if (i < lodLen && i < lodVolumes.size()) {
                if (LodVolume* v = lodVolumes[i].Get()) {
                    if (!v->sceneLod) v->sceneLod = this;
                    v->SetLODS(GetCurrentLOD(v, from, halfAngle));
                }
            }
            if (showSplash && i < splashCount && i < splashInstanceVolumes.size()) {
                if (SplashInstanceVolume* v = splashInstanceVolumes[i].Get())
                    v->SetLODS(GetSplashCurrentLOD(v, from, halfAngle), nullptr);
            }
            if (showGrass) {
                if (i < denseLen && i < grassInstanceVolumes.size())
                    if (GrassInstanceVolume* v = grassInstanceVolumes[i].Get())
                        v->SetLODS(GetGrassCurrentLOD(v, from, halfAngle), &planes);
            } else if (i < lowLen && i < grassInstanceLowVolumes.size()) {
                if (GrassInstanceVolume* v = grassInstanceLowVolumes[i].Get())
                    v->SetLODS(GetGrassCurrentLOD(v, from, halfAngle), nullptr);
            }
            // With step 5 the counter passes it at the sixth index, so 120 indexes take 20 frames.
            // A step of 0 handles one index per frame.
            if (++counter > step) {
                counter = 0;
                co_await vessa::WaitForNextFrame();
            }
            if (!reference) break;  // the role went away: the rest waits for the next camera move
        }
        // The pose from the start of the pass is stored, so a camera that moved while the pass was
        // spread over frames triggers another one.
        m_LastCameraPosition = p;
        m_LastCameraRotation = q;
        co_await waitTime;
    }
}
