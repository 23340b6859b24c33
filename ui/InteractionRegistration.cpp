#include "ui/InteractionRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "ui/NestedScrollRect.h"
#include "ui/PolyImage.h"
#include "ui/ScrollRectAutoSlider.h"
#include "ui/SortingOrder.h"
#include "ui/TweenBezier.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/TweenTransform.h"
#include "ui/TweenUIAlpha.h"
#include "ui/UIButtonScale.h"
#include "ui/UITouchPass.h"

namespace {

using namespace vessa;

void RegisterHelpers(lua::Registry& reg) {
    reg.Class<SortingOrder>("SortingOrder")
        .Field("isBlockParent", &SortingOrder::isBlockParent)
        .Field("bUseDirectOrder", &SortingOrder::bUseDirectOrder)
        .Field("bCanvasOverride", &SortingOrder::bCanvasOverride)
        .Field("bCheckComponent", &SortingOrder::bCheckComponent)
        .Property(
            "SetOrderInLayer", [](const SortingOrder& s) { return s.GetOrderInLayer(); },
            [](SortingOrder& s, int v) { s.SetOrderInLayer(v); })
        .Property("GetOrderInLayer", &SortingOrder::GetOrderInLayer)
        .Property("realOrderInLayer", &SortingOrder::realOrderInLayer)
        .Property(
            "SetIsUI", [](const SortingOrder& s) { return s.GetIsUI(); },
            [](SortingOrder& s, bool v) { s.SetIsUI(v); })
        .Property("GetIsUI", &SortingOrder::GetIsUI)
        .Property("soringLayerId", &SortingOrder::soringLayerId, &SortingOrder::set_soringLayerId)
        .Method("TriggerSortingOrder", &SortingOrder::TriggerSortingOrder)
        .Method("TriggerCheckComponent", &SortingOrder::TriggerCheckComponent)
        .Method("NotifyChildrens", &SortingOrder::NotifyChildrens)
        .Method("RemoveSortingOrder", &SortingOrder::RemoveSortingOrder);

    reg.Class<UIButtonScale>("UIButtonScale")
        .Field("tweenTarget", &UIButtonScale::tweenTarget)
        .Field("pressDown", &UIButtonScale::pressDown)
        .Field("pressUp", &UIButtonScale::pressUp)
        .Field("duration", &UIButtonScale::duration)
        .Field("scaleMultipy", &UIButtonScale::scaleMultipy)
        .Property("originScale", &UIButtonScale::originScale, &UIButtonScale::set_originScale)
        .Method("OnPointerDown", &UIButtonScale::OnPointerDown)
        .Method("OnPointerUp", &UIButtonScale::OnPointerUp)
        .Method("OnPointerExit", &UIButtonScale::OnPointerExit);

    reg.Class<ScrollRectAutoSlider>("ScrollRectAutoSlider")
        .Field("scrollRect", &ScrollRectAutoSlider::scrollRect)
        .Field("button", &ScrollRectAutoSlider::button)
        .Field("limitTime", &ScrollRectAutoSlider::limitTime)
        .Method("CenterOnItem", &ScrollRectAutoSlider::CenterOnItem);
}

// The members every tween component shares (held by TweenComponent<T>, bound as T's own).
template <class T, class B>
void Common(B& b) {
    b.Property("tweenStyle", static_cast<int (T::*)() const>(&T::intTweenStyle),
               static_cast<void (T::*)(int)>(&T::set_intTweenStyle))
        .Property("intTweenStyle", static_cast<int (T::*)() const>(&T::intTweenStyle),
                  static_cast<void (T::*)(int)>(&T::set_intTweenStyle))
        .Field("delay", static_cast<float T::*>(&T::delay))
        .Field("duration", static_cast<float T::*>(&T::duration))
        .Field("tweenOnStart", static_cast<bool T::*>(&T::tweenOnStart))
        .Field("onEnableReset", static_cast<bool T::*>(&T::onEnableReset))
        .Field("onTweenEnd", static_cast<std::function<void()> T::*>(&T::onTweenEnd))
        .Method("Play", static_cast<void (T::*)()>(&T::Play))
        .Method("ResetToBeginning", static_cast<void (T::*)()>(&T::ResetToBeginning));
}

void RegisterTweens(lua::Registry& reg) {
    reg.Enum<TweenStyle>("TweenStyle")
        .Value("Once", TweenStyle::Once)
        .Value("Loop", TweenStyle::Loop)
        .Value("PingPhone", TweenStyle::PingPhone);

    auto pos = reg.Class<TweenPosition>("TweenPosition");
    Common<TweenPosition>(pos);
    pos.Field("from", &TweenPosition::from)
        .Field("to", &TweenPosition::to)
        .Field("worldSpace", &TweenPosition::worldSpace);

    auto rot = reg.Class<TweenRotation>("TweenRotation");
    Common<TweenRotation>(rot);
    rot.Field("from", &TweenRotation::from)
        .Field("to", &TweenRotation::to)
        .Field("worldSpace", &TweenRotation::worldSpace);

    auto scale = reg.Class<TweenScale>("TweenScale");
    Common<TweenScale>(scale);
    scale.Field("from", &TweenScale::from).Field("to", &TweenScale::to);

    using TT = TweenTransform;
    auto tt = reg.Class<TT>("TweenTransform");
    Common<TT>(tt);
    tt.Field("worldSpace", &TT::worldSpace)
        .Field("bTweenPosition", &TT::bTweenPosition)
        .Field("bTweenRotation", &TT::bTweenRotation)
        .Field("bTweenScale", &TT::bTweenScale)
        .Field("fromPosition", &TT::fromPosition)
        .Field("toPosition", &TT::toPosition)
        .Field("fromRotation", &TT::fromRotation)
        .Field("toRotation", &TT::toRotation)
        .Field("fromScale", &TT::fromScale)
        .Field("toScale", &TT::toScale);

    auto bez = reg.Class<TweenBezier>("TweenBezier");
    Common<TweenBezier>(bez);
    bez.Field("from", &TweenBezier::from)
        .Field("to", &TweenBezier::to)
        .Field("worldSpace", &TweenBezier::worldSpace)
        .Field("ControlPoint1", &TweenBezier::ControlPoint1)
        .Field("ControlPoint2", &TweenBezier::ControlPoint2)
        .Property("BesizerType", &TweenBezier::intBesizerType, &TweenBezier::set_intBesizerType)
        .Property("intBesizerType", &TweenBezier::intBesizerType, &TweenBezier::set_intBesizerType);
    reg.Enum<TweenBezier::Method>("TweenBezier.Method")
        .Value("Quad", TweenBezier::Method::Quad)
        .Value("Cube", TweenBezier::Method::Cube);

    auto alpha = reg.Class<TweenUIAlpha>("TweenUIAlpha");
    Common<TweenUIAlpha>(alpha);
    alpha.Field("fromAlpha", &TweenUIAlpha::fromAlpha).Field("toAlpha", &TweenUIAlpha::toAlpha);
}

void RegisterPolyImage(lua::Registry& reg) {
    using vessa::UI::PolyImage;
    reg.Class<PolyImage>("VessaEngine.UI.PolyImage")
        .Property(
            "spriteRotation", [](const PolyImage& p) { return static_cast<int>(p.spriteRotation()); },
            [](PolyImage& p, int r) { p.set_spriteRotation(static_cast<PolyImage::SpriteRotation>(r)); })
        .StaticMethod("Cross", &PolyImage::Cross);
    reg.Enum<PolyImage::SpriteRotation>("VessaEngine.UI.PolyImage.SpriteRotation")
        .Value("NONE", PolyImage::SpriteRotation::NONE)
        .Value("CCW90", PolyImage::SpriteRotation::CCW90);
}

// The fields templates set (scene-set values of the UI assets).
template <class T>
void TweenFields() {
    FieldRegistry::Register<T>("tweenStyle", &T::tweenStyle);
    FieldRegistry::Register<T>("delay", &T::delay);
    FieldRegistry::Register<T>("duration", &T::duration);
    FieldRegistry::Register<T>("tweenOnStart", &T::tweenOnStart);
    FieldRegistry::Register<T>("onEnableReset", &T::onEnableReset);
}

void RegisterFields() {
    SortingOrder::RegisterFields();
    FieldRegistry::Register<UIButtonScale>("tweenTarget", &UIButtonScale::tweenTarget);
    FieldRegistry::Register<UIButtonScale>("pressDown", &UIButtonScale::pressDown);
    FieldRegistry::Register<UIButtonScale>("pressUp", &UIButtonScale::pressUp);
    FieldRegistry::Register<UIButtonScale>("duration", &UIButtonScale::duration);
    FieldRegistry::Register<UIButtonScale>("scaleMultipy", &UIButtonScale::scaleMultipy);
    FieldRegistry::Register<ScrollRectAutoSlider>("scrollRect", &ScrollRectAutoSlider::scrollRect);
    FieldRegistry::Register<ScrollRectAutoSlider>("limitTime", &ScrollRectAutoSlider::limitTime);
    FieldRegistry::Register<NestedScrollRect>("anotherScrollRect", &NestedScrollRect::anotherScrollRect);
    FieldRegistry::Register<NestedScrollRect>("thisIsUpAndDown", &NestedScrollRect::thisIsUpAndDown);

    TweenFields<TweenPosition>();
    FieldRegistry::Register<TweenPosition>("from", &TweenPosition::from);
    FieldRegistry::Register<TweenPosition>("to", &TweenPosition::to);
    FieldRegistry::Register<TweenPosition>("worldSpace", &TweenPosition::worldSpace);
    TweenFields<TweenRotation>();
    FieldRegistry::Register<TweenRotation>("from", &TweenRotation::from);
    FieldRegistry::Register<TweenRotation>("to", &TweenRotation::to);
    FieldRegistry::Register<TweenRotation>("worldSpace", &TweenRotation::worldSpace);
    TweenFields<TweenScale>();
    FieldRegistry::Register<TweenScale>("from", &TweenScale::from);
    FieldRegistry::Register<TweenScale>("to", &TweenScale::to);
    using TT = TweenTransform;
    TweenFields<TT>();
    FieldRegistry::Register<TT>("worldSpace", &TT::worldSpace);
    FieldRegistry::Register<TT>("bTweenPosition", &TT::bTweenPosition);
    FieldRegistry::Register<TT>("bTweenRotation", &TT::bTweenRotation);
    FieldRegistry::Register<TT>("bTweenScale", &TT::bTweenScale);
    FieldRegistry::Register<TT>("fromPosition", &TT::fromPosition);
    FieldRegistry::Register<TT>("toPosition", &TT::toPosition);
    FieldRegistry::Register<TT>("fromRotation", &TT::fromRotation);
    FieldRegistry::Register<TT>("toRotation", &TT::toRotation);
    FieldRegistry::Register<TT>("fromScale", &TT::fromScale);
    FieldRegistry::Register<TT>("toScale", &TT::toScale);
    TweenFields<TweenBezier>();
    FieldRegistry::Register<TweenBezier>("from", &TweenBezier::from);
    FieldRegistry::Register<TweenBezier>("to", &TweenBezier::to);
    FieldRegistry::Register<TweenBezier>("worldSpace", &TweenBezier::worldSpace);
    FieldRegistry::Register<TweenBezier>("BesizerType", &TweenBezier::BesizerType);
    FieldRegistry::Register<TweenBezier>("ControlPoint1", &TweenBezier::ControlPoint1);
    FieldRegistry::Register<TweenBezier>("ControlPoint2", &TweenBezier::ControlPoint2);
    TweenFields<TweenUIAlpha>();
    FieldRegistry::Register<TweenUIAlpha>("fromAlpha", &TweenUIAlpha::fromAlpha);
    FieldRegistry::Register<TweenUIAlpha>("toAlpha", &TweenUIAlpha::toAlpha);
    using vessa::UI::PolyImage;
    FieldRegistry::RegisterSetter<PolyImage>("m_SpriteRotation", &PolyImage::set_spriteRotation);
}

}  // namespace

void RegisterUiInteraction(lua::Registry& reg) {
    RegisterUiInteractionTypes();
    RegisterHelpers(reg);
    RegisterTweens(reg);
    RegisterPolyImage(reg);
}

void RegisterUiInteractionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Register<SortingGroup>();
    TypeRegistry::Register<SortingOrder>();
    TypeRegistry::Register<UITouchPass>();
    TypeRegistry::Register<UIButtonScale>();
    TypeRegistry::Register<ScrollRectAutoSlider>();
    TypeRegistry::Register<NestedScrollRect>();
    TypeRegistry::Register<TweenPosition>();
    TypeRegistry::Register<TweenRotation>();
    TypeRegistry::Register<TweenScale>();
    TypeRegistry::Register<TweenTransform>();
    TypeRegistry::Register<TweenBezier>();
    TypeRegistry::Register<TweenUIAlpha>();
    TypeRegistry::Register<vessa::UI::PolyImage>();
    RegisterFields();
}
