#include "ui/ParticleClipRegistration.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "ui/UICanvasFade.h"
#include "ui/UIParticleClipMask.h"
#include "ui/UIParticleClipMaskMulti.h"
#include "ui/UIParticleFade.h"
#include "ui/UIParticleHelper.h"

namespace {

using namespace vessa;
using Game::Vek::ScrollRectInfo;
using Game::Vek::UIParticleClipMask;
using Game::Vek::UIParticleClipMaskMulti;
using Game::Vek::UIParticleHelper;

// The constants and material operations both masks share.
template <class T, class B>
void MaskCommon(B& b) {
    b.Constant("RectPropertyName", std::string(T::RectPropertyName))
        .Constant("SpinePropertyName", std::string(T::SpinePropertyName))
        .Constant("UI_CILP_KEYWORD", std::string(T::UI_CILP_KEYWORD))
        .Constant("VESSA_UI_CLIP_SPINE", std::string(T::VESSA_UI_CLIP_SPINE))
        .Field("delayUpdateTime", &T::delayUpdateTime)
        .ReadOnlyField("bEnable", &T::bEnable)
        .Method("SetEnable", &T::SetEnable)
        .Method("UpdateRect", &T::UpdateRect)
        .Method("DisableUIClip", &T::DisableUIClip)
        .Method("AddClipMaterial", &T::AddClipMaterial)
        .Method("AddSpineClipMaterial", &T::AddSpineClipMaterial)
        .Method("RemoveClipMaterial", &T::RemoveClipMaterial)
        .Method("RemoveSpineClipMaterial", &T::RemoveSpineClipMaterial)
        .Method("SetEditorScrollRect", &T::SetEditorScrollRect);
}

}  // namespace

void RegisterUiParticleClip(lua::Registry& reg) {
    RegisterUiParticleClipTypes();

    auto single = reg.Class<UIParticleClipMask>("Game.Vek.UIParticleClipMask");
    MaskCommon<UIParticleClipMask>(single);
    single.Field("editorSetScrollRect", &UIParticleClipMask::editorSetScrollRect)
        .Property("scrollRect", [](const UIParticleClipMask& m) { return m.scrollRect.Get(); })
        .Method("SetScrollRect", &UIParticleClipMask::SetScrollRect);

    reg.Class<ScrollRectInfo>("Game.Vek.ScrollRectInfo")
        .Field("isListen", &ScrollRectInfo::isListen)
        .Field("scrollRect", &ScrollRectInfo::scrollRect)
        .Field("rectTrs", &ScrollRectInfo::rectTrs)
        .Field("RectPropertyName", &ScrollRectInfo::RectPropertyName)
        .Field("ClipKeyWord", &ScrollRectInfo::ClipKeyWord)
        .Field("SpinePropertyName", &ScrollRectInfo::SpinePropertyName)
        .Field("SpineClipKeyWord", &ScrollRectInfo::SpineClipKeyWord);

    using Multi = UIParticleClipMaskMulti;
    auto multi = reg.Class<Multi>("Game.Vek.UIParticleClipMaskMulti");
    MaskCommon<Multi>(multi);
    multi.Field("editorSetScrollRects", &Multi::editorSetScrollRects)
        .Property("scrollRectInfos", [](const Multi& m) { return m.scrollRectInfos; })
        .Method("AddScrollRect", &Multi::AddScrollRect)
        .Method("RemoveScrollRect", &Multi::RemoveScrollRect)
        .Method("AddScrollRects", &Multi::AddScrollRects)
        .Method("SetScrollRects", &Multi::SetScrollRects)
        .Method("RemoveAllScrollRect", &Multi::RemoveAllScrollRect);

    reg.Class<UIParticleHelper>("Game.Vek.UIParticleHelper")
        .Property("mats", [](const UIParticleHelper& h) { return h.mats; })
        .Property("matsArray", [](const UIParticleHelper& h) { return h.matsArray; })
        .Property("Materials", [](const UIParticleHelper& h) { return h.Materials(); })
        .Method("EnableKeyword", &UIParticleHelper::EnableKeyword)
        .Method("DisableKeyword", &UIParticleHelper::DisableKeyword);

    using Fade = UIParticleFade;
    reg.Class<Fade>("UIParticleFade")
        .Constant("UI_FADE_ALPHA_KEYWORD", std::string(Fade::UI_FADE_ALPHA_KEYWORD))
        .Constant("FadePropertyName", std::string(Fade::FadePropertyName))
        .Field("bEnable", &Fade::bEnable)
        .Field("bAutoStart", &Fade::bAutoStart)
        .Field("bAutoDisable", &Fade::bAutoDisable)
        .Field("fromAlpha", &Fade::fromAlpha)
        .Field("toAlpha", &Fade::toAlpha)
        .Field("duration", &Fade::duration)
        .Field("delay", &Fade::delay)
        .Field("onFinish", &Fade::onFinish)
        .Method("ResetToBegin", &Fade::ResetToBegin)
        .Method("ResetToOrigin", &Fade::ResetToOrigin)
        .Method("SetEnable", &Fade::SetEnable)
        .Method("SetMatFadeAlpha", &Fade::SetMatFadeAlpha)
        .Method("EnableUIFadeKeyword", &Fade::EnableUIFadeKeyword);

    using CF = UICanvasFade;
    reg.Class<CF>("UICanvasFade")
        .Field("bEnable", &CF::bEnable)
        .Field("interactable", &CF::interactable)
        .Field("blocksRaycasts", &CF::blocksRaycasts)
        .Field("ignoreParentGroups", &CF::ignoreParentGroups)
        .Field("bAutoStart", &CF::bAutoStart)
        .Field("bAutoDisable", &CF::bAutoDisable)
        .Field("bAlpha", &CF::bAlpha)
        .Field("fromAlpha", &CF::fromAlpha)
        .Field("toAlpha", &CF::toAlpha)
        .Field("duration", &CF::duration)
        .Field("delay", &CF::delay)
        .Field("bScale", &CF::bScale)
        .Field("bPingPhoneScale", &CF::bPingPhoneScale)
        .Field("bScaleMultipy", &CF::bScaleMultipy)
        .Field("scaleFactor1", &CF::scaleFactor1)
        .Field("scaleFactor2", &CF::scaleFactor2)
        .Field("onFinishCallOnce", &CF::onFinishCallOnce)
        .Field("onFinish", &CF::onFinish)
        .Property("originScale", &CF::originScale, &CF::set_originScale)
        .Property("canvasGroup", &CF::canvasGroup)
        .Method("ResetToBegin", &CF::ResetToBegin)
        .Method("ResetToOrigin", &CF::ResetToOrigin)
        .Method("SetEnable", &CF::SetEnable);
}

void RegisterUiParticleClipTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Register<UIParticleClipMask>();
    TypeRegistry::Register<UIParticleClipMaskMulti>();
    TypeRegistry::Register<UIParticleHelper>();
    TypeRegistry::Register<UIParticleFade>();
    TypeRegistry::Register<UICanvasFade>();

    // The fields templates set (scene-set values of the UI assets).
    FieldRegistry::Register<UIParticleClipMask>("editorSetScrollRect", &UIParticleClipMask::editorSetScrollRect);
    FieldRegistry::Register<UIParticleClipMask>("delayUpdateTime", &UIParticleClipMask::delayUpdateTime);
    FieldRegistry::Register<UIParticleClipMaskMulti>("delayUpdateTime", &UIParticleClipMaskMulti::delayUpdateTime);
    using Fade = UIParticleFade;
    FieldRegistry::Register<Fade>("bEnable", &Fade::bEnable);
    FieldRegistry::Register<Fade>("bAutoStart", &Fade::bAutoStart);
    FieldRegistry::Register<Fade>("bAutoDisable", &Fade::bAutoDisable);
    FieldRegistry::Register<Fade>("fromAlpha", &Fade::fromAlpha);
    FieldRegistry::Register<Fade>("toAlpha", &Fade::toAlpha);
    FieldRegistry::Register<Fade>("duration", &Fade::duration);
    FieldRegistry::Register<Fade>("delay", &Fade::delay);
    using CF = UICanvasFade;
    FieldRegistry::Register<CF>("bEnable", &CF::bEnable);
    FieldRegistry::Register<CF>("interactable", &CF::interactable);
    FieldRegistry::Register<CF>("blocksRaycasts", &CF::blocksRaycasts);
    FieldRegistry::Register<CF>("ignoreParentGroups", &CF::ignoreParentGroups);
    FieldRegistry::Register<CF>("bAutoStart", &CF::bAutoStart);
    FieldRegistry::Register<CF>("bAutoDisable", &CF::bAutoDisable);
    FieldRegistry::Register<CF>("bAlpha", &CF::bAlpha);
    FieldRegistry::Register<CF>("fromAlpha", &CF::fromAlpha);
    FieldRegistry::Register<CF>("toAlpha", &CF::toAlpha);
    FieldRegistry::Register<CF>("duration", &CF::duration);
    FieldRegistry::Register<CF>("delay", &CF::delay);
    FieldRegistry::Register<CF>("bScale", &CF::bScale);
    FieldRegistry::Register<CF>("bPingPhoneScale", &CF::bPingPhoneScale);
    FieldRegistry::Register<CF>("bScaleMultipy", &CF::bScaleMultipy);
    FieldRegistry::Register<CF>("scaleFactor1", &CF::scaleFactor1);
    FieldRegistry::Register<CF>("scaleFactor2", &CF::scaleFactor2);
    FieldRegistry::Register<CF>("onFinishCallOnce", &CF::onFinishCallOnce);
}
