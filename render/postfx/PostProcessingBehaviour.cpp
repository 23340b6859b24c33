#include "render/postfx/PostProcessingBehaviour.h"

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "render/postfx/PostEffectMaker.h"
#include "render/postfx/RefractionDepthFlag.h"

using vessa::Graphics;
using vessa::Material;
using vessa::RenderTexture;

namespace {
constexpr const char* kDepthKeyword = "_CameraDepth_ON";
}

vessa::Ref<PostProcessingBehaviour> PostProcessingBehaviour::instance_;

PostProcessingBehaviour::EffectMaker& PostProcessingBehaviour::effectMaker() {
    static EffectMaker maker;
    return maker;
}

PostProcessingBehaviour::PostProcessingBehaviour()
    : ID_GlobalDepthTexture(vessa::Shader::PropertyToID("_CameraDepthTexture")) {}

PostProcessingBehaviour::~PostProcessingBehaviour() = default;

void PostProcessingBehaviour::Awake() {
    mainCamera = GetComponent<vessa::Camera>();
    instance_ = this;
    m_DepthTextureEnabled = false;
}

template <class S>
void PostProcessingBehaviour::Make(PostEffectKind kind, std::unique_ptr<PostEffect<S>>& slot) {
    if (slot) return;
    std::unique_ptr<PostEffectBase> made = effectMaker() ? effectMaker()(kind) : PostEffectMaker::Make(kind);
    if (auto* typed = dynamic_cast<PostEffect<S>*>(made.get())) {
        made.release();
        slot.reset(typed);
    } else {
        slot = std::make_unique<PostEffect<S>>();
    }
}

template <class S>
void PostProcessingBehaviour::SwitchOff(std::unique_ptr<PostEffect<S>>& effect, S& record) {
    record.enabled = false;
    effect->OnValidate(record);
    effect->set_Active(false);
}

#define VESSA_POSTFX_DEFINE(kind, effect, S, record, prop, show)                      \
    void PostProcessingBehaviour::set_##prop(S value) {                               \
        record = std::move(value);                                                    \
        if (effect) effect->OnValidate(record);                                       \
    }                                                                                 \
    void PostProcessingBehaviour::show(bool value) {                                  \
        if constexpr (PostEffectKind::kind == PostEffectKind::ScreenColorAdjust ||    \
                      PostEffectKind::kind == PostEffectKind::ScreenColorAdjustNight) \
            record.enabled = value;                                                   \
        if (effect) {                                                                 \
            if constexpr (PostEffectKind::kind == PostEffectKind::WaterWave ||        \
                          PostEffectKind::kind == PostEffectKind::ScreenWater ||      \
                          PostEffectKind::kind == PostEffectKind::ScreenWaterDrop)    \
                if (value && effect->Active()) effect->OnEnable();                    \
            effect->set_Active(value);                                                \
        } else if (value) {                                                           \
            Make(PostEffectKind::kind, effect);                                       \
            effect->OnValidate(record);                                               \
            effect->set_Active(true);                                                 \
        }                                                                             \
        CheckOneShow();                                                               \
    }
VESSA_POSTFX_EFFECTS(VESSA_POSTFX_DEFINE)
#undef VESSA_POSTFX_DEFINE

int PostProcessingBehaviour::CountEffect() const {
    int n = 0;
#define VESSA_POSTFX_COUNT(kind, effect, ...) \
    if (effect && effect->Active()) ++n;
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_COUNT)
#undef VESSA_POSTFX_COUNT
    return n;
}

void PostProcessingBehaviour::CheckOneShow() {
    bool wanted = CountEffect() >= 1 && bEnable;
    if (enabled() != wanted) set_enabled(wanted);
}

void PostProcessingBehaviour::OnEnable() {
    SetTextureEnable(m_DepthTextureEnabled);
#define VESSA_POSTFX_MAKE(kind, effect, ...) Make(PostEffectKind::kind, effect);
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_MAKE)
#undef VESSA_POSTFX_MAKE
    pool_ = std::make_unique<TempTargetPool>();
    for (TempTargetPool** f : {&advancebloomEffect->renderTextureFactory, &bloomEffect->renderTextureFactory,
                               &depthOfFiledEffect->renderTextureFactory,
                               &radialBlurEffect->renderTextureFactory, &godRayEffect->renderTextureFactory})
        *f = pool_.get();
    for (PostEffectBase* e : std::initializer_list<PostEffectBase*>{
             globalFogEffect.get(), depthOfFiledEffect.get(), distortEffect.get(), godRayEffect.get()})
        e->camera = mainCamera;
    OnValidate();
}

