#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/input/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawLog.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Graphics.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderObjectHooks.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}

std::vector<CameraRenderRecord>& Log() {
    static std::vector<CameraRenderRecord> log;
    return log;
}

// The lists of cleared records, emptied but with their capacity, for the next renders' records: a
// steady scene records its frames without allocating them again (and without the page faults of
// large fresh blocks).
struct SpareLists {
    std::vector<std::vector<DrawItem>> draws;
    std::vector<std::vector<std::string>> names;
};
SpareLists& Spares() {
    static SpareLists s;
    return s;
}

template <class T>
void TakeSpare(std::vector<std::vector<T>>& spares, std::vector<T>& into) {
    if (spares.empty() || !into.empty()) return;
    into.swap(spares.back());
    spares.pop_back();
}

void ClearLog() {
    constexpr size_t kKeep = 32;
    SpareLists& s = Spares();
    for (CameraRenderRecord& rec : Log()) {
        if (rec.draws.capacity() > 0 && s.draws.size() < kKeep) {
            rec.draws.clear();
            s.draws.push_back(std::move(rec.draws));
        }
        if (rec.visibleDraws.capacity() > 0 && s.names.size() < kKeep) {
            rec.visibleDraws.clear();
            s.names.push_back(std::move(rec.visibleDraws));
        }
    }
    Log().clear();
}

Camera*& Current() {
    static Camera* cam = nullptr;
    return cam;
}

int& Nesting() {
    static int n = 0;
    return n;
}

FrameHooks& Hooks() {
    static FrameHooks hooks(
        [](Player& p) {
            p.AddHook(
                PlayerPhase::Render, [] { Camera::RenderAll(); }, 0);
        },
        [] {
            Log().clear();
            Spares() = {};
        });
    return hooks;
}

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

template <class F>
void EachLive(const std::vector<Ref<Component>>& comps, const char* what, F&& call) {
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // What the callback makes is booked to its component in the ledger.
        RenderLedger::MakerScope maker(c->GetType().name);
        try {
            call(c);
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + "." + what + " (" + c->name() + ")");
        }
    }
}

// The live components carrying the per-object hooks, as handles (hooks may destroy them).
std::vector<Ref<Component>> HookHolders() {
    std::vector<Ref<Component>> out;
    for (RenderObjectHooks* h : RenderObjectHooks::all())
        if (auto* c = dynamic_cast<Component*>(h); c && !c->IsDestroyed()) out.emplace_back(c);
    return out;
}

void CallHook(Component* c, const char* what, bool willRender) {
    auto* h = dynamic_cast<RenderObjectHooks*>(c);
    if (!h || !c->isActiveAndEnabled()) return;
    RenderLedger::MakerScope maker(c->GetType().name);
    try {
        if (willRender)
            h->OnWillRenderObject();
        else
            h->OnRenderObject();
    } catch (...) {
        Debug::LogCurrentException(c->GetType().name + "." + what + " (" + c->name() + ")");
    }
}

// OnWillRenderObject on the hook components of each visible renderer's object, once per object.
void WillRenderObjects(const std::vector<Ref<Renderer>>& visible) {
    if (RenderObjectHooks::all().empty()) return;
    std::vector<Ref<Component>> holders = HookHolders();
    std::vector<GameObject*> done;
    for (auto& rr : visible) {
        Renderer* r = rr.Get();
        GameObject* go = r ? r->gameObject() : nullptr;
        if (!go || std::find(done.begin(), done.end(), go) != done.end()) continue;
        done.push_back(go);
        for (auto& h : holders)
            if (Component* c = h.Get(); c && c->gameObject() == go) CallHook(c, "OnWillRenderObject", true);
    }
}

void RenderObjects() {
    if (RenderObjectHooks::all().empty()) return;
    for (auto& h : HookHolders())
        if (Component* c = h.Get()) CallHook(c, "OnRenderObject", false);
}

}  // namespace

// ---- settings --------------------------------------------------------------------------------

