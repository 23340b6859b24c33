// The base of every screen effect: an active flag, a material made lazily from the effect's own
// shader (through ShaderManager) and the four operations the post-processing component calls. True
// from an OnRenderImage means the effect did its work this frame; false makes the component switch
// it off. Becoming inactive destroys the own material. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Material.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class PostEffectBase {
public:
    PostEffectBase() = default;
    virtual ~PostEffectBase();
    PostEffectBase(const PostEffectBase&) = delete;
    PostEffectBase& operator=(const PostEffectBase&) = delete;

    bool Active() const { return _active; }
    // OnEnable when it becomes true, OnDisable when it becomes false; the same value does nothing.
    void set_Active(bool value);
    // The own material, made when absent (a failed make is tried again at the next read).
    vessa::Material* _Material();
    // A new material of the named shader, or none when the registry has no supported shader of it.
    static vessa::Material* GenerateMaterial(std::string_view name);

    virtual bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                               vessa::Material* uber);
    virtual bool OnRenderImage2(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                vessa::RenderTexture* origin, vessa::Material* uber);
    virtual void OnEnable() {}
    virtual void OnDisable();

    vessa::Ref<vessa::Camera> camera;  // handed by the component to the effects that need it
    bool _active = false;
    std::string shaderName;
    vessa::Ref<vessa::Material> _material;  // owned: destroyed on disable and with the effect
};
