// UICanvasFade: the UI side of UIParticleFade: the same timed fade on the canvas group of its own
// object, optionally with a scale pop: from scaleFactor1 through scaleFactor2 (at half time) back
// to the rest scale (bPingPhoneScale), or straight from scaleFactor1 to the rest scale; with
// bScaleMultipy the factors (and the rest they return to) are relative to the rest scale. The last
// frame writes exactly the rest scale. onFinish runs when a fade ends and is forgotten only with
// onFinishCallOnce. A duration of 0 or below ends at the first running frame with the end values.
// Disabling changes nothing on the group or the scale. Script-visible. Main thread.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"

class UICanvasFade : public vessa::Behaviour {
    VESSA_OBJECT(UICanvasFade, vessa::Behaviour)
public:
    UICanvasFade() = default;
    UICanvasFade(const UICanvasFade& o);

    bool bEnable = true;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool bAutoStart = false;
    bool bAutoDisable = false;
    bool bAlpha = true;
    float fromAlpha = 0;
    float toAlpha = 1;
    float duration = 0.5f;
    float delay = 0;
    bool bScale = true;
    bool bPingPhoneScale = true;
    bool bScaleMultipy = false;
    vessa::Vector3 scaleFactor1{0.85f, 0.85f, 0.85f};
    vessa::Vector3 scaleFactor2{1.1f, 1.1f, 1.1f};
    bool onFinishCallOnce = true;
    std::function<void()> onFinish;
    vessa::Ref<vessa::Transform> m_trs;
    bool bEnd = true;
    float timeCount = 0;
    float delayCount = 0;
    float halfDuration = 0;
    vessa::Vector3 m_originScale = vessa::Vector3::one();
    vessa::Ref<vessa::CanvasGroup> m_canvasGroup;

    const vessa::Vector3& originScale() const { return m_originScale; }
    void set_originScale(const vessa::Vector3& s) { m_originScale = s; }
    vessa::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }

    void ResetToBegin();
    void ResetToOrigin();
    void SetEnable(bool enable);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
