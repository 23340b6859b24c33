// Game.Plugin.ZtRendererQueue: gives every material of its renderer's own (per-renderer) material
// copies a fixed render queue, when enabled and whenever the material changes.
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Game::Plugin {

class ZtRendererQueue : public NcEffectBehaviour {
    VESSA_OBJECT(ZtRendererQueue, NcEffectBehaviour)
public:
    ZtRendererQueue() = default;
    ZtRendererQueue(const ZtRendererQueue&) = default;

    void UpdateMaterial() override {
        if (vessa::Renderer* r = m_render.Get())
            for (vessa::Material* m : r->materials())
                if (m) m->set_renderQueue(renderQueue);
    }

    int renderQueue = 0;
    vessa::Ref<vessa::Renderer> m_render;

    void Awake() override { m_render = GetComponent<vessa::Renderer>(); }
    void OnEnable() override { UpdateMaterial(); }
};

}  // namespace Game::Plugin
