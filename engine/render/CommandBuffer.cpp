#include "engine/render/CommandBuffer.h"

#include <algorithm>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Graphics.h"
#include "engine/time/Time.h"

namespace vessa {

RenderTexture* CommandContext::Held::Current() const {
    RenderTexture* t = rt.Get();
    return t && !t->isReleasedTemporary() && t->generation() == generation ? t : nullptr;
}

void CommandContext::ReleaseAll() {
    for (auto& h : temporaries)
        if (RenderTexture* t = h.Current()) RenderTexture::ReleaseTemporary(t);
    temporaries.clear();
}

CommandBuffer::CommandBuffer() {
    set_name("");
    RenderLedger::Track(RenderResourceKind::CommandBuffer, GetInstanceID());
}

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depthBuffer, FilterMode filter,
                                   RenderTextureFormat format) {
    Command c;
    c.op = Op::GetTemporaryRT;
    c.nameId = nameId;
    c.width = width;
    c.height = height;
    c.depth = depthBuffer;
    c.filter = filter;
    c.format = format;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Command c;
    c.op = Op::ReleaseTemporaryRT;
    c.nameId = nameId;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest) {
    Blit(source, dest, nullptr, -1);
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest,
                         Material* mat, int pass) {
    Command c;
    c.op = Op::Blit;
    c.a = source;
    c.b = dest;
    c.material = mat;
    c.pass = pass;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Blit(Texture* source, const RenderTargetIdentifier& dest, Material* mat, int pass) {
    RenderTargetIdentifier src;
    if (source) {
        src.type = RenderTargetIdentifier::Type::Texture;
        src.id = source->GetInstanceID();
    }
    Blit(src, dest, mat, pass);
}

void CommandBuffer::SetGlobalTexture(int nameId, const RenderTargetIdentifier& value) {
    Command c;
    c.op = Op::SetGlobalTexture;
    c.nameId = nameId;
    c.a = value;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalFloat(int nameId, float v) {
    Command c;
    c.op = Op::SetGlobalValue;
    c.nameId = nameId;
    c.value = v;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalVector(int nameId, const Vector4& v) {
    Command c;
    c.op = Op::SetGlobalValue;
    c.nameId = nameId;
    c.value = v;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalMatrix(int nameId, const Matrix4x4& m) {
    Command c;
    c.op = Op::SetGlobalValue;
    c.nameId = nameId;
    c.value = m;
    commands_.push_back(std::move(c));
}

void CommandBuffer::EnableShaderKeyword(std::string keyword) {
    Command c;
    c.op = Op::EnableKeyword;
    c.keyword = std::move(keyword);
    commands_.push_back(std::move(c));
}

void CommandBuffer::DisableShaderKeyword(std::string keyword) {
    Command c;
    c.op = Op::DisableKeyword;
    c.keyword = std::move(keyword);
    commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
    Command c;
    c.op = Op::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = background;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& target) {
    Command c;
    c.op = Op::SetRenderTarget;
    c.a = target;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Dispose() {
    commands_.clear();
    if (disposed_) return;
    disposed_ = true;
    Object::Destroy(this);
}

namespace {
// A resolved identifier: a target (null with screen = true for the screen), or nothing.
struct Resolved {
    RenderTexture* rt = nullptr;
    Texture* texture = nullptr;  // a plain texture given as a source
    bool screen = false;
    bool depth = false;
    bool found = false;
};

Resolved Resolve(const RenderTargetIdentifier& id, const CommandContext& ctx) {
    using T = RenderTargetIdentifier::Type;
    Resolved r;
    switch (id.type) {
        case T::None:
            return r;
        case T::CurrentActive:
            r.rt = RenderTexture::active();
            r.screen = !r.rt;
            r.found = true;
            return r;
        case T::CameraTarget:
            r.rt = ctx.cameraTarget.Get();
            r.screen = !r.rt;
            r.found = true;
            return r;
        case T::Temporary:
            for (auto& h : ctx.temporaries)
                if (h.nameId == id.id && h.Current()) {
                    r.rt = h.Current();
                    r.found = true;
                }
            return r;
        case T::Texture:
        case T::DepthSurface: {
            Object* o = Object::FindByInstanceID(id.id);
            r.texture = dynamic_cast<Texture*>(o);
            r.rt = dynamic_cast<RenderTexture*>(o);
            r.depth = id.type == T::DepthSurface;
            r.found = r.texture != nullptr;
            return r;
        }
    }
    return r;
}

ContentRef ContentOf(const Resolved& r) {
    if (r.screen) return RenderTexture::screenContent();
    if (r.rt) return r.depth ? r.rt->depthContent() : r.rt->content();
    return Graphics::ContentOf(r.texture);
}

int ScaledSize(int size, int cameraSize) {
    if (size >= 0) return size;
    // -n: the camera's size divided by n (guarded: at least one pixel).
    long long n = -static_cast<long long>(size);
    return std::max(1, static_cast<int>(cameraSize / n));
}

void LogCommand(const std::string& name, const CommandContext& ctx, std::string what) {
    if (!DrawLog::recording()) return;
    DrawLogEntry e;
    e.kind = DrawKind::Command;
    e.frame = Time::frameCount();
    if (Camera* cam = Camera::current()) e.camera = cam->name();
    e.commandBuffer = name;
    if (ctx.event) e.event = ctx.event;
    e.what = std::move(what);
    DrawLog::Append(std::move(e));
}
}  // namespace

void CommandBuffer::Execute(CommandContext& ctx) const {
    const std::string& bufName = name();
    Graphics::Origin origin{bufName.c_str(), ctx.event};
    // Commands may add or release temporaries of the context; iterate over a copy of the list so a
    // buffer cleared by a callback while it runs cannot pull the vector from under us.
    std::vector<Command> cmds = commands_;
    for (const Command& c : cmds) {
        const std::string& prop = ShaderPropertyIds::NameOf(c.nameId);
        switch (c.op) {
            case Op::GetTemporaryRT: {
                int w = ScaledSize(c.width, ctx.cameraWidth), h = ScaledSize(c.height, ctx.cameraHeight);
                // GetTemporary refuses the 0 sizes itself, with its error entry.
                RenderTexture* rt = RenderTexture::GetTemporary(c.width == 0 ? 0 : w, c.height == 0 ? 0 : h,
                                                                c.depth, c.format);
                if (rt) {
                    rt->set_filterMode(c.filter);
                    rt->set_name(prop);
                    // A second get of the same id replaces the first, which goes back to the pool.
                    for (auto it = ctx.temporaries.begin(); it != ctx.temporaries.end(); ++it)
                        if (it->nameId == c.nameId) {
                            if (RenderTexture* old = it->Current()) RenderTexture::ReleaseTemporary(old);
                            ctx.temporaries.erase(it);
                            break;
                        }
                    ctx.temporaries.push_back({c.nameId, Ref<RenderTexture>(rt), rt->generation()});
                }
                LogCommand(bufName, ctx,
                           "GetTemporaryRT " + prop + " " + std::to_string(w) + "x" + std::to_string(h));
                break;
            }
            case Op::ReleaseTemporaryRT: {
                for (auto it = ctx.temporaries.begin(); it != ctx.temporaries.end(); ++it)
                    if (it->nameId == c.nameId) {
                        if (RenderTexture* rt = it->Current()) RenderTexture::ReleaseTemporary(rt);
                        ctx.temporaries.erase(it);
                        break;
                    }
                LogCommand(bufName, ctx, "ReleaseTemporaryRT " + prop);
                break;
            }
            case Op::Blit: {
                Resolved src = Resolve(c.a, ctx), dst = Resolve(c.b, ctx);
                if (!dst.found) {
                    LogCommand(bufName, ctx, "Blit into an unknown target (skipped)");
                    break;
                }
                Material* mat = c.material.Get();
                DrawKind kind = src.depth ? DrawKind::DepthCopy : mat ? DrawKind::Blit : DrawKind::Copy;
                RenderTexture* prevActive = RenderTexture::active();
                // The screen as destination: draw with no active target.
                if (dst.screen) RenderTexture::set_active(nullptr);
                Graphics::BlitFrom(ContentOf(src), src.rt ? src.rt : src.texture, dst.rt, mat, c.pass, kind,
                                   origin);
                RenderTexture::set_active(prevActive);
                break;
            }
            case Op::SetGlobalTexture: {
                Resolved r = Resolve(c.a, ctx);
                GlobalShaderState::Set(c.nameId, TextureBinding::Of(r.rt ? r.rt : r.texture));
                LogCommand(bufName, ctx,
                           "SetGlobalTexture " + prop + " = " +
                               (r.rt || r.texture ? (r.rt ? r.rt : r.texture)->name() : std::string("none")));
                break;
            }
            case Op::SetGlobalValue:
                GlobalShaderState::Set(c.nameId, c.value);
                LogCommand(bufName, ctx, "SetGlobal " + prop + " = " + ShaderValueText(c.value));
                break;
            case Op::EnableKeyword:
                GlobalShaderState::EnableKeyword(c.keyword);
                LogCommand(bufName, ctx, "EnableShaderKeyword " + c.keyword);
                break;
            case Op::DisableKeyword:
                GlobalShaderState::DisableKeyword(c.keyword);
                LogCommand(bufName, ctx, "DisableShaderKeyword " + c.keyword);
                break;
            case Op::ClearRenderTarget: {
                RenderTexture* rt = RenderTexture::active();
                if (c.clearColor) {
                    if (rt)
                        rt->set_content(RenderContent::Undefined());
                    else
                        RenderTexture::set_screenContent(RenderContent::Undefined());
                }
                if (c.clearDepth && rt) rt->set_depthContent(RenderContent::Undefined());
                LogCommand(bufName, ctx,
                           std::string("ClearRenderTarget") + (c.clearDepth ? " depth" : "") +
                               (c.clearColor ? " colour" : ""));
                break;
            }
            case Op::SetRenderTarget: {
                Resolved r = Resolve(c.a, ctx);
                RenderTexture::set_active(r.rt);
                LogCommand(bufName, ctx, "SetRenderTarget " + (r.rt ? r.rt->name() : std::string("screen")));
                break;
            }
        }
    }
}

}  // namespace vessa
