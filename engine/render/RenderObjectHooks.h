// The per-object render hooks, mixed into a component class next to its component base:
//   OnWillRenderObject  before a camera draws a visible renderer of the component's object (once per
//                       camera render, Camera::current() set; also inside nested renders);
//   OnRenderObject      after each camera render has drawn the scene, on every live component.
// A mixin rather than Component virtuals keeps the core free of render knowledge; the cameras find
// the live holders through all() (registered while constructed).
#pragma once

#include <vector>

namespace vessa {

class Component;

class RenderObjectHooks {
public:
    RenderObjectHooks();
    RenderObjectHooks(const RenderObjectHooks&);
    RenderObjectHooks& operator=(const RenderObjectHooks&) { return *this; }
    virtual ~RenderObjectHooks();

    virtual void OnWillRenderObject() {}
    virtual void OnRenderObject() {}

    static const std::vector<RenderObjectHooks*>& all();
};

}  // namespace vessa
