/*
 * Collects enabled sphere markers in one static list and publishes them, with the followed
 * character, as shader globals. Markers join and leave through OnEnable and OnDisable, and Update
 * reads them in registration order, so the first four live ones win and a fifth waits until one
 * leaves. The list and the global names are shared, so with two drivers the last to update decides
 * what the shaders see.
 */
#include "render/scene/DynamicGrass.h"

#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Game::Vek {

using namespace vessa;

namespace {
struct Ids {
    int spheres = Shader::PropertyToID("_spheres");
    int sphereAO = Shader::PropertyToID("_SphereAO");
    int forward = Shader::PropertyToID("_forward");
    int obstacle = Shader::PropertyToID("_obstacle");
};
const Ids& ids() {
    static const Ids i;
    return i;
}
}  // namespace

std::vector<Ref<DynamicGrassSphere>> DynamicGrass::grassSpheres_;

void DynamicGrassSphere::OnEnable() {
    DynamicGrass::AddGrassSphere(this);
}

void DynamicGrassSphere::OnDisable() {
    DynamicGrass::RemoveAddGrassSphere(this);
}

void DynamicGrass::AddGrassSphere(DynamicGrassSphere* sphere) {
    if (!sphere) return;
    // A marker listed twice would take two of the four slots.
    for (const auto& s : grassSpheres_)
        if (s.Get() == sphere) return;
    grassSpheres_.emplace_back(sphere);
}

void DynamicGrass::RemoveAddGrassSphere(DynamicGrassSphere* sphere) {
    // Dead references are swept out along with the given marker.
    std::erase_if(grassSpheres_, [sphere](const Ref<DynamicGrassSphere>& s) { return !s || s.Get() == sphere; });
}

void DynamicGrass::SetRole(GameObject* role) {
    roleRef_ = role ? role->transform() : nullptr;
}

void DynamicGrass::Update() {
    if (checkTick > 0) {
        tick_ += Time::deltaTime();
        if (tick_ < checkTick) return;
        // The overshoot is dropped: with checkTick 0.1 and frames of 0.04 s, it publishes every
        // 0.12 s.
        tick_ = 0;
    }
    if (!own_) own_ = transform();
    // A destroyed role hands over to the driver's own transform.
    if (roleRef_.IsDead()) roleRef_ = nullptr;
    Transform* who = roleRef_ ? roleRef_.Get() : own_.Get();

    // Cleared first, so slots without a marker carry radius 0 and no old position.
    obstacles_.fill(Vector4(0, 0, 0, 0));
    int k = 0;
    for (const auto& ref : grassSpheres_) {
        if (k >= 4) break;
        DynamicGrassSphere* s = ref.Get();
        if (!s) continue;
        Vector3 p = s->transform()->position();
        s->sphere = Vector4(p.x, p.y, p.z, s->Range);
        obstacles_[k++] = s->sphere;
    }
    Vector3 pos = who->position();
    Vector3 fwd = who->forward().normalized();
    sphereAO_ = Vector4(pos.x, pos.y + 0.8f, pos.z, Range);
    const Ids& i = ids();
    Shader::SetGlobalVector(i.sphereAO, sphereAO_);
    Shader::SetGlobalVectorArray(i.spheres, obstacles_);
    Shader::SetGlobalVector(i.forward, Vector4(fwd.x, fwd.y, fwd.z, 0));
    Shader::SetGlobalVector(i.obstacle, Vector4(pos.x, pos.y, pos.z, 0));
}

}  // namespace Game::Vek
