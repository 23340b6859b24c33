#include "render/postfx/TempTargetPool.h"

#include <algorithm>
#include <string>

#include "engine/assets/RenderErrors.h"
#include "engine/log/Debug.h"

using vessa::RenderTexture;

RenderTexture* TempTargetPool::Get(int width, int height, int depthBuffer, vessa::RenderTextureFormat format,
                                   vessa::RenderTextureReadWrite readWrite, vessa::FilterMode filter,
                                   vessa::TextureWrapMode wrap, std::string_view name) {
    RenderTexture* rt = RenderTexture::GetTemporary(width, height, depthBuffer, format, readWrite);
    if (!rt) return nullptr;
    rt->set_filterMode(filter);
    rt->set_wrapMode(wrap);
    rt->set_name(std::string(name));
    taken_.emplace_back(rt);
    ++handedOut_;
    return rt;
}

RenderTexture* TempTargetPool::GetLike(const RenderTexture& like) {
    auto rw = like.sRGB() ? vessa::RenderTextureReadWrite::sRGB : vessa::RenderTextureReadWrite::Linear;
    return Get(like.width(), like.height(), like.depth(), like.format(), rw, like.filterMode(),
               like.wrapMode(), like.name());
}

void TempTargetPool::Release(RenderTexture* target) {
    if (!target) return;
    auto it = std::find_if(taken_.begin(), taken_.end(), [&](const auto& r) { return r.Get() == target; });
    if (it == taken_.end()) {
        std::string detail = "TempTargetPool.Release: '" + target->name() + "' (#" +
                             std::to_string(target->GetInstanceID()) + ") was not handed out by this pool";
        vessa::Debug::LogError(detail);
        vessa::RenderErrors::Add(vessa::RenderErrorKind::ForeignRelease, detail);
        return;
    }
    taken_.erase(it);
    RenderTexture::ReleaseTemporary(target);
}

void TempTargetPool::ReleaseAll() {
    std::vector<vessa::Ref<RenderTexture>> taken;
    taken.swap(taken_);
    for (auto& r : taken) {
        if (RenderTexture* rt = r.Get()) RenderTexture::ReleaseTemporary(rt);
    }
}
