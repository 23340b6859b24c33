#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/ShaderPropertyIds.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DrawLog.h"
#include "engine/render/RenderFrame.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
bool gInvertCulling = false;

std::string TargetName(RenderTexture* rt) {
    return rt ? rt->name() + "#" + std::to_string(rt->GetInstanceID()) : "screen";
}

// The content a material's texture input contributes, checking that the binding is still current.
ContentRef BoundContent(const TextureBinding& b, const std::string& prop, const std::string& shader) {
    Texture* t = b.texture.Get();
    if (!t) return RenderContent::Undefined();
    auto* rt = dynamic_cast<RenderTexture*>(t);
    if (rt && rt->isTemporary()) {
        if (rt->isReleasedTemporary()) {
            RenderErrors::Add(RenderErrorKind::ReleasedTextureRead,
                              shader + " reads " + prop + " = released temporary " + TargetName(rt));
            return RenderContent::Stale();
        }
        if (rt->generation() != b.generation) {
            RenderErrors::Add(RenderErrorKind::StaleTemporary,
                              shader + " reads " + prop + " = " + TargetName(rt) + " bound at generation " +
                                  std::to_string(b.generation) + ", now " + std::to_string(rt->generation()));
            return RenderContent::Stale();
        }
    }
    return Graphics::ContentOf(t);
}
}  // namespace

bool GL::invertCulling() {
    return gInvertCulling;
}
void GL::set_invertCulling(bool on) {
    gInvertCulling = on;
}

ContentRef Graphics::ContentOf(Texture* t) {
    if (!t) return RenderContent::Undefined();
    if (auto* rt = dynamic_cast<RenderTexture*>(t)) return rt->content();
    return RenderContent::Texture(t->name());
}

void Graphics::ExecuteCommandBuffer(CommandBuffer* buffer) {
    if (!buffer || buffer->isDisposed()) return;
    CommandContext ctx;
    ctx.camera = Camera::current();
    ctx.cameraTarget = RenderTexture::active();
    RenderTexture* t = ctx.cameraTarget.Get();
    ctx.cameraWidth = std::max(1, t ? t->width() : Screen::width());
    ctx.cameraHeight = std::max(1, t ? t->height() : Screen::height());
    RenderTexture* active = RenderTexture::active();
    buffer->Execute(ctx);
    ctx.ReleaseAll();
    RenderTexture::set_active(active);
}

void Graphics::Blit(Texture* source, RenderTexture* dest) {
    BlitFrom(ContentOf(source), source, dest, nullptr, -1, DrawKind::Copy, {});
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat, int pass) {
    BlitFrom(ContentOf(source), source, dest, mat, pass, mat ? DrawKind::Blit : DrawKind::Copy, {});
}

void Graphics::CopyTexture(Texture* source, RenderTexture* dest) {
    Blit(source, dest);
}

void Graphics::CopyDepth(const RenderBuffer& depthSource, RenderTexture* dest) {
    RenderTexture* src = depthSource.texture();
    ContentRef c =
        src ? (depthSource.depth ? src->depthContent() : src->content()) : RenderContent::Undefined();
    BlitFrom(c, src, dest, nullptr, -1, DrawKind::DepthCopy, {});
}

void Graphics::BlitFrom(const ContentRef& sourceContent, Texture* source, RenderTexture* dest, Material* mat,
                        int pass, DrawKind kind, const Origin& origin) {
    RenderFrame::Ensure();
    if (!dest) dest = RenderTexture::active();
    const std::string& shaderName = mat ? mat->shaderName() : std::string();
    if (source && source == dest && kind != DrawKind::DepthCopy) {
        RenderErrors::Add(RenderErrorKind::SourceIsDestination,
                          (mat ? shaderName : std::string("copy")) + " from and into " + TargetName(dest));
        return;
    }
    if (mat && (pass < -1 || (pass >= 0 && pass >= mat->passCount()))) {
        RenderErrors::Add(RenderErrorKind::PassOutOfRange, shaderName + " pass " + std::to_string(pass) +
                                                               " of " + std::to_string(mat->passCount()));
        return;
    }
    if (dest && dest->isReleasedTemporary()) {
        RenderErrors::Add(RenderErrorKind::ReleasedTextureRead,
                          "draw into released temporary " + TargetName(dest));
        return;
    }
    ContentRef main = sourceContent;
    if (auto* rt = dynamic_cast<RenderTexture*>(source); rt && rt->isReleasedTemporary()) {
        RenderErrors::Add(RenderErrorKind::ReleasedTextureRead,
                          "read of released temporary " + TargetName(rt));
        main = RenderContent::Stale();
    }

    ContentRef result;
    if (!mat) {
        result = RenderContent::Copy(main);
    } else {
        std::vector<std::pair<std::string, ContentRef>> inputs;
        int mainTex = Material::MainTexId();
        for (auto& [id, v] : mat->values()) {
            auto* b = std::get_if<TextureBinding>(&v);
            if (!b || id == mainTex || !b->textureId) continue;
            const std::string& prop = ShaderPropertyIds::NameOf(id);
            inputs.emplace_back(prop, BoundContent(*b, prop, shaderName));
        }
        std::sort(inputs.begin(), inputs.end(), [](auto& a, auto& b) { return a.first < b.first; });
        result = RenderContent::Draw(shaderName, pass, mat->shaderKeywords(), std::move(inputs), main);
    }
    if (dest)
        dest->set_content(result);
    else
        RenderTexture::set_screenContent(result);

    RecordLevel level = DrawLog::level();
    if (level == RecordLevel::Off) return;
    DrawLogEntry e;
    e.kind = kind;
    e.frame = Time::frameCount();
    if (Camera* cam = Camera::current()) e.camera = cam->name();
    if (origin.commandBuffer) e.commandBuffer = origin.commandBuffer;
    if (origin.event) e.event = origin.event;
    if (mat) e.what = shaderName;
    e.pass = pass;
    if (source) {
        e.sourceId = source->GetInstanceID();
        e.sourceGeneration = source->generation();
    }
    if (dest) {
        e.destinationId = dest->GetInstanceID();
        e.destinationGeneration = dest->generation();
    }
    if (level == RecordLevel::Full) {
        e.content = std::move(result);
        if (mat) e.material = std::make_shared<const MaterialSnapshot>(mat->Snapshot());
        e.globals = GlobalShaderState::Snapshot();
    }
    DrawLog::Append(std::move(e));
}

}  // namespace vessa