void PostProcessingBehaviour::OnValidate() {
    auto apply = [](auto& effect, auto& record) {
        if (!effect) return;
        effect->set_Active(record.enabled);
        effect->OnValidate(record);
    };
    apply(blurEffect, m_BlurSetting);
    apply(depthOfFiledEffect, m_DepthOfFiledSettings);
    apply(radialBlurEffect, m_RadialBlurSettings);
    apply(distortEffect, m_DistortSettings);
    apply(globalFogEffect, m_FogSettings);
    apply(waterWaveEffect, m_WaterWaveSettings);
    apply(godRayEffect, m_godRaySettings);
    apply(sharpenEffect, m_SharpenSettings);
    apply(screenColorAdjustEffect, m_ScreenColorAdjustSettings);
    apply(screenColorAdjustNightEffect, m_ScreenColorNightAdjustSettings);
    apply(bloomEffect, m_BloomSettings);
    apply(advancebloomEffect, m_advanceBloomSettings);
    apply(screenVignetteEffect, m_ScreenVignetteSettings);
    apply(screenWaterEffect, m_ScreenWaterSettings);
    apply(screenWaterDropEffect, m_ScreenWaterDropSettings);
    apply(drunkEffect, m_DrunkSettings);
    apply(fxaaEffect, m_FXAASettings);
    apply(grayScreenEffect, m_grayScreenSettings);
    apply(sourceAlphaEffect, m_sourceAlphaSettings);
}

void PostProcessingBehaviour::TearDownEffects() {
#define VESSA_POSTFX_OFF(kind, effect, ...) \
    if (effect) effect->set_Active(false);
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_OFF)
#undef VESSA_POSTFX_OFF
#define VESSA_POSTFX_DROP(kind, effect, ...) effect.reset();
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_DROP)
#undef VESSA_POSTFX_DROP
    if (pool_) pool_->ReleaseAll();
    pool_.reset();
    if (Material* m = uberMaterial.Get()) vessa::Object::DestroyImmediate(m);
    uberMaterial = nullptr;
}

void PostProcessingBehaviour::OnDisable() {
    // The request survives: only the targets go.
    bool requested = m_DepthTextureEnabled;
    OnClearTargetBuffers(false);
    m_DepthTextureEnabled = requested;
    if (vessa::Camera* cam = mainCamera.Get()) {
        if (!RefractionDepthFlag::cameraDepth()) cam->set_depthTextureMode(vessa::DepthTextureMode_None);
    }
    TearDownEffects();
}

void PostProcessingBehaviour::OnDestroy() {
    OnClearTargetBuffers(false);
    TearDownEffects();
}

void PostProcessingBehaviour::OnPreCull() {
    vessa::Camera* cam = mainCamera.Get();
    if (!cam) return;
    bool wantsDepth =
        (depthOfFiledEffect && depthOfFiledEffect->Active()) || (godRayEffect && godRayEffect->Active());
    if (wantsDepth) {
        if (!m_DepthTextureEnabled) cam->set_depthTextureMode(vessa::DepthTextureMode_Depth);
    } else if (!RefractionDepthFlag::cameraDepth()) {
        cam->set_depthTextureMode(vessa::DepthTextureMode_None);
    }
}

void PostProcessingBehaviour::set_DepthTextureEnabled(bool value) {
    if (value == m_DepthTextureEnabled) return;
    if (value && (!needDepthTexture || !mainCamera.Get())) {
        m_DepthTextureEnabled = false;
        return;
    }
    m_DepthTextureEnabled = value;
    // A request on a disabled component is set up at the next enable.
    if (!value || isActiveAndEnabled()) SetTextureEnable(value);
}

void PostProcessingBehaviour::SetTextureEnable(bool depthTexture) {
    if (!needDepthTexture || !mainCamera.Get()) {
        m_DepthTextureEnabled = false;
        // Tear down whatever a earlier set-up left.
        if (m_lastDepthTextureEnabled || m_DepthTextureBuffer.Get() || m_ColorBuffer.Get()) {
            m_lastDepthTextureEnabled = true;
            OnClearTargetBuffers(false);
        }
        return;
    }
    if (!depthTexture) {
        OnClearTargetBuffers(false);
    } else if (!m_lastDepthTextureEnabled) {
        m_lastDepthTextureEnabled = true;
        InitTargetBuffers();
    }
}

