// Point lights for the lit shaders: markers that register while enabled, and one manager on the main
// camera that picks at most four visible ones twice a second (higher importance first, then nearer
// to the player's character) and publishes their colours, positions and attenuations as global
// shader values. Lights can pulse along a curve.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"

namespace Game::Plugin {

class CustomPointLight : public vessa::Behaviour {
    VESSA_OBJECT(CustomPointLight, vessa::Behaviour)
public:
    CustomPointLight();
    CustomPointLight(const CustomPointLight& o) = default;

    int Importance = 1;
    vessa::Color Color = vessa::Color::white();
    float Range = 10;
    float Intensity = 1;
    bool StaticLight = true;
    float GraphTimeMultiplier = 1;
    float GraphIntensityMultiplier = 1;
    vessa::AnimationCurve LightCurve;
    bool canUpdate = false;

    // 1 / Range² (0 for a range of 0 or less: such a light reaches nothing); a static light keeps
    // the first value it computed.
    float GetIntensity();
    // Distance to the role's position, or without a role to the point 17 units ahead of the camera.
    float GetDistance(vessa::GameObject* role, vessa::Camera* camera) const;
    // The cube of edge 2 × Range around the light; a non-static light recomputes it first.
    const vessa::Bounds& GetBounds();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ComputeBounds();

    vessa::Bounds lightBounds_;
    float atten_ = -1;
    float startTime_ = 0;
};

class CustomPointLightManager : public vessa::Behaviour {
    VESSA_OBJECT(CustomPointLightManager, vessa::Behaviour)
public:
    static constexpr int MAX_LIGHTS = 4;

    CustomPointLightManager() = default;
    CustomPointLightManager(const CustomPointLightManager& o) = default;

    static CustomPointLightManager* Instance() { return instance_.Get(); }
    static std::vector<vessa::Ref<CustomPointLight>>& allLight() { return allLight_; }
    static void AddCustomPointLight(CustomPointLight* light);
    static void RemoveCustomPointLight(CustomPointLight* light);
    static void SetRole(vessa::GameObject* role);

    // The published slots (colour × intensity in linear space; one axis per position vector).
    static const std::array<vessa::Vector4, MAX_LIGHTS>& lightColor() { return lightColor_; }
    static const vessa::Vector4& lightPosX() { return lightPos_[0]; }
    static const vessa::Vector4& lightPosY() { return lightPos_[1]; }
    static const vessa::Vector4& lightPosZ() { return lightPos_[2]; }
    static const vessa::Vector4& lightAttenSq() { return lightAttenSq_; }

    float Frequency = 0.5f;
    bool needSort = true;

    // One selection now, whatever the time since the last (the timed path calls it from the cull).
    void SelectLights();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPreCull() override;

private:
    void Publish();

    float passTime_ = -1;  // set to Frequency at creation
    vessa::Ref<vessa::Camera> camera_;
    std::vector<float> distances_;  // sort keys, reused
    std::vector<int> order_;

    static vessa::Ref<CustomPointLightManager> instance_;
    static std::vector<vessa::Ref<CustomPointLight>> allLight_;
    static vessa::Ref<vessa::GameObject> roleRef_;
    static std::array<vessa::Vector4, MAX_LIGHTS> lightColor_;
    static std::array<vessa::Vector4, 3> lightPos_;
    static vessa::Vector4 lightAttenSq_;
};

}  // namespace Game::Plugin
