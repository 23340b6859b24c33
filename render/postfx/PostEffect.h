// A screen effect with its settings record: OnValidate (not virtual) takes a copy of the record and
// lets the effect derive its values (OnSettingsChanged). The pooled effects get the component's pool
// in `renderTextureFactory`. A PostEffect<S> that no real effect replaces reports false from every
// call, so the component switches it off.
#pragma once

#include "render/postfx/PostEffectBase.h"
#include "render/postfx/TempTargetPool.h"

template <class S>
class PostEffect : public PostEffectBase {
public:
    using Settings = S;
    void OnValidate(S value) {
        settings = std::move(value);
        OnSettingsChanged();
    }
    S settings;
    TempTargetPool* renderTextureFactory = nullptr;

protected:
    virtual void OnSettingsChanged() {}
};
