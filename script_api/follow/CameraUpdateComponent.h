// CameraUpdateComponent: poses the game camera each frame from values the scripts set (position,
// viewing direction, a sideways and an upward shift), after the frame's updates, and then runs the
// camera hooks. Only the main instance acts (SetForInstance makes one the main instance and hands
// the static-camera flag over from the previous one); a static camera is not posed but its hooks
// still run. The hook list is class-wide, shared by all instances and outliving them; the walk
// goes from the most recently added hook to the oldest and drops hooks that are gone or no longer
// valid. Hooks that are engine objects count as gone once destroyed. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "script_api/follow/ICameraUpdateCallBack.h"

namespace Game::Vek {

class CameraUpdateComponent : public vessa::Behaviour {
    VESSA_OBJECT(CameraUpdateComponent, vessa::Behaviour)
public:
    CameraUpdateComponent() = default;
    // A copy is never the main instance.
    CameraUpdateComponent(const CameraUpdateComponent& o)
        : Behaviour(o),
          m_position(o.m_position),
          m_forward(o.m_forward),
          m_forwardRot(o.m_forwardRot),
          m_fltHorMove(o.m_fltHorMove),
          m_fltVerMove(o.m_fltVerMove),
          bStaticCamera(o.bStaticCamera) {}

    // ---- the class-wide hook list ----
    static void AddCameraUpdateHook(ICameraUpdateCallBack* callBack);
    static void RemoveCameraUpdateHook(ICameraUpdateCallBack* callBack);
    static void ClearAllHook();
    static size_t HookCount();
    static bool HasHook(const ICameraUpdateCallBack* callBack);

    static CameraUpdateComponent* Instance() { return m_instance.Get(); }
    void SetForInstance();
    void SetEnable(bool bEnable) { set_enabled(bEnable); }
    void SetPosition(float x, float y, float z) { m_position = vessa::Vector3(x, y, z); }
    // (0, 0, 0) keeps the previous direction.
    void SetForward(float x, float y, float z);
    void SetHorMove(float value) { m_fltHorMove = value; }
    void SetVerMove(float value) { m_fltVerMove = value; }

    vessa::Vector3 m_position;
    vessa::Vector3 m_forward{0, 0, 1};
    vessa::Quaternion m_forwardRot = vessa::Quaternion::identity();
    float m_fltHorMove = 0;
    float m_fltVerMove = 0;
    bool bIsMainUpdate = false;
    bool bStaticCamera = false;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Hook {
        ICameraUpdateCallBack* callBack = nullptr;
        vessa::Ref<vessa::Object> life;  // set for hooks that are engine objects
        bool engineObject = false;
        ICameraUpdateCallBack* Get() const { return engineObject && !life.Get() ? nullptr : callBack; }
    };
    static void RunHooks();

    vessa::Ref<vessa::Transform> m_trs;
    static inline vessa::Ref<CameraUpdateComponent> m_instance;
    static inline std::vector<Hook> onUpdateCalls;
};

}  // namespace Game::Vek
