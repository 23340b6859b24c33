// Height fog: fixed scene fog values (HeightFogSetting), a fog sphere that always surrounds the camera
// and is drawn with the "Hidden/HeightFog" material (HeightFogGlobal), and override volumes inside which
// the fog blends towards other values as the camera approaches (HeightFogOverride). The global fog lives
// as one object named "Height Fog Global"; override volumes find it by that name when they first run.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace Game::Plugin {

enum class FogDirectionalMode { Off = 0, On = 1 };

class HeightFogSetting : public vessa::Behaviour {
    VESSA_OBJECT(HeightFogSetting, vessa::Behaviour)
public:
    HeightFogSetting() = default;
    HeightFogSetting(const HeightFogSetting&) = default;

    vessa::Color fogColor = vessa::Color(1, 1, 1, 1);
    float fogStartDistance = 0;
    float fogEndDistance = 5;
    float fogHeightStart = 0;
    float fogHeightEnd = 5;
    float fogHeightScale = 1;
    float directionalIntensity = 0;
    vessa::Color directionalColor = vessa::Color(1, 0.75f, 0.5f, 1);
    float directionalScale = 0.5f;
    float directionalPower = 5;

protected:
    // Writes the scene fog and the height-fog globals; nothing is undone on disable.
    void OnEnable() override;
};

// The ten values a fog material receives, shared by the global fog and its override volumes.
struct HeightFogValues {
    float fogIntensity = 1;
    vessa::Color fogColor = vessa::Color(0.5f, 0.75f, 1, 1);
    float fogDistanceStart = 0;
    float fogDistanceEnd = 30;
    float fogHeightStart = 0;
    float fogHeightEnd = 5;
    float skyboxFogHeight = 0.5f;
    float skyboxFogFill = 0;
    FogDirectionalMode directionalMode = FogDirectionalMode::Off;  // kept for the scene; never read
    float directionalIntensity = 1;
    vessa::Color directionalColor = vessa::Color(1, 0.75f, 0.5f, 1);

    void WriteTo(vessa::Material& m) const;
};

class HeightFogGlobal : public vessa::Behaviour, public HeightFogValues {
    VESSA_OBJECT(HeightFogGlobal, vessa::Behaviour)
public:
    static constexpr const char* kObjectName = "Height Fog Global";

    HeightFogGlobal() = default;
    HeightFogGlobal(const HeightFogGlobal& o) : Behaviour(o), HeightFogValues(o) {}

    vessa::Material* blendMaterial() const { return blendMaterial_.Get(); }
    vessa::Material* localMaterial() const { return localMaterial_.Get(); }
    vessa::Material* overrideMaterial() const { return overrideMaterial_.Get(); }
    // The material whose values the fog blends towards.
    void SetOverrideMaterial(vessa::Material* m);

    float overrideCamToVolumeDistance = 1;
    float overrideVolumeDistanceFade = 0;
    float intensity = 0;
    float startTime = 0;
    vessa::Vector3 scaleValue = vessa::Vector3(1, 1, 1);

    vessa::Camera* cam() const { return cam_.Get(); }
    vessa::MeshRenderer* meshRenderer() const { return meshRenderer_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SizeToCamera();

    vessa::Ref<vessa::Material> blendMaterial_, localMaterial_, overrideMaterial_, ownOverride_;
    vessa::Ref<vessa::Camera> cam_;
    vessa::Ref<vessa::MeshRenderer> meshRenderer_;
    vessa::Ref<vessa::Mesh> sphere_;
};

class HeightFogOverride : public vessa::Behaviour, public HeightFogValues {
    VESSA_OBJECT(HeightFogOverride, vessa::Behaviour)
public:
    static constexpr const char* kObjectName = "Height Fog Override";

    HeightFogOverride();
    HeightFogOverride(const HeightFogOverride& o)
        : Behaviour(o), HeightFogValues(o), volumeDistanceFade(o.volumeDistanceFade), volumeVisibility(o.volumeVisibility) {}

    float volumeDistanceFade = 3;
    float volumeVisibility = 0.2f;  // kept for the scene; never read

    vessa::Material* localMaterial() const { return localMaterial_.Get(); }
    HeightFogGlobal* globalFog() const { return globalFog_.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Tells the global fog the camera is beyond this volume (it then copies its own values).
    void SendFar();

    bool firstTime_ = true;
    bool distanceSent_ = false;
    vessa::Ref<vessa::Material> localMaterial_;
    vessa::Ref<vessa::Collider> volumeCollider_;
    vessa::Ref<HeightFogGlobal> globalFog_;
};

}  // namespace Game::Plugin
