/*
 * Keeps a static list of enabled point lights and publishes up to four of them to the shaders as
 * global vectors. Lights add and remove themselves on enable and disable, whether or not a manager
 * exists yet. The manager's OnPreCull runs SelectLights every Frequency seconds, which drops dead
 * entries, sorts, culls against the camera frustum, fills the slots and calls Publish. The slot
 * arrays are static too, so OnDisable has to zero and publish them to take the lights off the
 * screen.
 */
#include "render/scene/CustomPointLight.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/time/Time.h"

namespace Game::Plugin {

using namespace vessa;

namespace {

struct Ids {
    int color = Shader::PropertyToID("_PointColorArray");
    int posX = Shader::PropertyToID("_PointLightPosX");
    int posY = Shader::PropertyToID("_PointLightPosY");
    int posZ = Shader::PropertyToID("_PointLightPosZ");
    int atten = Shader::PropertyToID("_PointLightAttenSq");
};
// The property ids are looked up on first use, not during static initialisation.
const Ids& ids() {
    static const Ids i;
    return i;
}

}  // namespace

// ---- CustomPointLight ----

CustomPointLight::CustomPointLight() : LightCurve(AnimationCurve::EaseInOut(0, 0, 1, 1)) {}

void CustomPointLight::Awake() {
    if (canUpdate) Intensity = LightCurve.Evaluate(0);
}

void CustomPointLight::OnEnable() {
    // GetBounds never recomputes a static light's box, so it must be built here; a static light
    // moved later keeps the old box until it is enabled again.
    if (StaticLight) ComputeBounds();
    CustomPointLightManager::AddCustomPointLight(this);
    startTime_ = Time::time();
}

void CustomPointLight::OnDisable() {
    CustomPointLightManager::RemoveCustomPointLight(this);
}

// Plays LightCurve over GraphTimeMultiplier seconds, then restarts. With a time of 2, an intensity
// multiplier of 3 and the default curve, 1 second in gives x = 0.5, a curve value of 0.5 and
// Intensity 1.5.
void CustomPointLight::Update() {
    if (!canUpdate) return;
    float now = Time::time();
    float t = now - startTime_;
    // A pass of zero or negative length never divides: the pulse holds the curve's start.
    float x = GraphTimeMultiplier > 0 ? t / GraphTimeMultiplier : 0.0f;
    Intensity = LightCurve.Evaluate(x) * GraphIntensityMultiplier;
    if (t >= GraphTimeMultiplier) startTime_ = now;
}

void CustomPointLight::ComputeBounds() {
    lightBounds_ = Bounds(transform()->position(), Vector3(Range, Range, Range) * 2.0f);
}

// Returns the attenuation, not the Intensity field: a Range of 10 gives 0.01. The value -1 marks
// "not computed yet", which no real result can equal.
float CustomPointLight::GetIntensity() {
    if (StaticLight && atten_ != -1) return atten_;
    // 1 / Range² overflows for a range of 0 or less; such a light reaches nothing.
    float a = Range > 0 ? 1.0f / (Range * Range) : 0.0f;
    if (StaticLight) atten_ = a;
    return a;
}

float CustomPointLight::GetDistance(GameObject* role, Camera* camera) const {
    Vector3 from = transform()->position();
    if (role) return Vector3::Distance(from, role->transform()->position());
    if (!camera) return 0;
    const Transform* ct = camera->transform();
    return Vector3::Distance(from, ct->position() + ct->forward() * 17.0f);
}

const Bounds& CustomPointLight::GetBounds() {
    if (!StaticLight) ComputeBounds();
    return lightBounds_;
}

// ---- CustomPointLightManager ----

Ref<CustomPointLightManager> CustomPointLightManager::instance_;
std::vector<Ref<CustomPointLight>> CustomPointLightManager::allLight_;
Ref<GameObject> CustomPointLightManager::roleRef_;
std::array<Vector4, CustomPointLightManager::MAX_LIGHTS> CustomPointLightManager::lightColor_{};
std::array<Vector4, 3> CustomPointLightManager::lightPos_{};
Vector4 CustomPointLightManager::lightAttenSq_{};

// A light already listed is ignored, so it can't take two of the four slots.
void CustomPointLightManager::AddCustomPointLight(CustomPointLight* light) {
    if (!light) return;
    for (const auto& l : allLight_)
        if (l.Get() == light) return;
    allLight_.emplace_back(light);
}

void CustomPointLightManager::RemoveCustomPointLight(CustomPointLight* light) {
    // Dead entries go too, so a light destroyed without a disable never lingers.
    std::erase_if(allLight_, [light](const Ref<CustomPointLight>& l) { return !l || l.Get() == light; });
}

void CustomPointLightManager::SetRole(GameObject* role) {
    roleRef_ = role;
}

void CustomPointLightManager::Awake() {
    instance_ = this;
    // Starts the timer full, so the first cull selects lights without waiting.
    passTime_ = Frequency;
}

void CustomPointLightManager::OnEnable() {
    camera_ = GetComponent<Camera>();
}

void CustomPointLightManager::OnDisable() {
    camera_ = nullptr;
    // The shaders show no point light: colours (0, 0, 0, 0), positions and attenuations zero.
    lightColor_.fill(Vector4(0, 0, 0, 0));
    lightPos_.fill(Vector4(0, 0, 0, 0));
    lightAttenSq_ = Vector4(0, 0, 0, 0);
    Publish();
}

void CustomPointLightManager::OnDestroy() {
    // Only the current instance clears the pointer; a newer manager that has replaced it stays
    // registered.
    if (instance_.Get() == this) instance_ = nullptr;
}

// Between selections the shaders keep the last published values, so a moving or pulsing light
// changes on screen only once per Frequency.
void CustomPointLightManager::OnPreCull() {
    if (!camera_) return;
    passTime_ += Time::deltaTime();
    if (passTime_ < Frequency) return;
    passTime_ = 0;
    SelectLights();
}

void CustomPointLightManager::SelectLights() {
    Camera* cam = camera_.Get();
    if (!cam) return;
    auto planes = GeometryUtility::CalculateFrustumPlanes(cam->projectionMatrix() * cam->worldToCameraMatrix());
    // Must come before the sort and the slot loop, which dereference every entry unchecked.
    std::erase_if(allLight_, [](const Ref<CustomPointLight>& l) { return !l; });

    if (needSort) {
        if (roleRef_.IsDead()) roleRef_ = nullptr;
        GameObject* role = roleRef_.Get();
        const size_t n = allLight_.size();
        distances_.resize(n);
        order_.resize(n);
        // Keys are computed once per light, so the comparator only reads them.
        for (size_t i = 0; i < n; ++i) distances_[i] = allLight_[i]->GetDistance(role, cam);
        std::iota(order_.begin(), order_.end(), 0);
        // Stable, so lights that tie keep their order from one selection to the next.
        std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
            int ia = allLight_[a]->Importance, ib = allLight_[b]->Importance;
            if (ia != ib) return ia > ib;
            return distances_[a] < distances_[b];
        });
        // The comparator reads allLight_ through the indices, so the entries are moved only after
        // sorting has finished.
        std::vector<Ref<CustomPointLight>> sorted;
        sorted.reserve(n);
        for (int i : order_) sorted.push_back(std::move(allLight_[i]));
        allLight_.swap(sorted);
    }

    int slot = 0;
    for (const auto& ref : allLight_) {
        CustomPointLight* light = ref.Get();
        if (!(light->Range > 0)) continue;  // reaches nothing: no slot
        const Bounds& box = light->GetBounds();
        if (!GeometryUtility::TestPlanesAABB(planes, box)) continue;
        bool near = true;
        // Tests the light's sphere, which is tighter than its box. With Range 10, a box corner
        // reaches about 17.3 units from the centre, so a box can touch a slanted plane 12 units
        // away; here -12 < -10 rejects it.
        for (const Vector4& p : planes)
            if (p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w < -light->Range) {
                near = false;
                break;
            }
        if (!near) continue;
        if (slot >= MAX_LIGHTS) break;
        const Color& c = light->Color;
        float k = light->Intensity;
        // Intensity multiplies after the conversion to linear space, so doubling it doubles the
        // linear colour.
        lightColor_[slot] = Vector4(Mathf::GammaToLinearSpace(c.r) * k, Mathf::GammaToLinearSpace(c.g) * k,
                                    Mathf::GammaToLinearSpace(c.b) * k, Mathf::GammaToLinearSpace(c.a) * k);
        Vector3 pos = light->transform()->position();
        // Positions are stored by axis, not by light: one at (1, 5, 9) in slot 2 writes 1, 5 and 9
        // to component 2 of the three vectors.
        for (int axis = 0; axis < 3; ++axis) lightPos_[axis][slot] = pos[axis];
        lightAttenSq_[slot] = light->GetIntensity();
        ++slot;
    }
    // Clears the slots left over, or lights from the previous selection would stay lit.
    for (; slot < MAX_LIGHTS; ++slot) {
        lightColor_[slot] = Vector4(0, 0, 0, 1);
        for (auto& v : lightPos_) v[slot] = 0;
        lightAttenSq_[slot] = 0;
    }
    Publish();
}

void CustomPointLightManager::Publish() {
    const Ids& i = ids();
    Shader::SetGlobalVectorArray(i.color, lightColor_);
    Shader::SetGlobalVector(i.posX, lightPos_[0]);
    Shader::SetGlobalVector(i.posY, lightPos_[1]);
    Shader::SetGlobalVector(i.posZ, lightPos_[2]);
    Shader::SetGlobalVector(i.atten, lightAttenSq_);
}

}  // namespace Game::Plugin
