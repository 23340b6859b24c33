#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
constexpr int kIdleFrames = 15;

Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}

ContentRef& Screen() {
    static ContentRef c = RenderContent::Undefined();
    return c;
}
}  // namespace

// The pool of temporaries (one per process; entries of a torn-down world drop out by themselves).
class TemporaryPool {
public:
    struct Entry {
        Ref<RenderTexture> rt;
        bool inUse = false;
        int lastUsedFrame = 0;
        int handedOutFrame = 0;
        std::string maker;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> pool;
        return pool;
    }
    static std::vector<OutstandingTemporary>& Outstanding() {
        static std::vector<OutstandingTemporary> out;
        return out;
    }
    // Drops entries whose texture is gone (the world was torn down) and frees idle ones.
    static void Prune() {
        int now = Time::frameCount();
        std::vector<RenderTexture*> idle;
        std::erase_if(Entries(), [&](Entry& e) {
            if (!e.rt) return true;
            if (!e.inUse && now - e.lastUsedFrame > kIdleFrames) {
                idle.push_back(e.rt.Get());
                return true;
            }
            return false;
        });
        for (RenderTexture* rt : idle) Object::DestroyImmediate(rt);
    }
    static void HandOut(Entry& e, RenderTexture* rt, bool reused) {
        int now = Time::frameCount();
        e.inUse = true;
        e.lastUsedFrame = now;
        e.handedOutFrame = now;
        e.maker = RenderLedger::currentMaker();
        rt->inUse_ = true;
        ++rt->generation_;
        rt->content_ = reused ? RenderContent::Stale() : RenderContent::Undefined();
        rt->depthContent_ = rt->content_;
        RenderLedger::Track(RenderResourceKind::Temporary, rt->GetInstanceID());
    }
    static void ReportFrameEnd() {
        auto& out = Outstanding();
        out.clear();
        for (auto& e : Entries()) {
            RenderTexture* rt = e.rt.Get();
            if (!rt || !e.inUse) continue;
            out.push_back({rt->GetInstanceID(), rt->name(), rt->width(), rt->height(), rt->generation(),
                           e.handedOutFrame, e.maker});
        }
    }
};

void RenderFrame::ReportTemporaries() {
    TemporaryPool::ReportFrameEnd();
}
void RenderFrame::ForgetTemporaries() {
    TemporaryPool::Outstanding().clear();
}

RenderTexture* RenderBuffer::texture() const {
    return dynamic_cast<RenderTexture*>(Object::FindByInstanceID(textureId));
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : depth_(depth), format_(format), readWrite_(readWrite) {
    width_ = width;
    height_ = height;
    content_ = RenderContent::Undefined();
    depthContent_ = content_;
    set_name("RenderTexture");
    RenderLedger::Track(RenderResourceKind::Target, GetInstanceID());
}

void RenderTexture::OnObjectDestroy() {
    RenderLedger::Untrack(RenderResourceKind::Target, GetInstanceID());
    RenderLedger::Untrack(RenderResourceKind::Temporary, GetInstanceID());
}

bool RenderTexture::sRGB() const {
    return readWrite_ == RenderTextureReadWrite::sRGB ||
           (readWrite_ == RenderTextureReadWrite::Default &&
            GraphicsDevice::activeColorSpace() == ColorSpace::Linear);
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
        RenderErrors::Add(
            RenderErrorKind::ZeroSizedTarget,
            "Create of '" + name() + "' at " + std::to_string(width_) + "x" + std::to_string(height_));
        return false;
    }
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
}

RenderTexture* RenderTexture::active() {
    return Active().Get();
}
void RenderTexture::set_active(RenderTexture* rt) {
    Active() = rt;
}
const ContentRef& RenderTexture::screenContent() {
    return Screen();
}
void RenderTexture::set_screenContent(ContentRef c) {
    Screen() = c ? std::move(c) : RenderContent::Undefined();
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("RenderTexture.GetTemporary: width & height must be larger than 0");
        RenderErrors::Add(RenderErrorKind::ZeroSizedTarget,
                          "GetTemporary at " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    if (!World::Current()) {
        Debug::LogError("RenderTexture.GetTemporary: no engine world");
        return nullptr;
    }
    RenderFrame::Ensure();
    TemporaryPool::Prune();
    antiAliasing = antiAliasing < 1 ? 1 : antiAliasing;
    for (auto& e : TemporaryPool::Entries()) {
        RenderTexture* rt = e.rt.Get();
        if (e.inUse || rt->width_ != width || rt->height_ != height || rt->depth_ != depthBuffer ||
            rt->format_ != format || rt->readWrite_ != readWrite || rt->antiAliasing_ != antiAliasing)
            continue;
        TemporaryPool::HandOut(e, rt, true);
        return rt;
    }
    auto* rt = Object::New<RenderTexture>(width, height, depthBuffer, format, readWrite);
    RenderLedger::Untrack(RenderResourceKind::Target, rt->GetInstanceID());
    rt->antiAliasing_ = antiAliasing;
    rt->temporary_ = true;
    rt->set_name("TempBuffer");
    rt->Create();
    TemporaryPool::Entry entry;
    entry.rt = rt;
    TemporaryPool::Entries().push_back(std::move(entry));
    TemporaryPool::HandOut(TemporaryPool::Entries().back(), rt, false);
    return rt;
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    if (!rt) return;
    for (auto& e : TemporaryPool::Entries()) {
        if (e.rt.Get() != rt) continue;
        if (!e.inUse) {
            Debug::LogError("RenderTexture.ReleaseTemporary: texture was already released");
            RenderErrors::Add(RenderErrorKind::DoubleRelease,
                              "'" + rt->name() + "' #" + std::to_string(rt->GetInstanceID()));
            return;
        }
        e.inUse = false;
        rt->inUse_ = false;
        e.lastUsedFrame = Time::frameCount();
        RenderLedger::Untrack(RenderResourceKind::Temporary, rt->GetInstanceID());
        return;
    }
    Debug::LogError("RenderTexture.ReleaseTemporary: texture was not obtained from GetTemporary");
    RenderErrors::Add(RenderErrorKind::ForeignRelease,
                      "'" + rt->name() + "' #" + std::to_string(rt->GetInstanceID()));
}

int RenderTexture::temporaryCount() {
    TemporaryPool::Prune();
    return static_cast<int>(TemporaryPool::Entries().size());
}

int RenderTexture::temporaryInUseCount() {
    TemporaryPool::Prune();
    auto& pool = TemporaryPool::Entries();
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](auto& e) { return e.inUse; }));
}

const std::vector<OutstandingTemporary>& RenderTexture::outstandingTemporaries() {
    return TemporaryPool::Outstanding();
}

}  // namespace vessa
