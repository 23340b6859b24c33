#include "script_api/events/FullScreenEventManager.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "script_api/events/EventTriggerListener.h"

namespace Game::Vek {

namespace {

using vessa::Input;
using vessa::Touch;
using vessa::TouchPhase;
using vessa::Vector2;

bool TouchPlatform() {
    auto p = vessa::Application::platform();
    return p == vessa::RuntimePlatform::Android || p == vessa::RuntimePlatform::IPhonePlayer;
}

bool WindowsDesktop() {
    auto p = vessa::Application::platform();
    return p == vessa::RuntimePlatform::WindowsPlayer || p == vessa::RuntimePlatform::WindowsEditor;
}

bool Live(const lua::FunctionHandle& f) {
    return !f.IsEmpty() && f.IsAlive();
}

// Through a copy: the script may replace the field while its function runs.
template <class... A>
void CallIfLive(const lua::FunctionHandle& field, A... args) {
    lua::FunctionHandle f = field;
    if (Live(f)) f.Call(args...);
}

}  // namespace

void FullScreenEventManager::Awake() {
    bPress = false;
    bHover = false;
    bHoldUpdate = false;
    bReleaseSkill = false;
}

void FullScreenEventManager::Start() {
    EventTriggerListener* listener = EventTriggerListener::Get(gameObject());
    if (!listener) return;
    vessa::Ref<FullScreenEventManager> self(this);
    listener->onPress = [self](vessa::GameObject* go, bool pressed) {
        if (FullScreenEventManager* m = self.Get()) m->OnPressHook(go, pressed);
    };
    if (WindowsDesktop()) {
        listener->onHover = [self](vessa::GameObject* go, bool hovered) {
            if (FullScreenEventManager* m = self.Get()) m->OnHoverHook(go, hovered);
        };
    }
}

void FullScreenEventManager::OnDestroy() {
    onZoom = {};
    onRotate = {};
    onClick = {};
    onTouch = {};
}

void FullScreenEventManager::OnPressHook(vessa::GameObject*, bool pressed) {
    if (pressed) {
        bPress = true;
        return;
    }
    if (!bReleaseSkill) {
        Vector2 at = EventTriggerListener::lastEventPos;
        CallIfLive(onClick, at.x, at.y);
    }
    bPress = false;
}

void FullScreenEventManager::SetOptionPress(bool pressed) {
    bOptionPress = pressed;
    intOptionTouchFinger = -1;
}

void FullScreenEventManager::Update() {
    if (bHoldUpdate) return;
    if (bReleaseSkill) {
        CheckScreenTouch();
    } else {
        CheckRotateAndZoom();
    }
}

void FullScreenEventManager::CheckRotateAndZoom() {
    if (!bPress && !bHover) return;
    if (onRotate.IsEmpty() && onZoom.IsEmpty()) return;
    if (!TouchPlatform()) {
        if (Input::GetMouseButton(1)) {
            CallIfLive(onRotate, Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
        } else {
            Vector2 scroll = Input::mouseScrollDelta();
            if ((scroll.x != 0 || scroll.y != 0) && !onZoom.IsEmpty()) CallIfLive(onZoom, scroll.x, scroll.y);
        }
        return;
    }
    int count = Input::touchCount();
    if (count == 1) {
        Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) CallIfLive(onRotate, t.deltaPosition.x, t.deltaPosition.y);
        return;
    }
    if (count != 2) return;
    Touch a = Input::GetTouch(0);
    Touch b = Input::GetTouch(1);
    if (!bOptionPress) {
        bool aIsLeft = a.position.x <= b.position.x;
        Vector2 delta;
        bool chosenIsRight;
        if (a.phase == TouchPhase::Moved) {
            delta = a.deltaPosition;
            chosenIsRight = !aIsLeft;
        } else if (b.phase == TouchPhase::Moved) {
            delta = b.deltaPosition;
            chosenIsRight = aIsLeft;
        } else {
            return;
        }
        // Spreading the fingers apart reads the same from either finger: negative x.
        if (chosenIsRight) delta = Vector2(-delta.x, -delta.y);
        if (delta.x != 0 || delta.y != 0) CallIfLive(onZoom, delta.x, delta.y);
        return;
    }
    if (intOptionTouchFinger == -1) return;
    const Touch& taken = a.fingerId == intOptionTouchFinger ? b : a;
    if (taken.phase == TouchPhase::Moved) CallIfLive(onRotate, taken.deltaPosition.x, taken.deltaPosition.y);
}

bool FullScreenEventManager::PickSkillTouch(Touch& out) const {
    int count = Input::touchCount();
    if (count == 1) {
        out = Input::GetTouch(0);
        return true;
    }
    if (count == 2 && bOptionPress && intOptionTouchFinger != -1) {
        Touch a = Input::GetTouch(0);
        out = a.fingerId == intOptionTouchFinger ? Input::GetTouch(1) : a;
        return true;
    }
    return false;
}

void FullScreenEventManager::CheckScreenTouch() {
    if (!Live(onTouch)) return;
    if (TouchPlatform()) {
        Touch t;
        if (!PickSkillTouch(t)) return;
        float x = t.position.x, y = t.position.y;
        switch (t.phase) {
            case TouchPhase::Began:
                CallIfLive(onTouch, 0, x, y);
                break;
            case TouchPhase::Moved:
                CallIfLive(onTouch, 1, x, y, t.deltaPosition.x, t.deltaPosition.y);
                break;
            case TouchPhase::Ended:
                CallIfLive(onTouch, 3, x, y);
                break;
            case TouchPhase::Canceled:
                CallIfLive(onTouch, 4, x, y);
                break;
            case TouchPhase::Stationary:
                break;
        }
        return;
    }
    vessa::Vector3 m = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        CallIfLive(onTouch, 0, m.x, m.y);
    } else if (Input::GetMouseButtonUp(0)) {
        CallIfLive(onTouch, 3, m.x, m.y);
    } else if (Input::GetMouseButton(0)) {
        CallIfLive(onTouch, 1, m.x, m.y, Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
    }
}

void FullScreenEventManager::SetReleaseSkillCheck(bool on) {
    bReleaseSkill = on;
    if (!on || !Live(onTouch)) return;
    if (TouchPlatform()) {
        Touch t;
        if (PickSkillTouch(t)) CallIfLive(onTouch, 0, t.position.x, t.position.y);
    } else if (Input::GetMouseButton(0)) {
        vessa::Vector3 m = Input::mousePosition();
        CallIfLive(onTouch, 0, m.x, m.y);
    }
}

std::vector<vessa::GameObject*> FullScreenEventManager::GetClickUIList() const {
    Vector2 at = EventTriggerListener::lastEventPos;
    return GetClickUIListByPos(at.x, at.y);
}

std::vector<vessa::GameObject*> FullScreenEventManager::GetClickUIListByPos(float x, float y) const {
    std::vector<vessa::GameObject*> out;
    vessa::EventSystem* es = vessa::EventSystem::current();
    if (!es) return out;
    vessa::PointerEventData data(es);
    data.set_position(Vector2(x, y));
    std::vector<vessa::RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (auto& hit : hits) {
        if (vessa::GameObject* go = hit.gameObject.Get()) out.push_back(go);
    }
    return out;
}

}  // namespace Game::Vek
