/*
 * Records, ages and draws the snapshots for both variants, with compile-time traits choosing
 * between their behaviours. Enabling resets the timers and gathers the renderers; Step then runs
 * the whole cycle, calling TakeSnapshot last to append new entries. Ageing in Step and
 * ClearModelMesh remove them again. An entry frees its mesh and material only through Destroy, so
 * each removal has to call that first.
 */
#include "render/scene/GhostEffect.h"

#include <algorithm>

#include "engine/assets/RenderLedger.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawQueue.h"
#include "engine/time/Time.h"
#include "render/postfx/ShaderManager.h"

namespace Game::Vek {

namespace {
// Each of these ids is looked up once, on the first call, and kept in a function-local static.
int ColorId() {
    static const int id = vessa::Shader::PropertyToID("_Color");
    return id;
}
int AlphaId() {
    static const int id = vessa::Shader::PropertyToID("_Alpha");
    return id;
}
int MultipleId() {
    static const int id = vessa::Shader::PropertyToID("_Multiple");
    return id;
}
}  // namespace

template <class Traits>
vessa::Matrix4x4 GhostEffect<Traits>::SkinMeshInfo::Placement() const {
    // The stored matrix carries whatever scale its transform had at bake time, while the other
    // branch rebuilds one from position and rotation with a scale of one.
    if constexpr (Traits::kPlaceWithTarget)
        return localToWorldMatrix;
    else
        return vessa::Matrix4x4::TRS(position, rotation, vessa::Vector3::one());
}

template <class Traits>
void GhostEffect<Traits>::SkinMeshInfo::Destroy() {
    if (vessa::Mesh* m = mesh.Get()) vessa::Object::DestroyImmediate(m);
    if (vessa::Material* m = material.Get()) vessa::Object::DestroyImmediate(m);
    // Emptying both references makes a second Destroy on the same entry do nothing.
    mesh = nullptr;
    material = nullptr;
}

template <class Traits>
void GhostEffect<Traits>::Awake() {
    if constexpr (Traits::kDisableWhenCreated) set_enabled(false);
    shader = ShaderManager::Instance().GetShader(ghostShaderName);
}

template <class Traits>
void GhostEffect<Traits>::OnEnable() {
    ResetTick();
    UpdateSkins();
}

template <class Traits>
void GhostEffect<Traits>::OnDisable() {
    ClearModelMesh();
}

template <class Traits>
void GhostEffect<Traits>::OnDestroy() {
    ClearModelMesh();
}

template <class Traits>
void GhostEffect<Traits>::SetEnable(bool bEnable) {
    if (bEnable) {
        // Enabling a component that is already on restarts its timers and keeps its living
        // snapshots; otherwise OnEnable does the reset.
        if (enabled())
            ResetTick();
        else
            set_enabled(true);
    } else if (enabled()) {
        set_enabled(false);
    }
}

template <class Traits>
void GhostEffect<Traits>::ResetTick() {
    state_.recordTick = 0;
    state_.autoDisableTick = 0;
    // Distance is measured from here, so movement made while the component was off does not
    // trigger a snapshot.
    state_.lastPos = transform()->position();
}

template <class Traits>
void GhostEffect<Traits>::UpdateSkins() {
    // ModelGhostEffect keeps its list as long as one renderer in it still exists, and TakeSnapshot
    // skips the dead ones. MoveGhostEffect gathers anew on each enable, replacing whatever was in
    // the list.
    if constexpr (!Traits::kCollectOnEveryEnable) {
        bool any = std::any_of(skins.begin(), skins.end(), [](const auto& r) { return r.Get() != nullptr; });
        if (any) return;
    }
    skins.clear();
    for (vessa::SkinnedMeshRenderer* r :
         gameObject()->template GetComponentsInChildren<vessa::SkinnedMeshRenderer>(false))
        skins.emplace_back(r);
}

template <class Traits>
void GhostEffect<Traits>::ClearModelMesh() {
    for (auto& s : state_.skinMeshList) s.Destroy();
    state_.skinMeshList.clear();
}

template <class Traits>
void GhostEffect<Traits>::Step() {
    const float dt = vessa::Time::deltaTime();
    auto& list = state_.skinMeshList;

    // 1. Auto-off.
    if (std::none_of(skins.begin(), skins.end(), [](const auto& r) { return r.Get() != nullptr; })) {
        set_enabled(false);
        return;
    }
    if (!list.empty()) {
        // The countdown runs only while no snapshot is alive. With the default 0.5 s and frames of
        // 0.25 s, the second empty frame switches the component off.
        state_.autoDisableTick = 0;
    } else if (bAutoDisable) {
        state_.autoDisableTick += dt;
        if (state_.autoDisableTick >= autoDisableTime) {
            set_enabled(false);
            return;
        }
    }

    // 2. Age and draw, last to first.
    for (size_t i = list.size(); i-- > 0;) {
        SkinMeshInfo& s = list[i];
        s.time += dt;
        vessa::SkinnedMeshRenderer* source = s.target.Get();
        // A snapshot also ends early when its source renderer is gone, since the draw window below
        // reads that renderer's transform.
        if (s.time >= keepTime || !source) {
            s.Destroy();
            // Going from last to first, the erase shifts only entries that were already handled,
            // so none is skipped.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if constexpr (Traits::kDrawWindow) {
            const float d = (s.position - source->transform()->position()).magnitude();
            // Outside the window the snapshot is just not drawn; it keeps ageing and may appear
            // later. With the defaults, 0.3 units is hidden and 0.5 is drawn.
            if (!(d >= drawNearDistance && d <= drawFarDistance)) continue;
        }
        vessa::Material* mat = s.material.Get();
        if (!mat || !s.mesh || !shader) continue;
        // The expiry test has passed, so keepTime is above the age and the division is not by
        // zero. An age of 0.05 with keepTime 0.2 gives 0.75. Without bLinerOut the value stays at
        // the 1 set in TakeSnapshot.
        if (bLinerOut) mat->SetFloat(AlphaId(), std::clamp(1 - s.time / keepTime, 0.0f, 1.0f));
        vessa::DrawQueue::DrawMesh(s.mesh.Get(), s.Placement(), mat, s.layer);
    }

    // 3. Snapshot check.
    if (bRecordMove) {
        state_.recordTick += dt;
        // With the default recordTime of 0 this passes every frame, leaving bakeDistance as the
        // only limit.
        if (state_.recordTick >= recordTime) {
            state_.recordTick = 0;
            TakeSnapshot();
        }
    }
}

template <class Traits>
void GhostEffect<Traits>::TakeSnapshot() {
    vessa::Shader* ghost = shader.Get();
    if (!ghost) return;  // nothing to draw the snapshots with
    const vessa::Vector3 pos = transform()->position();
    // Returning before lastPos is updated lets short steps add up: three steps of 0.25 in one
    // direction reach 0.75 and pass the default 0.6.
    if ((pos - state_.lastPos).magnitude() < bakeDistance) return;
    state_.lastPos = pos;
    vessa::RenderLedger::MakerScope maker(Traits::kName);
    for (auto& ref : skins) {
        vessa::SkinnedMeshRenderer* r = ref.Get();
        if (!r) continue;
        SkinMeshInfo s;
        s.target = r;
        auto* mesh = vessa::Object::New<vessa::Mesh>();
        mesh->set_name(r->gameObject()->name() + " (Ghost)");
        r->BakeMesh(mesh);
        s.mesh = mesh;
        // One material per snapshot, because each fades at its own age.
        auto* mat = vessa::Object::New<vessa::Material>(ghost);
        mat->SetColor(ColorId(), color);
        mat->SetFloat(MultipleId(), multiple);
        mat->SetFloat(AlphaId(), 1);
        s.material = mat;
        vessa::Transform* rt = r->transform();
        if constexpr (Traits::kPlaceWithTarget) {
            vessa::Transform* t = target.Get();
            s.localToWorldMatrix = t ? t->localToWorldMatrix() : rt->localToWorldMatrix();
        } else {
            s.position = rt->position();
            s.rotation = rt->rotation();
        }
        s.layer = r->gameObject()->layer();
        s.time = 0;
        state_.skinMeshList.push_back(std::move(s));
    }
}

// The member bodies exist only in this source file and the header declares these instances extern,
// so a new traits type needs its own line here.
template class GhostEffect<MoveGhostEffectTraits>;
template class GhostEffect<ModelGhostEffectTraits>;

}  // namespace Game::Vek
