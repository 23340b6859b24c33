// A trail behind a moving object (a stand-in: no trail geometry is built): its lifetime `time`,
// widths and emitting switch; Clear() drops the trail (counted). Culled as a unit box at its object.
#pragma once

#include "engine/render/Renderer.h"

namespace vessa {

class TrailRenderer : public Renderer {
    VESSA_OBJECT(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;
    float time() const { return time_; }
    void set_time(float t) { time_ = t; }
    float startWidth() const { return startWidth_; }
    void set_startWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void set_endWidth(float w) { endWidth_ = w; }
    bool emitting() const { return emitting_; }
    void set_emitting(bool on) { emitting_ = on; }
    void Clear() { ++clears_; }
    int clearCount() const { return clears_; }
    std::string drawSource() const override { return "Trail"; }

protected:
    bool LocalBounds(Bounds* out) const override {
        if (out) *out = Bounds(Vector3(), Vector3(1, 1, 1));
        return true;
    }

private:
    float time_ = 5, startWidth_ = 1, endWidth_ = 1;
    bool emitting_ = true;
    int clears_ = 0;
};

}  // namespace vessa
