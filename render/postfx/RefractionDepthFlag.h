// The storage of the water refraction's depth flag (CommandBufferRefraction.cameraDepth): true while
// the water has turned the main camera's depth texture on. It lives here, below the water component
// that exposes it, because post-processing reads it: a post-processing teardown never clears the
// camera's depth-texture mode or the global keyword "_CameraDepth_ON" while it is set.
#pragma once

class RefractionDepthFlag {
public:
    static bool cameraDepth() { return cameraDepth_; }
    static void set_cameraDepth(bool on) { cameraDepth_ = on; }

private:
    static inline bool cameraDepth_ = false;
};
