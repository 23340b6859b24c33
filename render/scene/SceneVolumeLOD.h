// The scene's level-of-detail driver, on the scene's camera. One step routine (CameraLodCull) waits
// until the camera has moved or turned, then walks the four volume arrays (scenery, dense grass, low
// grass, splashes) by index, `step` + 1 indexes per frame, and hands every volume the level computed
// from its relative screen height seen from the player role (or the camera's own object without
// one). It also keeps the pool of cross-fade material copies that LodMaterial entries borrow.
//
// The pool is made when the driver is enabled and destroyed, copies and all, when it is disabled;
// copies lent at that moment stay with their entries and start a new pool when they come back.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace vessa {
class Material;
}
class LodVolume;
class GrassInstanceVolume;
class SplashInstanceVolume;

class SceneVolumeLOD : public vessa::Behaviour {
    VESSA_OBJECT(SceneVolumeLOD, vessa::Behaviour)
public:
    SceneVolumeLOD();
    SceneVolumeLOD(const SceneVolumeLOD& o);

    int step = 5;
    vessa::Vector3 m_LastCameraPosition;
    vessa::Quaternion m_LastCameraRotation{0, 0, 0, 0};
    vessa::WaitForSeconds waitTime;  // the pause between camera checks, one object for every pause
    vessa::Ref<vessa::Camera> mCamera;
    std::vector<vessa::Ref<LodVolume>> lodVolumes;
    std::vector<vessa::Ref<GrassInstanceVolume>> grassInstanceVolumes;
    std::vector<vessa::Ref<GrassInstanceVolume>> grassInstanceLowVolumes;
    std::vector<vessa::Ref<SplashInstanceVolume>> splashInstanceVolumes;
    float halfAngle = 0;
    // Pool of cross-fade copies by the instance id of the material they copy; none while disabled
    // until a copy comes back.
    std::optional<std::map<int, std::vector<vessa::Ref<vessa::Material>>>> crossDic;
    bool showGrass = true;
    vessa::Ref<vessa::GameObject> roleRef;  // weak: never keeps the role alive
    vessa::RoutineHandle cor;
    bool isCombine = true;
    bool showSplash = false;

    void SetRole(vessa::GameObject* roleObj);
    void UpdateGrassRoot();
    void UpdateSplashShow(bool value);
    void UpdateChildData();
    vessa::Material* SpawnMaterial(vessa::Material* baseMat);
    void DespawnMaterial(vessa::Material* baseMat, vessa::Material* crossMaterial);

    // Levels seen from `camera` (any scene object) with tan(fov / 2) = halfAngle.
    static int GetCurrentLOD(const LodVolume* lodGroup, const vessa::GameObject* camera, float halfAngle);
    static int GetGrassCurrentLOD(const GrassInstanceVolume* volume, const vessa::GameObject* camera,
                                  float halfAngle);
    static int GetSplashCurrentLOD(const SplashInstanceVolume* volume, const vessa::GameObject* camera,
                                   float halfAngle);
    // The level for a relative height; the object is not used.
    static int GetCurrentLOD(const std::vector<float>& lods, int maxLOD, float relativeHeight,
                             const vessa::GameObject* camera);
    static float GetRelativeHeight(const LodVolume* lodGroup, const vessa::GameObject* camera,
                                   float halfAngle);
    static float GetGrassRelativeHeight(const GrassInstanceVolume* volume, const vessa::GameObject* camera,
                                        float halfAngle);
    static float GetSplashRelativeHeight(const SplashInstanceVolume* volume, const vessa::GameObject* camera,
                                         float halfAngle);

    // Number of pooled copies (all bases), for tests and tools.
    size_t pooledCount() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    vessa::Routine CameraLodCull();
    void DestroyPool();
};
