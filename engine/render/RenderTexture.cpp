#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {

constexpr int kIdleFrames = 15;

struct PoolEntry {
    Ref<RenderTexture> rt;
    bool inUse = false;
    int lastUsedFrame = 0;
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}

// Drops entries whose texture is gone (the world was torn down) and frees idle ones.
void Prune() {
    int now = Time::frameCount();
    auto& pool = Pool();
    std::vector<RenderTexture*> idle;
    std::erase_if(pool, [&](PoolEntry& e) {
        if (!e.rt) return true;
        if (!e.inUse && now - e.lastUsedFrame > kIdleFrames) {
            idle.push_back(e.rt.Get());
            return true;
        }
        return false;
    });
    for (RenderTexture* rt : idle) Object::DestroyImmediate(rt);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    width_ = width;
    height_ = height;
    set_name("RenderTexture");
}

bool RenderTexture::Locked(const char* what) const {
    if (!created_) return false;
    Debug::LogError(std::string("Setting ") + what + " of already created render texture is not supported!");
    return true;
}

void RenderTexture::set_width(int w) {
    if (!Locked("width")) width_ = w;
}
void RenderTexture::set_height(int h) {
    if (!Locked("height")) height_ = h;
}
void RenderTexture::set_depth(int d) {
    if (!Locked("depth")) depth_ = d;
}
void RenderTexture::set_format(RenderTextureFormat f) {
    if (!Locked("format")) format_ = f;
}
void RenderTexture::set_antiAliasing(int samples) {
    if (!Locked("antiAliasing")) antiAliasing_ = samples < 1 ? 1 : samples;
}

bool RenderTexture::Create() {
    if (created_) return true;
    if (width_ <= 0 || height_ <= 0) {
        Debug::LogError("RenderTexture.Create failed: width & height must be larger than 0");
        return false;
    }
    created_ = true;
    return true;
}

void RenderTexture::Release() { created_ = false; }

RenderTexture* RenderTexture::active() { return Active().Get(); }
void RenderTexture::set_active(RenderTexture* rt) { Active() = rt; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                           int antiAliasing) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("RenderTexture.GetTemporary: width & height must be larger than 0");
        return nullptr;
    }
    if (!World::Current()) {
        Debug::LogError("RenderTexture.GetTemporary: no engine world");
        return nullptr;
    }
    Prune();
    antiAliasing = antiAliasing < 1 ? 1 : antiAliasing;
    int now = Time::frameCount();
    for (auto& e : Pool()) {
        RenderTexture* rt = e.rt.Get();
        if (e.inUse || rt->width_ != width || rt->height_ != height || rt->depth_ != depthBuffer ||
            rt->format_ != format || rt->antiAliasing_ != antiAliasing)
            continue;
        e.inUse = true;
        e.lastUsedFrame = now;
        return rt;
    }
    auto* rt = Object::New<RenderTexture>(width, height, depthBuffer, format);
    rt->antiAliasing_ = antiAliasing;
    rt->temporary_ = true;
    rt->set_name("TempBuffer");
    rt->Create();
    Pool().push_back({Ref<RenderTexture>(rt), true, now});
    return rt;
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    if (!rt) return;
    for (auto& e : Pool()) {
        if (e.rt.Get() != rt) continue;
        if (!e.inUse) return Debug::LogError("RenderTexture.ReleaseTemporary: texture was already released");
        e.inUse = false;
        e.lastUsedFrame = Time::frameCount();
        return;
    }
    Debug::LogError("RenderTexture.ReleaseTemporary: texture was not obtained from GetTemporary");
}

int RenderTexture::temporaryCount() {
    Prune();
    return static_cast<int>(Pool().size());
}

int RenderTexture::temporaryInUseCount() {
    Prune();
    return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](auto& e) { return e.inUse; }));
}

}  // namespace vessa
