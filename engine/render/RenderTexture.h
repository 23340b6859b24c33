// A render target (a texture): size, depth-buffer bits and pixel format, created and released explicitly, plus
// the pool of temporary targets that image effects borrow for one frame. The engine is headless, so
// a render texture holds no pixels; it is a described, countable object that cameras and effects
// pass around. GetTemporary hands back a released target of the same description when one is
// pooled; pooled targets unused for 15 frames are destroyed.
#pragma once

#include "engine/assets/Texture.h"

namespace vessa {

enum class RenderTextureFormat {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    ARGB2101010 = 8,
    DefaultHDR = 9,
    ARGB64 = 10,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19,
    BGRA32 = 20,
    RGB111110Float = 22,
    RG32 = 23,
    RGBAUShort = 24,
    RG16 = 25,
};

class RenderTexture : public Texture {
    VESSA_OBJECT(RenderTexture, Texture)
public:
    RenderTexture() : RenderTexture(256, 256, 0) {}
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);

    // Size and format can change only while the texture is not created (an error line otherwise).
    void set_width(int w);
    void set_height(int h);
    int depth() const { return depth_; }
    void set_depth(int d);
    RenderTextureFormat format() const { return format_; }
    void set_format(RenderTextureFormat f);
    int antiAliasing() const { return antiAliasing_; }
    void set_antiAliasing(int samples);
    bool useMipMap() const { return useMipMap_; }
    void set_useMipMap(bool on) { useMipMap_ = on; }
    bool autoGenerateMips() const { return autoGenerateMips_; }
    void set_autoGenerateMips(bool on) { autoGenerateMips_ = on; }

    // Allocates the target (idempotent); false for a size that is not positive.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    bool isTemporary() const { return temporary_; }

    // The target being drawn into; none means the screen.
    static RenderTexture* active();
    static void set_active(RenderTexture* rt);

    // Null (with an error line) for a size that is not positive or when no engine world exists.
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       int antiAliasing = 1);
    // Gives a temporary back to the pool; anything else is ignored with an error line.
    static void ReleaseTemporary(RenderTexture* rt);
    // Pooled temporaries, in use and free.
    static int temporaryCount();
    static int temporaryInUseCount();

private:
    bool Locked(const char* what) const;
    int depth_;
    RenderTextureFormat format_;
    int antiAliasing_ = 1;
    bool useMipMap_ = false;
    bool autoGenerateMips_ = true;
    bool created_ = false;
    bool temporary_ = false;
};

}  // namespace vessa