Vector2 Camera::TargetSize() const {
    RenderTexture* rt = targetBuffers_ ? colorBuffer_.texture() : target_.Get();
    if (rt) return {static_cast<float>(rt->width()), static_cast<float>(rt->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vector2 size = TargetSize();
    float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
    float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
    return Rect(x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y);
}

void Camera::set_pixelRect(const Rect& r) {
    Vector2 size = TargetSize();
    if (size.x <= 0 || size.y <= 0) return;
    rect_ = Rect(r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect pr = pixelRect();
    return pr.height > 0 ? pr.width / pr.height : 1.0f;
}

void Camera::set_targetTexture(RenderTexture* rt) {
    target_ = rt;
    ResetTargetBuffers();
}

void Camera::SetTargetBuffers(const RenderBuffer& color, const RenderBuffer& depth) {
    colorBuffer_ = color;
    depthBuffer_ = depth;
    targetBuffers_ = true;
}

void Camera::ResetTargetBuffers() {
    colorBuffer_ = {};
    depthBuffer_ = {};
    targetBuffers_ = false;
}

void Camera::SetReplacementShader(Ref<Shader> shader, std::string replacementTag) {
    replacement_ = std::move(shader);
    replacementTag_ = std::move(replacementTag);
}

void Camera::ResetReplacementShader() {
    replacement_ = Ref<Shader>();
    replacementTag_.clear();
}

void Camera::CopyFrom(const Camera* o) {
    if (!o || o == this) return;
    fieldOfView_ = o->fieldOfView_;
    orthographic_ = o->orthographic_;
    orthographicSize_ = o->orthographicSize_;
    near_ = o->near_;
    far_ = o->far_;
    aspect_ = o->aspect_;
    aspectSet_ = o->aspectSet_;
    rect_ = o->rect_;
    cullingMask_ = o->cullingMask_;
    eventMask_ = o->eventMask_;
    depth_ = o->depth_;
    target_ = o->target_;
    clearFlags_ = o->clearFlags_;
    background_ = o->background_;
    depthTextureMode_ = o->depthTextureMode_;
    allowHDR_ = o->allowHDR_;
    allowMSAA_ = o->allowMSAA_;
    occlusion_ = o->occlusion_;
    view_ = o->view_;
    viewSet_ = o->viewSet_;
    projection_ = o->projection_;
    projectionSet_ = o->projectionSet_;
    if (transform() && o->transform()) {
        transform()->SetPositionAndRotation(o->transform()->position(), o->transform()->rotation());
    }
}

// ---- matrices --------------------------------------------------------------------------------

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (viewSet_) return view_;
    Transform* t = transform();
    if (!t) return Matrix4x4::Scale(Vector3(1, 1, -1));
    Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projectionSet_) return projection_;
    float a = aspect();
    if (orthographic_) {
        float s = orthographicSize_;
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& plane) const {
    Matrix4x4 proj = projectionMatrix();
    Vector4 q = proj.inverse() * Vector4(Sign(plane.x), Sign(plane.y), 1.0f, 1.0f);
    float d = Vector4::Dot(plane, q);
    if (std::fabs(d) < 1e-12f) return proj;
    Vector4 c = plane * (2.0f / d);
    for (int i = 0; i < 4; ++i) proj(2, i) = c[i] - proj(3, i);
    return proj;
}

// ---- conversions -----------------------------------------------------------------------------

namespace {
void ViewLine(const Matrix4x4& invProj, const Vector3& vp, Vector3& nearP, Vector3& farP);
}  // namespace

std::array<Vector3, 4> Camera::CalculateFrustumCorners(const Rect& viewport, float z,
                                                       MonoOrStereoscopicEye) const {
    Matrix4x4 inv = projectionMatrix().inverse();
    const Vector3 vps[4] = {{viewport.xMin(), viewport.yMin(), 0},
                            {viewport.xMin(), viewport.yMax(), 0},
                            {viewport.xMax(), viewport.yMax(), 0},
                            {viewport.xMax(), viewport.yMin(), 0}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vector3 n, f;
        ViewLine(inv, vps[i], n, f);
        // View space looks down -z; walk the line to the plane -z = z, then turn to +z forward.
        float dz = f.z - n.z;
        float t = std::fabs(dz) < 1e-20f ? 0.0f : (-z - n.z) / dz;
        Vector3 p = n + (f - n) * t;
        out[static_cast<size_t>(i)] = Vector3(p.x, p.y, -p.z);
    }
    return out;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
    float w = clip.w;
    if (std::fabs(w) < 1e-20f) w = w < 0 ? -1e-20f : 1e-20f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect pr = pixelRect();
    return {pr.x + p.x * pr.width, pr.y + p.y * pr.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect pr = pixelRect();
    float w = pr.width != 0 ? pr.width : 1.0f, h = pr.height != 0 ? pr.height : 1.0f;
    return {(p.x - pr.x) / w, (p.y - pr.y) / h, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

namespace {
// The camera-space points where the view line through a viewport point crosses the near and far
// clip planes. Unprojecting both ends works for any projection matrix, set by hand or oblique.
void ViewLine(const Matrix4x4& invProj, const Vector3& vp, Vector3& nearP, Vector3& farP) {
    float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    auto unproject = [&](float z) {
        Vector4 h = invProj * Vector4(x, y, z, 1.0f);
        float w = std::fabs(h.w) < 1e-20f ? 1e-20f : h.w;
        return Vector3(h.x / w, h.y / w, h.z / w);
    };
    nearP = unproject(-1.0f);
    farP = unproject(1.0f);
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    Vector3 n, f;
    ViewLine(projectionMatrix().inverse(), p, n, f);
    float dz = f.z - n.z;
    float t = std::fabs(dz) < 1e-20f ? 0.0f : (-p.z - n.z) / dz;
    Vector3 view = n + (f - n) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector3 n, f;
    ViewLine(projectionMatrix().inverse(), p, n, f);
    Matrix4x4 toWorld = cameraToWorldMatrix();
    Vector3 wn = toWorld.MultiplyPoint3x4(n), wf = toWorld.MultiplyPoint3x4(f);
    return Ray(wn, wf - wn);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}

// ---- cameras ---------------------------------------------------------------------------------

void Camera::OnEnable() {
    Hooks().Ensure();
    RenderFrame::Ensure();
    auto& cams = Enabled();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

void Camera::OnDestroy() {
    if (RenderTexture* d = depthTexture_.Get()) Object::DestroyImmediate(d);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    return Current();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(Enabled().size());
}

const std::vector<CameraRenderRecord>& Camera::renderLog() {
    return Log();
}

void Camera::RenderAll() {
    ClearLog();
    std::vector<Ref<Camera>> cams;
    for (Camera* c : allCameras()) cams.emplace_back(c);
    for (auto& r : cams)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) c->Render();
    // Queued draws are for the frame's cameras; the next frame queues its own.
    DrawQueue::Clear();
}

// ---- command buffers -------------------------------------------------------------------------

void Camera::AddCommandBuffer(CameraEvent evt, CommandBuffer* buffer) {
    if (buffer) buffers_.emplace_back(evt, Ref<CommandBuffer>(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent evt, CommandBuffer* buffer) {
    std::erase_if(buffers_,
                  [&](auto& b) { return b.first == evt && (b.second.Get() == buffer || !b.second); });
}

void Camera::RemoveCommandBuffers(CameraEvent evt) {
    std::erase_if(buffers_, [&](auto& b) { return b.first == evt; });
}

void Camera::RemoveAllCommandBuffers() {
    buffers_.clear();
}

std::vector<CommandBuffer*> Camera::GetCommandBuffers(CameraEvent evt) const {
    std::vector<CommandBuffer*> out;
    for (auto& [e, b] : buffers_)
        if (e == evt && b) out.push_back(b.Get());
    return out;
}

int Camera::commandBufferCount() const {
    int n = 0;
    for (auto& [e, b] : buffers_) n += b && !b->isDisposed() ? 1 : 0;
    return n;
}

void Camera::RunEvent(CameraEvent evt, CommandContext& ctx, CameraRenderRecord& rec) {
    // A copy: a buffer may attach or detach buffers while it runs (through its effects' callbacks).
    std::vector<Ref<CommandBuffer>> run;
    for (auto& [e, b] : buffers_)
        if (e == evt && b) run.push_back(b);
    ctx.event = CameraEvents::Name(evt);
    for (auto& r : run) {
        CommandBuffer* b = r.Get();
        if (!b || b->isDisposed()) continue;
        rec.commandBuffers.push_back({evt, b->name(), static_cast<int>(b->commands().size())});
        try {
            b->Execute(ctx);
        } catch (...) {
            Debug::LogCurrentException("CommandBuffer " + b->name() + " at " + ctx.event);
        }
    }
    ctx.event = nullptr;
}

void Camera::MakeDepthTexture(int frame) {
    int w = std::max(1, pixelWidth()), h = std::max(1, pixelHeight());
    RenderTexture* d = depthTexture_.Get();
    if (d && (d->width() != w || d->height() != h)) {
        Object::DestroyImmediate(d);
        d = nullptr;
    }
    if (!d) {
        RenderLedger::MakerScope maker("Camera");
        d = Object::New<RenderTexture>(w, h, 24, RenderTextureFormat::Depth);
        d->set_name("_CameraDepthTexture");
        d->set_filterMode(FilterMode::Point);
        d->Create();
        depthTexture_ = d;
    }
    ContentRef depth = RenderContent::Depth(name(), frame);
    d->set_content(depth);
    d->set_depthContent(depth);
    static const int kDepthTex = Shader::PropertyToID("_CameraDepthTexture");
    Shader::SetGlobalTexture(kDepthTex, d);
}

int Camera::RunImageEffects(const std::vector<Ref<Component>>& comps, const Ref<RenderTexture>& target,
                            const ContentRef& scene) {
    Vector2 size = TargetSize();
    int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    // Handles: an effect may destroy what it was given; a gone source ends the chain.
    Ref<RenderTexture> src = RenderTexture::GetTemporary(w, h, 24);
    if (!src) return 0;
    // The image the effects start from: the scene, unless it went to the SetTargetBuffers surfaces.
    src->set_content(targetBuffers_ ? RenderContent::Undefined() : scene);
    int effects = 0;
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled() || c == this) continue;
        Ref<RenderTexture> dst = RenderTexture::GetTemporary(w, h, 0);
        if (!dst) break;
        bool used = false;
        {
            RenderLedger::MakerScope maker(c->GetType().name);
            try {
                used = c->OnRenderImage(src.Get(), dst.Get());
            } catch (...) {
                Debug::LogCurrentException(c->GetType().name + ".OnRenderImage (" + c->name() + ")");
            }
        }
        if (used && dst) {
            if (src) RenderTexture::ReleaseTemporary(src.Get());
            src = dst;
            ++effects;
        } else if (dst) {
            RenderTexture::ReleaseTemporary(dst.Get());
        }
        if (!src) return effects;
    }
    if (effects > 0) {
        // The last output goes to the camera's real target.
        ContentRef out = src->content();
        RenderTexture* realTarget = target.Get();
        if (realTarget)
            realTarget->set_content(out);
        else
            RenderTexture::set_screenContent(out);
        if (DrawLog::recording()) {
            DrawLogEntry e;
            e.kind = DrawKind::Resolve;
            e.frame = Time::frameCount();
            e.camera = name();
            e.sourceId = src->GetInstanceID();
            e.sourceGeneration = src->generation();
            e.destinationId = realTarget ? realTarget->GetInstanceID() : 0;
            e.destinationGeneration = realTarget ? realTarget->generation() : 0;
            if (DrawLog::level() == RecordLevel::Full) e.content = std::move(out);
            DrawLog::Append(std::move(e));
        }
    }
    RenderTexture::ReleaseTemporary(src.Get());
    return effects;
}

int Camera::nestingDepth() {
    return Nesting();
}

std::vector<Ref<Renderer>> Camera::Cull(CameraRenderRecord& rec, int frame) {
    // Planes once per render, from the matrices as they are now.
    const GeometryUtility::Planes planes =
        GeometryUtility::CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix());
    Shader* repl = replacement_.Get();
    const bool filterByTag = repl && !replacementTag_.empty();
    const std::string replValue = filterByTag ? repl->GetTag(replacementTag_) : std::string();
    const RecordLevel level = DrawLog::level();
    const bool record = level != RecordLevel::Off;
    // The visible handles feed the per-object hooks and the projectors only; no callback runs
    // between culling and both, so without hooks (and projectors, or a record) none are needed.
    const bool keepVisible = !RenderObjectHooks::all().empty() || (record && !Projector::all().empty());
    const uint32_t mask = cullingMask_;
    std::vector<Ref<Renderer>> visible;
    if (record) {
        TakeSpare(Spares().draws, rec.draws);
        TakeSpare(Spares().names, rec.visibleDraws);
    }
    // No callback runs while culling, so the renderer list cannot change under the loop.
    for (Renderer* r : Renderer::all()) {
        GameObject* go = r->gameObject();
        Bounds box;
        bool seen = go && r->isActiveAndEnabled() && (mask & (1u << (go->layer() & 31))) != 0 &&
                    r->WorldBounds(&box) && GeometryUtility::TestPlanesAABB(planes, box);
        int drawn = 0;
        if (seen) {
            const int slots = r->sharedMaterialCount();
            const int subMeshes = record ? std::max(1, r->drawSubMeshes()) : 1;
            for (int i = 0; i < slots; ++i) {
                Material* m = r->SharedMaterialAt(i);
                if (!m) continue;
                if (filterByTag) {
                    // Replacement keeps the materials whose shader carries the tag (with the
                    // replacement's value for it, when the replacement declares one).
                    Shader* ms = m->shader();
                    std::string v = ms ? ms->GetTag(replacementTag_) : std::string();
                    if (v.empty() || (!replValue.empty() && v != replValue)) continue;
                }
                ++drawn;
                if (!record) continue;
                DrawItem& item = rec.draws.emplace_back();
                item.renderer = Ref<Renderer>(r);
                item.rendererId = r->GetInstanceID();
                item.name = go->name();
                item.source = r->drawSource();
                item.subMesh = std::min(i, subMeshes - 1);
                item.shader = repl ? repl->name() : m->shaderName();
                item.materialId = m->GetInstanceID();
                item.renderQueue = m->renderQueue();
                item.sortingLayer = r->sortingLayerID();
                item.sortingOrder = r->sortingOrder();
                item.staticBatch = r->staticBatchIndex();
                if (level == RecordLevel::Full) {
                    item.material = std::make_shared<const MaterialSnapshot>(m->Snapshot());
                    item.propertyBlock = r->propertyBlock().values();
                }
            }
        }
        r->MarkCulled(frame, drawn > 0);
        if (drawn == 0) continue;
        if (keepVisible) visible.emplace_back(r);
        if (record) rec.visibleDraws.push_back(go->name());
    }
    return visible;
}

void Camera::RecordProjectorsAndQueues(const std::vector<Ref<Renderer>>& visible, CameraRenderRecord& rec) {
    for (Projector* p : Projector::all()) {
        if (!p->isActiveAndEnabled()) continue;
        ProjectorDraw pd;
        pd.projectorId = p->GetInstanceID();
        pd.name = p->name();
        if (Material* m = p->material()) pd.shader = m->shaderName();
        GeometryUtility::Planes planes =
            GeometryUtility::CalculateFrustumPlanes(p->worldToProjectionMatrix());
        for (auto& rr : visible) {
            Renderer* r = rr.Get();
            GameObject* g = r ? r->gameObject() : nullptr;
            if (!g || (p->ignoreLayers() & (1u << (g->layer() & 31))) != 0) continue;
            if (GeometryUtility::TestPlanesAABB(planes, r->bounds())) pd.receivers.push_back(g->name());
        }
        rec.projectors.push_back(std::move(pd));
    }
    for (QueuedDraw& d : DrawQueue::For(GetInstanceID(), cullingMask_))
        (d.instanced ? rec.instancedDraws : rec.immediateDraws).push_back(std::move(d));
    if (clearFlags_ == CameraClearFlags::Skybox) {
        Material* sky = nullptr;
        if (GameObject* g = gameObject())
            if (auto* s = g->GetComponent<Skybox>(); s && s->enabled()) sky = s->material();
        if (!sky) sky = RenderSettings::skybox();
        if (sky) rec.skybox = sky->shaderName();
    }
}

void Camera::Render() {
    GameObject* go = gameObject();
    if (!go) return;
    if (Nesting() >= kMaxNesting) {
        // A render that keeps rendering cameras (itself, or a ring of reflections) stops here.
        RenderErrors::Add(RenderErrorKind::RenderNestingTooDeep,
                          name() + " at depth " + std::to_string(Nesting() + 1));
        return;
    }
    RenderFrame::Ensure();
    Camera* previous = Current();
    RenderTexture* previousActive = RenderTexture::active();
    Current() = this;
    int frame = Time::frameCount();
    CameraRenderRecord rec;
    rec.nesting = Nesting()++;
    std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
    EachLive(comps, "OnPreCull", [](Component* c) { c->OnPreCull(); });
    // Culled against the matrices as they are after OnPreCull (an oblique projection set there counts).
    std::vector<Ref<Renderer>> visible = Cull(rec, frame);
    if (DrawLog::level() != RecordLevel::Off) RecordProjectorsAndQueues(visible, rec);
    WillRenderObjects(visible);
    EachLive(comps, "OnPreRender", [](Component* c) { c->OnPreRender(); });

    // Handles, not pointers: a callback may destroy a target while the render goes on.
    Ref<RenderTexture> realTarget = target_;
    Ref<RenderTexture> colorTarget = targetBuffers_ ? Ref<RenderTexture>(colorBuffer_.texture()) : realTarget;
    Ref<RenderTexture> depthTarget = targetBuffers_ ? Ref<RenderTexture>(depthBuffer_.texture()) : realTarget;
    CommandContext ctx;
    ctx.camera = this;
    ctx.cameraTarget = colorTarget;
    ctx.cameraWidth = std::max(1, pixelWidth());
    ctx.cameraHeight = std::max(1, pixelHeight());
    RenderTexture::set_active(colorTarget.Get());

    ContentRef scene = RenderContent::Scene(name(), frame);
    for (CameraEvent evt : CameraEvents::Order()) {
        if (evt == CameraEvent::BeforeImageEffects) {
            RenderObjects();
            EachLive(comps, "OnPostRender", [](Component* c) { c->OnPostRender(); });
        }
        RunEvent(evt, ctx, rec);
        switch (evt) {
            case CameraEvent::BeforeDepthTexture:
                if (depthTextureMode_ & DepthTextureMode_Depth) MakeDepthTexture(frame);
                break;
            case CameraEvent::BeforeForwardOpaque:
                // The scene lands in the colour target (and its depth in the depth surface).
                if (RenderTexture* c = colorTarget.Get())
                    c->set_content(scene);
                else if (!targetBuffers_)
                    RenderTexture::set_screenContent(scene);
                if (RenderTexture* d = depthTarget.Get())
                    d->set_depthContent(RenderContent::Depth(name(), frame));
                break;
            case CameraEvent::BeforeImageEffects:
                RenderTexture::set_active(colorTarget.Get());
                rec.imageEffects = RunImageEffects(comps, realTarget, scene);
                break;
            default:
                break;
        }
    }
    ctx.ReleaseAll();
    RenderTexture::set_active(previousActive);
    --Nesting();
    Current() = previous;

    if (DrawLog::level() == RecordLevel::Off) return;
    rec.camera = Ref<Camera>(this);
    rec.name = name();
    rec.depth = depth_;
    rec.frame = frame;
    rec.target = target_;
    rec.targetId = realTarget ? realTarget->GetInstanceID() : 0;  // 0 also when it was destroyed meanwhile
    rec.targetBuffers = targetBuffers_;
    rec.targetContent = realTarget ? realTarget->content() : RenderTexture::screenContent();
    rec.clearFlags = clearFlags_;
    rec.backgroundColor = background_;
    rec.worldToCameraMatrix = worldToCameraMatrix();
    rec.projectionMatrix = projectionMatrix();
    rec.invertCulling = GL::invertCulling();
    if (Shader* s = replacement_.Get()) rec.replacementShader = s->name();
    rec.replacementTag = replacementTag_;
    rec.cullingMask = cullingMask_;
    rec.depthTextureMode = depthTextureMode_;
    Log().push_back(std::move(rec));
}

}  // namespace vessa
