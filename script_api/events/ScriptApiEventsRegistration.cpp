// Registration of the pointer, touch and lifecycle events. Handler
// slots cross as functions (a script function set on a slot reads back as itself); the pointer
// event record crosses as a shared copy, so a record a script keeps never points into the input
// module's own data.
#include "script_api/events/ScriptApiEventsRegistration.h"

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "lua/Binding.h"
#include "script_api/events/AppStateHelper.h"
#include "script_api/events/EventTriggerListener.h"
#include "script_api/events/FullScreenEventManager.h"
#include "script_api/events/ZtActiveEventListener.h"

namespace Game::Vek {

namespace {

using vessa::GameObject;
using vessa::PointerEventData;
using vessa::Vector2;

// Only where no other folder registered the record already.
void RegisterPointerEventData(lua::Registry& reg) {
    if (reg.ClassOf<PointerEventData>()) return;
    using P = PointerEventData;
    reg.Class<P>("VessaEngine.EventSystems.PointerEventData")
        .Constructor<>()
        .Property("position", &P::position, &P::set_position)
        .Property("delta", &P::delta, &P::set_delta)
        .Property("pressPosition", &P::pressPosition, &P::set_pressPosition)
        .Property("scrollDelta", &P::scrollDelta, &P::set_scrollDelta)
        .Property("clickCount", &P::clickCount, &P::set_clickCount)
        .Property("clickTime", &P::clickTime, &P::set_clickTime)
        .Property("dragging", &P::dragging, &P::set_dragging)
        .Property("eligibleForClick", &P::eligibleForClick, &P::set_eligibleForClick)
        .Property("pointerId", &P::pointerId, &P::set_pointerId)
        .Property("pointerEnter", &P::pointerEnter, &P::set_pointerEnter)
        .Property("pointerPress", &P::pointerPress, &P::set_pointerPress)
        .Property("rawPointerPress", &P::rawPointerPress, &P::set_rawPointerPress)
        .Property("pointerDrag", &P::pointerDrag, &P::set_pointerDrag)
        .Property("lastPress", &P::lastPress)
        .Method("IsPointerMoving", &P::IsPointerMoving)
        .Method("IsScrolling", &P::IsScrolling);
}

void RegisterEventTriggerListener(lua::Registry& reg) {
    using L = EventTriggerListener;
    reg.Class<L>("EventTriggerListener")
        .StaticMethod("Get", &L::Get)
        .Method("Clear", &L::Clear)
        .Field("onClick", &L::onClick)
        .Field("onDoubleClick", &L::onDoubleClick)
        .Field("onLongClick", &L::onLongClick)
        .Field("onLongUpClick", &L::onLongUpClick)
        .Field("onHover", &L::onHover)
        .Field("onPress", &L::onPress)
        .Field("onDragStart", &L::onDragStart)
        .Field("onDragEnd", &L::onDragEnd)
        .Field("onDrag", &L::onDrag)
        .Field("onDrop", &L::onDrop)
        .StaticField("lastEventData", &L::lastEventData)
        .StaticField("lastEventPos", &L::lastEventPos)
        .StaticField("lastPressPos", &L::lastPressPos)
        .Field("longClickTime", &L::longClickTime)
        .Field("longUpClickTime", &L::longUpClickTime)
        .ReadOnlyField("startLongClickTime", &L::startLongClickTime)
        .ReadOnlyField("startLongUpClickTime", &L::startLongUpClickTime)
        .ReadOnlyField("isLongClickTimer", &L::isLongClickTimer)
        .Method("OnPointerEnter", &L::OnPointerEnter)
        .Method("OnPointerExit", &L::OnPointerExit)
        .Method("OnPointerDown", &L::OnPointerDown)
        .Method("OnPointerUp", &L::OnPointerUp)
        .Method("OnPointerClick", &L::OnPointerClick)
        .Method("OnBeginDrag", &L::OnBeginDrag)
        .Method("OnDrag", &L::OnDrag)
        .Method("OnEndDrag", &L::OnEndDrag)
        .Method("OnDrop", &L::OnDrop);
}

void RegisterFullScreenEventManager(lua::Registry& reg) {
    using M = FullScreenEventManager;
    reg.Class<M>("Game.Vek.FullScreenEventManager")
        .StaticProperty("Instance", &M::Instance)
        .Method("SetAsInstance", &M::SetAsInstance)
        .Method("SetNullInstance", &M::SetNullInstance)
        .Field("onZoom", &M::onZoom)
        .Field("onRotate", &M::onRotate)
        .Field("onClick", &M::onClick)
        .Field("onTouch", &M::onTouch)
        .ReadOnlyField("bPress", &M::bPress)
        .ReadOnlyField("bHover", &M::bHover)
        .ReadOnlyField("bHoldUpdate", &M::bHoldUpdate)
        .ReadOnlyField("bReleaseSkill", &M::bReleaseSkill)
        .ReadOnlyField("bOptionPress", &M::bOptionPress)
        .ReadOnlyField("intOptionTouchFinger", &M::intOptionTouchFinger)
        .Method("SetOptionPress", &M::SetOptionPress)
        .Method("SetOptionFinger", &M::SetOptionFinger)
        .Method("SetHoldCheck", &M::SetHoldCheck)
        .Method("SetReleaseSkillCheck", &M::SetReleaseSkillCheck)
        .Method("GetClickUIList", &M::GetClickUIList)
        .Method("GetClickUIListByPos", &M::GetClickUIListByPos);
}

void RegisterLifecycleListeners(lua::Registry& reg) {
    using Z = ZtActiveEventListener;
    reg.Class<Z>("Game.Vek.ZtActiveEventListener")
        .StaticMethod("Get", &Z::Get)
        .StaticProperty("current", &Z::current)
        .Method("Clear", &Z::Clear)
        .Field("onAwake", &Z::onAwake)
        .Field("onActiveSelf", &Z::onActiveSelf)
        .Field("onDestroy", &Z::onDestroy)
        .Field("onAppFocus", &Z::onAppFocus)
        .Field("onAppPause", &Z::onAppPause)
        .Field("onAppQuit", &Z::onAppQuit);
    reg.Class<AppStateHelper>("Game.Vek.AppStateHelper")
        .StaticField("onApplicationFocus", &AppStateHelper::onApplicationFocus)
        .StaticField("onApplicationPause", &AppStateHelper::onApplicationPause)
        .StaticField("onApplicationQuit", &AppStateHelper::onApplicationQuit);
}

}  // namespace

void RegisterScriptApiEventsTypes() {
    using vessa::TypeRegistry;
    TypeRegistry::Register<EventTriggerListener>();
    TypeRegistry::Register<FullScreenEventManager>();
    TypeRegistry::Register<ZtActiveEventListener>();
    TypeRegistry::Register<AppStateHelper>();
}

void RegisterScriptApiEvents(lua::Registry& reg) {
    RegisterScriptApiEventsTypes();
    RegisterPointerEventData(reg);
    RegisterEventTriggerListener(reg);
    RegisterFullScreenEventManager(reg);
    RegisterLifecycleListeners(reg);
}

}  // namespace Game::Vek
