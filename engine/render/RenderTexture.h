// A render target (a texture): size, depth-buffer bits, pixel format and read/write mode, created
// and released explicitly, plus the pool of temporary targets that effects borrow. The engine is
// headless, so a render texture holds no pixels: it holds a content description (RenderContent) of
// its colour surface and of its depth surface, which every blit, copy and camera render replaces.
//
// Temporaries: GetTemporary hands back a released target of the same description when one is
// pooled; pooled targets unused for 15 frames are destroyed. Every hand-out raises the target's
// generation and gives it fresh content (Undefined when new, Stale when reused), so a binding made
// before the target went back to the pool is told apart at draw time. At the end of each frame the
// pool lists what is still out (outstandingTemporaries). Contract violations (a size below 1, a
// double or foreign release) keep their error lines and also add an entry to RenderErrors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/RenderContent.h"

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

enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture;

// One surface of a render texture: its colour or its depth. Holds the texture's id, not a pointer.
struct RenderBuffer {
    int textureId = 0;
    bool depth = false;
    RenderTexture* texture() const;
};

// A temporary still out when a frame ended.
struct OutstandingTemporary {
    int textureId = 0;
    std::string name;
    int width = 0, height = 0;
    uint32_t generation = 0;
    int frameHandedOut = 0;
    std::string maker;
};

class RenderTexture : public Texture {
    VESSA_OBJECT(RenderTexture, Texture)
public:
    RenderTexture() : RenderTexture(256, 256, 0) {}
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

    // Size and format can change only while the texture is not created (an error line otherwise).
    void set_width(int w);
    void set_height(int h);
    int depth() const { return depth_; }
    void set_depth(int d);
    RenderTextureFormat format() const { return format_; }
    void set_format(RenderTextureFormat f);
    RenderTextureReadWrite readWrite() const { return readWrite_; }
    // sRGB reads and writes: asked for, or by default in the linear colour space.
    bool sRGB() const;
    int antiAliasing() const { return antiAliasing_; }
    void set_antiAliasing(int samples);
    bool useMipMap() const { return useMipMap_; }
    void set_useMipMap(bool on) { useMipMap_ = on; }
    bool autoGenerateMips() const { return autoGenerateMips_; }
    void set_autoGenerateMips(bool on) { autoGenerateMips_ = on; }

    // Allocates the target (idempotent); false (and an error entry) for a size below 1.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    bool isTemporary() const { return temporary_; }
    // A temporary that is back in the pool (reading or drawing into it is a contract violation).
    bool isReleasedTemporary() const { return temporary_ && !inUse_; }

    RenderBuffer colorBuffer() const { return {GetInstanceID(), false}; }
    RenderBuffer depthBuffer() const { return {GetInstanceID(), true}; }

    // What the colour and the depth surface hold.
    const ContentRef& content() const { return content_; }
    void set_content(ContentRef c) { content_ = std::move(c); }
    const ContentRef& depthContent() const { return depthContent_; }
    void set_depthContent(ContentRef c) { depthContent_ = std::move(c); }

    // The target being drawn into; none means the screen.
    static RenderTexture* active();
    static void set_active(RenderTexture* rt);
    // What the screen holds.
    static const ContentRef& screenContent();
    static void set_screenContent(ContentRef c);

    // Null (with an error line and an error entry) for a size below 1 or when no engine world exists.
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int antiAliasing = 1);
    // Gives a temporary back to the pool; anything else is ignored with an error line and entry.
    static void ReleaseTemporary(RenderTexture* rt);
    // Pooled temporaries, in use and free.
    static int temporaryCount();
    static int temporaryInUseCount();
    // The temporaries that were still out when the latest frame ended.
    static const std::vector<OutstandingTemporary>& outstandingTemporaries();

protected:
    void OnObjectDestroy() override;

private:
    friend class TemporaryPool;
    bool Locked(const char* what) const;
    int depth_;
    RenderTextureFormat format_;
    RenderTextureReadWrite readWrite_;
    int antiAliasing_ = 1;
    bool useMipMap_ = false;
    bool autoGenerateMips_ = true;
    bool created_ = false;
    bool temporary_ = false;
    bool inUse_ = false;
    ContentRef content_;
    ContentRef depthContent_;
};

}  // namespace vessa
