// CSBindManager: the scripts' entry to follow-bindings by object id. World bindings make one scene
// object copy another's position (with an offset) and/or rotation (with an Euler offset) each
// frame; UI bindings pin a UI element to a world object through the scene camera and the UI camera.
// Bindings between an object and its own ancestor or descendant (or itself) are refused with the
// error line "Bind fail , transform is parent"; unresolved ids give an information line naming
// the operation and the ids. Both lines go to the script debugger log. GetUIPos maps a world point
// to the UI camera's world the same way, without any in-front test. One shared instance (Instance,
// created on first use and kept for the process, taking the main camera of that moment as its scene
// camera); scripts may make more with the same defaults. Main thread.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace Game::Vek {

class CSBindManager {
public:
    using Camera = vessa::Camera;
    using Vector3 = vessa::Vector3;

    CSBindManager();

    static CSBindManager& Instance();

    // Cells bound before keep their cameras.
    void SetBindCamera(Camera* uiCamera, Camera* sceneCamera);
    void BindPosAndRotate(int srcID, int targetID, const Vector3& offset);
    void BindPostion(int srcID, int targetID, const Vector3& offset);
    // Without a target object, the scene camera's object is the target (when there is one).
    void BindRotate(int srcID, int targetID, const Vector3& offset);
    void BindChildPostionAndRotate(int srcID, const std::string& srcChild, int targetID,
                                   const std::string& tarChild);
    void BindUIPosOnMove(int uiObjID, int spriteID, const std::string& spriteChild);
    void RemoveBind(int instanceID);
    // (-99999, -99999, -99999) unless both cameras exist.
    Vector3 GetUIPos(float originX, float originY, float originZ) const;

    Camera* uiBindCamera() const { return m_uiCamera.Get(); }
    Camera* sceneBindCamera() const { return m_sceneCamera.Get(); }

    float scaleX = 1;
    float scaleY = 1;
    float radioX = 1;
    float radioY = 1;

    static inline const Vector3 kNoUIPos{-99999, -99999, -99999};

private:
    // The binding core: follower L, target T, position and rotation offsets, what to bind.
    void Bind(vessa::GameObject* follower, vessa::GameObject* target, const Vector3& posOffset,
              const Vector3& rotOffset, bool bindPos, bool bindRotate);
    Vector3 ScaledScreenPoint(const Vector3& world, const Camera& sceneCamera) const;

    vessa::Ref<Camera> m_uiCamera;
    vessa::Ref<Camera> m_sceneCamera;
};

}  // namespace Game::Vek
