// Animator: the component a graph output poses. Headless it holds the switches the framework sets:
// enabled (a disabled animator, or one on an inactive object, is not posed), the update mode and the
// culling mode. Both modes are stored and read back only: a graph's own time mode decides how it is
// advanced, and with no renderers to see nothing is culled.
#pragma once

#include "engine/core/Behaviour.h"

namespace vessa {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

class Animator : public Behaviour {
    VESSA_OBJECT(Animator, Behaviour)
public:
    Animator() = default;
    Animator(const Animator&) = default;

    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void set_updateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void set_cullingMode(AnimatorCullingMode m) { cullingMode_ = m; }

    // Registers the type for templates and AddComponent by name, with the fields m_UpdateMode and
    // m_CullingMode (integers).
    static void RegisterType();

private:
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
};

}  // namespace vessa
