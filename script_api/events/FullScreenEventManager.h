// FullScreenEventManager: the full-screen input layer. It sits on a UI element that covers the
// screen where no other control takes the pointer, and turns input on it into calls of four script
// functions: rotate f(dx, dy), zoom f(dx, dy), click f(x, y) and raw touch f(phase, x, y [, dx,
// dy]) with phases 0 began, 1 moved, 3 ended, 4 cancelled. In its first frame it takes the press
// slot of its object's EventTriggerListener (and on the Windows desktop player and editor the hover
// slot); a release on the layer is a click at the release position. Each frame, unless paused, it
// reads the frame's touches (Android, iOS) or mouse (elsewhere): in the default mode one finger, or
// the right mouse button, rotates and two fingers, or the wheel, zoom; in release-skill mode the
// one finger (or the left button) is reported as raw touch phases and releases are not clicks. A
// finger holding an on-screen control is left out once the scripts name it. Every call is skipped
// when its function is unset or its VM has been released. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class FullScreenEventManager : public vessa::Behaviour {
    VESSA_OBJECT(FullScreenEventManager, vessa::Behaviour)
public:
    FullScreenEventManager() = default;
    // A copy starts unregistered and without script functions.
    FullScreenEventManager(const FullScreenEventManager& o) : Behaviour(o) {}

    // The layer the scripts registered, or none.
    static FullScreenEventManager* Instance() { return m_instance.Get(); }
    void SetAsInstance() { m_instance = this; }
    void SetNullInstance() { m_instance = nullptr; }

    lua::FunctionHandle onZoom;
    lua::FunctionHandle onRotate;
    lua::FunctionHandle onClick;
    lua::FunctionHandle onTouch;

    bool bPress = false;
    bool bHover = false;
    bool bHoldUpdate = false;
    bool bReleaseSkill = false;
    bool bOptionPress = false;
    int intOptionTouchFinger = -1;

    // Stores the flag and forgets the control's finger.
    void SetOptionPress(bool pressed);
    void SetOptionFinger(int fingerId) { intOptionTouchFinger = fingerId; }
    // Pauses (true) or resumes the per-frame checks.
    void SetHoldCheck(bool hold) { bHoldUpdate = hold; }
    // Switching on reports the pointer that is down at once as a began touch.
    void SetReleaseSkillCheck(bool on);

    // The objects the event system's raycast hits at the last event position, or at (x, y), in the
    // event system's order; empty when nothing is hit or there is no event system.
    std::vector<vessa::GameObject*> GetClickUIList() const;
    std::vector<vessa::GameObject*> GetClickUIListByPos(float x, float y) const;

    // The press and hover hooks the listener calls.
    void OnPressHook(vessa::GameObject* go, bool pressed);
    void OnHoverHook(vessa::GameObject* go, bool hovered) { bHover = hovered; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckRotateAndZoom();
    void CheckScreenTouch();
    // The touch release-skill mode follows: the only touch, or with two touches and a known control
    // finger the one that is not the control's; null otherwise.
    bool PickSkillTouch(vessa::Touch& out) const;

    static inline vessa::Ref<FullScreenEventManager> m_instance;
};

}  // namespace Game::Vek
