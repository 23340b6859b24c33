// The post-processing component's pool of temporary render targets: every target handed out is taken
// from the engine's pool of temporaries and recorded, and all are returned at the end of the frame
// (ReleaseAll). Releasing a target this pool did not hand out is a logged error naming the target
// (and a ForeignRelease entry in the render error list), never an exception out of a camera callback.
// Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"

class TempTargetPool {
public:
    TempTargetPool() = default;
    ~TempTargetPool() { ReleaseAll(); }
    TempTargetPool(const TempTargetPool&) = delete;
    TempTargetPool& operator=(const TempTargetPool&) = delete;

    vessa::RenderTexture* Get(int width, int height, int depthBuffer, vessa::RenderTextureFormat format,
                              vessa::RenderTextureReadWrite readWrite, vessa::FilterMode filter,
                              vessa::TextureWrapMode wrap, std::string_view name);
    // The effects' temporary: no depth buffer, default read/write mode, bilinear, clamped.
    vessa::RenderTexture* Get(int width, int height, vessa::RenderTextureFormat format,
                              std::string_view name) {
        return Get(width, height, 0, format, vessa::RenderTextureReadWrite::Default,
                   vessa::FilterMode::Bilinear, vessa::TextureWrapMode::Clamp, name);
    }
    // Width, height, depth bits, format, filter and wrap of `like`; sRGB read/write when it is sRGB,
    // else linear.
    vessa::RenderTexture* GetLike(const vessa::RenderTexture& like);
    void Release(vessa::RenderTexture* target);
    void ReleaseAll();
    int outstanding() const { return static_cast<int>(taken_.size()); }
    int handedOut() const { return handedOut_; }  // targets handed out since the pool was made

private:
    std::vector<vessa::Ref<vessa::RenderTexture>> taken_;
    int handedOut_ = 0;
};
