// The pointer-event registration of the object-id registry: script functions bound to an object id
// become handlers of the object's EventTriggerListener (or button), called with that id.
#include "engine/ui/Button.h"
#include "launcher/scene/GameObjectExtend.h"
#include "script_api/events/EventTriggerListener.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

namespace {

using vessa::GameObject;
using vessa::Vector2;

// A function given by a script counts only while its VM is alive.
bool Given(const lua::FunctionHandle& f) {
    return !f.IsEmpty() && f.IsAlive();
}

// The stored handlers test the function before every call: a handler that outlives its VM (a VM
// restart keeps the scene) is skipped instead of calling into a released state.
EventTriggerListener::VoidDelegate CallWithId(const lua::FunctionHandle& f, int id) {
    return [f, id](GameObject*) {
        if (f.IsAlive()) f.Call(id);
    };
}

}  // namespace

void CSGameIDPool::AddEventClick(int id, const lua::FunctionHandle& f) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    EventTriggerListener* l = EventTriggerListener::Get(go);
    if (!l) return;
    l->onClick = Given(f) ? CallWithId(f, id) : nullptr;
}

void CSGameIDPool::AddEventLongClick(int id, float time, const lua::FunctionHandle& f) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    EventTriggerListener* l = EventTriggerListener::Get(go);
    if (!l) return;
    if (!Given(f)) {
        l->onLongClick = nullptr;
        return;
    }
    l->onLongClick = CallWithId(f, id);
    l->longClickTime = time;
}

void CSGameIDPool::AddEventLongUpClick(int id, float time, const lua::FunctionHandle& f) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    EventTriggerListener* l = EventTriggerListener::Get(go);
    if (!l) return;
    if (!Given(f)) {
        l->onLongUpClick = nullptr;
        return;
    }
    l->onLongUpClick = CallWithId(f, id);
    l->longUpClickTime = time;
}

void CSGameIDPool::AddEventPress(int id, const lua::FunctionHandle& f) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    EventTriggerListener* l = EventTriggerListener::Get(go);
    if (!l) return;
    if (!Given(f)) {
        l->onPress = nullptr;
        return;
    }
    l->onPress = [f, id](GameObject*, bool pressed) {
        if (f.IsAlive()) f.Call(id, pressed);
    };
}

void CSGameIDPool::AddEventDrag(int id, const lua::FunctionHandle& f) {
    if (!Given(f)) return;
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    if (EventTriggerListener* l = EventTriggerListener::Get(go)) {
        l->onDrag = [f, id](GameObject*, Vector2 delta) {
            if (f.IsAlive()) f.Call(id, delta.x, delta.y);
        };
    }
}

void CSGameIDPool::AddEventDragStart(int id, const lua::FunctionHandle& f) {
    if (!Given(f)) return;
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    if (EventTriggerListener* l = EventTriggerListener::Get(go)) l->onDragStart = CallWithId(f, id);
}

void CSGameIDPool::AddEventDragEnd(int id, const lua::FunctionHandle& f) {
    if (!Given(f)) return;
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    if (EventTriggerListener* l = EventTriggerListener::Get(go)) l->onDragEnd = CallWithId(f, id);
}

void CSGameIDPool::AddEventDrop(int id, const lua::FunctionHandle& f) {
    if (!Given(f)) return;
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    if (EventTriggerListener* l = EventTriggerListener::Get(go)) {
        l->onDrop = [f, id](GameObject*, GameObject* dragged) {
            if (!f.IsAlive()) return;
            // The script only ever sees ids, so the dragged object joins the registry here.
            int draggedId = CSGameIDPool::Instance().AddGameObject(dragged);
            f.Call(id, draggedId);
        };
    }
}

void CSGameIDPool::AddButtonEventClick(int id, const lua::FunctionHandle& f, bool clear) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    vessa::Button* button = GameObjectExtend::TryGetComponent<vessa::Button>(go);
    if (!button) return;
    if (clear) button->onClick().RemoveAllListeners();
    if (!Given(f)) return;
    button->onClick().AddListener([f, id] {
        if (f.IsAlive()) f.Call(id);
    });
}

}  // namespace Game::Vek
