// A scene-placed planar mirror. When a camera is about to draw the mirror's renderer, a hidden
// reflection camera kept for that camera renders the world mirrored in the mirror plane, with an
// oblique near plane on the plane, into one small texture ("__MirrorReflection" + the object id,
// `m_TextureSize` squared) that the mirror's materials read as "_Ref". Layer 4 is never reflected;
// per-pixel lights are off during the render when `m_DisablePixelLights`. A non-flat mirror reflects
// in the plane through its position facing along the camera-to-mirror direction. `s_InsideRendering`
// keeps one mirror's render from starting another's. Scene-only (not script-visible).
//
// Decided here: `s_InsideRendering` and the pixel-light count are restored by scope guards; the
// reflection cameras of destroyed rendering cameras are destroyed with their map entries; a
// `m_TextureSize` below 1 is taken as 1; a reflection camera never triggers a mirror itself; a
// non-flat mirror seen from its own position (no direction) keeps its last image.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderObjectHooks.h"

class MirrorPlane : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(MirrorPlane, vessa::Behaviour)
public:
    MirrorPlane() = default;

    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    bool m_IsFlatMirror = true;
    int m_ReflectLayers = -1;

    static bool insideRendering() { return s_InsideRendering; }
    vessa::RenderTexture* reflectionTexture() const { return m_ReflectionTexture.Get(); }
    // The reflection camera kept for a rendering camera, or none.
    vessa::Camera* reflectionCameraFor(const vessa::Camera* cam) const;
    int reflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }

    void Awake() override;
    void OnDisable() override;
    void OnWillRenderObject() override;

private:
    vessa::Camera* CreateMirrorObjects(vessa::Camera& cam);
    static void UpdateCameraModes(const vessa::Camera& src, vessa::Camera& dest);

    struct Entry {
        vessa::Ref<vessa::Camera> camera;
        vessa::Ref<vessa::Camera> reflection;
    };
    std::vector<Entry> m_ReflectionCameras;
    vessa::Ref<vessa::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static inline bool s_InsideRendering = false;
};