void PostProcessingBehaviour::InitTargetBuffers() {
    vessa::Camera* cam = mainCamera.Get();
    if (!cam) return;
    auto format = vessa::GraphicsDevice::activeTier() == vessa::GraphicsTier::Tier1
                      ? vessa::GraphicsDevice::defaultFormat()
                      : vessa::GraphicsDevice::defaultHDRFormat();
    int w = cam->pixelWidth(), h = cam->pixelHeight();
    if (!m_ColorBuffer.Get()) {
        auto* rt = vessa::Object::New<RenderTexture>(w, h, 0, format, vessa::RenderTextureReadWrite::Linear);
        rt->set_name("Main Color Buffer");
        rt->set_filterMode(vessa::FilterMode::Bilinear);
        m_ColorBuffer = rt;
    }
    if (!m_DepthBuffer.Get()) {
        auto* rt = vessa::Object::New<RenderTexture>(w, h, 24, vessa::RenderTextureFormat::Depth,
                                                     vessa::RenderTextureReadWrite::Linear);
        rt->set_name("Main Depth Buffer");
        rt->set_filterMode(vessa::FilterMode::Point);
        m_DepthBuffer = rt;
    }
    cam->SetTargetBuffers(m_ColorBuffer->colorBuffer(), m_DepthBuffer->depthBuffer());
    if (!m_DepthTexture.Get()) {
        auto* rt = vessa::Object::New<RenderTexture>(w, h, 0, vessa::RenderTextureFormat::RFloat);
        rt->set_name("Opaque Depth Texture");
        m_DepthTexture = rt;
    }
    if (!m_DepthTextureBuffer.Get()) {
        auto* cb = vessa::Object::New<vessa::CommandBuffer>();
        cb->set_name("Depth Texture Copy");
        cb->Blit(vessa::RenderTargetIdentifier(m_DepthBuffer->depthBuffer()),
                 vessa::RenderTargetIdentifier(m_DepthTexture.Get()));
        cb->SetGlobalTexture(ID_GlobalDepthTexture, vessa::RenderTargetIdentifier(m_DepthTexture.Get()));
        cam->AddCommandBuffer(vessa::CameraEvent::AfterForwardOpaque, cb);
        m_DepthTextureBuffer = cb;
    }
    vessa::Shader::EnableKeyword(kDepthKeyword);
}

void PostProcessingBehaviour::OnClearTargetBuffers(bool depthEnable) {
    if (m_lastDepthTextureEnabled == depthEnable) return;
    m_lastDepthTextureEnabled = depthEnable;
    vessa::Camera* cam = mainCamera.Get();
    if (vessa::CommandBuffer* cb = m_DepthTextureBuffer.Get()) {
        if (!RefractionDepthFlag::cameraDepth()) vessa::Shader::DisableKeyword(kDepthKeyword);
        if (cam) cam->RemoveCommandBuffer(vessa::CameraEvent::AfterForwardOpaque, cb);
        cb->Clear();
        cb->Dispose();
        m_DepthTextureBuffer = nullptr;
    }
    bool had = false;
    for (auto* slot : {&m_DepthTexture, &m_ColorBuffer, &m_DepthBuffer}) {
        if (RenderTexture* rt = slot->Get()) {
            had = true;
            rt->Release();
            vessa::Object::Destroy(rt);
        }
        *slot = nullptr;
    }
    if (had && cam) cam->ResetTargetBuffers();
}

bool PostProcessingBehaviour::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (m_DepthTextureEnabled && m_ColorBuffer.Get()) {
        if (vessa::Camera* cam = mainCamera.Get())
            cam->SetTargetBuffers(m_ColorBuffer->colorBuffer(), m_DepthBuffer->depthBuffer());
        source = m_ColorBuffer.Get();
    }
    OnCustomRenderImage(source, destination);
    return true;
}

