// BindCell: makes its object follow another. In world mode, each frame while enabled, it copies
// the position target's world position (plus an offset) and the rotation target's world rotation
// (then turned by an Euler offset about its own axes). In camera mode it pins a UI element to a
// world object: right after the main camera has been posed (as a camera hook) it projects the
// target through the scene camera to the screen and back through the UI camera, and sets its
// world position there with z 0, plus the offset; a target behind the scene camera sends it to
// posHidden. Missing cameras or targets leave it where it is. Every cell created and not yet
// destroyed is on the class-wide bindCellList, so the cameras of all cells can be changed at once.
// A new cell is disabled and invalid until a binding enables it. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "script_api/follow/ICameraUpdateCallBack.h"

namespace Game::Vek {

class BindCell : public vessa::Behaviour, public ICameraUpdateCallBack {
    VESSA_OBJECT(BindCell, vessa::Behaviour)
public:
    using Camera = vessa::Camera;
    using Transform = vessa::Transform;
    using Vector3 = vessa::Vector3;

    // Where a UI follower goes while its target is behind the scene camera.
    static inline const Vector3 posHidden{-100000, -100000, -100000};

    BindCell() = default;
    // A copy follows nothing until it is bound.
    BindCell(const BindCell& o) : Behaviour(o) {}

    // Every live cell gets the cameras; cells that no longer exist leave the list.
    static void UpdateCellCamera(Camera* uiCamera, Camera* sceneCamera);
    static size_t CellCount() { return bindCellList.size(); }

    void SetUICamera(Camera* uiCamera, Camera* sceneCamera);
    void SetUICameraPosTarget(Camera* uiCamera, Camera* sceneCamera, Transform* posTarget,
                              const Vector3& offset);
    void SetPosTarget(Transform* posTarget, const Vector3& offset);
    void SetRotateTarget(Transform* rotateTarget, const Vector3& offset);
    // Camera mode adds this cell to the camera hooks; world mode takes it off.
    void SetCameraMode(bool bCamera);
    void SetEnable(bool bEnable);
    void SetSrcTransform(Transform* whoLookMe) { m_lookMe = whoLookMe; }

    bool IsValidUpdate() override { return bValid && bCameraMode; }
    void OnMainCameraLateUpdate() override;

    vessa::Ref<Transform> m_posTarget;
    Vector3 m_posOffset;
    vessa::Ref<Transform> m_rotateTarget;
    Vector3 m_rotOffset;
    vessa::Ref<Camera> m_uiCamera;
    vessa::Ref<Camera> m_sceneCamera;
    vessa::Ref<Transform> m_sceneCameraTrs;
    bool bCameraMode = false;
    bool bValid = false;
    vessa::Ref<Transform> trs;
    vessa::Ref<Transform> m_lookMe;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline std::vector<vessa::Ref<BindCell>> bindCellList;
};

}  // namespace Game::Vek