void PostProcessingBehaviour::OnCustomRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!uberMaterial.Get()) uberMaterial = PostEffectBase::GenerateMaterial("Hidden/Uber");
    Material* uber = uberMaterial.Get();
    if (!uber || !pool_) {
        Graphics::Blit(source, destination);
        return;
    }
    uber->ClearKeywords();

    auto active = [](const auto& e) { return e && e->Active(); };
    RenderTexture* effectSource = source;
    if (active(sourceAlphaEffect)) {
        effectSource = pool_->GetLike(*source);
        Graphics::Blit(source, effectSource);
    }

    bool needCopy = true, useUber = false;
    // Draws into the destination: true clears needCopy; false switches off (and, for the two water
    // effects, still asks for the combining pass).
    auto draws = [&](auto& effect, auto& record, bool failUsesUber) {
        if (!active(effect)) return;
        if (effect->OnRenderImage(effectSource, destination, nullptr)) {
            needCopy = false;
        } else {
            SwitchOff(effect, record);
            if (failUsesUber) useUber = true;
        }
    };
    auto combines = [&](auto& effect, auto& record) {
        if (!active(effect)) return;
        if (effect->OnRenderImage(effectSource, destination, uber))
            useUber = true;
        else
            SwitchOff(effect, record);
    };
    draws(blurEffect, m_BlurSetting, false);
    combines(distortEffect, m_DistortSettings);
    combines(depthOfFiledEffect, m_DepthOfFiledSettings);
    combines(screenColorAdjustEffect, m_ScreenColorAdjustSettings);
    combines(screenColorAdjustNightEffect, m_ScreenColorNightAdjustSettings);
    combines(bloomEffect, m_BloomSettings);
    combines(advancebloomEffect, m_advanceBloomSettings);
    combines(screenVignetteEffect, m_ScreenVignetteSettings);
    combines(waterWaveEffect, m_WaterWaveSettings);
    draws(screenWaterEffect, m_ScreenWaterSettings, true);
    draws(screenWaterDropEffect, m_ScreenWaterDropSettings, true);
    combines(sharpenEffect, m_SharpenSettings);
    if (active(grayScreenEffect) && grayScreenEffect->settings.uberGray)
        combines(grayScreenEffect, m_grayScreenSettings);
    combines(radialBlurEffect, m_RadialBlurSettings);
    combines(godRayEffect, m_godRaySettings);

    RenderTexture* lateSource = effectSource;
    auto late = [&](auto& effect, auto& record) {
        // The combining pass goes to a pool target that the late effect reads.
        lateSource = pool_->GetLike(*effectSource);
        Graphics::Blit(effectSource, lateSource, uber, 0);
        if (!effect->OnRenderImage(lateSource, destination, nullptr)) {
            SwitchOff(effect, record);
            Graphics::Blit(lateSource, destination);  // the destination is never left undrawn
        }
    };
    if (useUber) {
        if (active(drunkEffect))
            late(drunkEffect, m_DrunkSettings);
        else if (active(fxaaEffect))
            late(fxaaEffect, m_FXAASettings);
        else
            Graphics::Blit(effectSource, destination, uber);
        needCopy = false;
    } else {
        auto alone = [&](auto& effect, auto& record) {
            if (effect->OnRenderImage(effectSource, destination, nullptr))
                needCopy = false;
            else
                SwitchOff(effect, record);
        };
        if (active(drunkEffect))
            alone(drunkEffect, m_DrunkSettings);
        else if (active(fxaaEffect))
            alone(fxaaEffect, m_FXAASettings);
    }

    if (active(globalFogEffect)) {
        if (globalFogEffect->OnRenderImage(lateSource, destination, nullptr))
            needCopy = false;
        else
            SwitchOff(globalFogEffect, m_FogSettings);
    }
    if (active(sourceAlphaEffect)) {
        if (sourceAlphaEffect->OnRenderImage2(lateSource, destination, source, nullptr))
            needCopy = false;
        else
            SwitchOff(sourceAlphaEffect, m_sourceAlphaSettings);
    }
    bool grayDrew = false;
    if (active(grayScreenEffect) && !grayScreenEffect->settings.uberGray) {
        if (grayScreenEffect->OnRenderImage(lateSource, destination, uber))
            grayDrew = true;
        else
            SwitchOff(grayScreenEffect, m_grayScreenSettings);
    }
    bool copied = false;
    if (!grayDrew && needCopy) {
        Graphics::Blit(lateSource, destination);
        copied = true;
    }
    pool_->ReleaseAll();
    // The shared material outlives the frame's temporaries: unbind the ones it was handed, so an
    // effect switched off does not leave a binding that the next frame's combining pass reads stale.
    std::vector<int> pooled;
    for (const auto& [id, value] : uber->values()) {
        auto* b = std::get_if<vessa::TextureBinding>(&value);
        auto* rt = b ? dynamic_cast<RenderTexture*>(b->texture.Get()) : nullptr;
        if (rt && rt->isTemporary()) pooled.push_back(id);
    }
    for (int id : pooled) uber->SetTexture(id, nullptr);
    if (copied && autoDisable) set_enabled(false);
}
