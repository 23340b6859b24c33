#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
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

Camera*& Current() {
    static Camera* cam = nullptr;
    return cam;
}

FrameHooks& Hooks() {
    static FrameHooks hooks([](Player& p) { p.AddHook(PlayerPhase::Render, [] { Camera::RenderAll(); }, 0); },
                            [] { Log().clear(); });
    return hooks;
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

template <class F>
void EachLive(const std::vector<Ref<Component>>& comps, const char* what, F&& call) {
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            call(c);
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + "." + what + " (" + c->name() + ")");
        }
    }
}

}  // namespace

// ---- settings --------------------------------------------------------------------------------

Vector2 Camera::TargetSize() const {
    if (RenderTexture* rt = target_.Get()) return {static_cast<float>(rt->width()), static_cast<float>(rt->height())};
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

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect pr = pixelRect();
    return pr.height > 0 ? pr.width / pr.height : 1.0f;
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

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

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

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector3 n, f;
    ViewLine(projectionMatrix().inverse(), p, n, f);
    Matrix4x4 toWorld = cameraToWorldMatrix();
    Vector3 wn = toWorld.MultiplyPoint3x4(n), wf = toWorld.MultiplyPoint3x4(f);
    return Ray(wn, wf - wn);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

// ---- cameras ---------------------------------------------------------------------------------

void Camera::OnEnable() {
    Hooks().Ensure();
    auto& cams = Enabled();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() { return Current(); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(Enabled().size()); }

const std::vector<CameraRenderRecord>& Camera::renderLog() { return Log(); }

void Camera::RenderAll() {
    Log().clear();
    std::vector<Ref<Camera>> cams;
    for (Camera* c : allCameras()) cams.emplace_back(c);
    for (auto& r : cams)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) c->Render();
}

void Camera::Render() {
    GameObject* go = gameObject();
    if (!go) return;
    Camera* previous = Current();
    Current() = this;
    std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
    EachLive(comps, "OnPreCull", [](Component* c) { c->OnPreCull(); });
    EachLive(comps, "OnPreRender", [](Component* c) { c->OnPreRender(); });
    EachLive(comps, "OnPostRender", [](Component* c) { c->OnPostRender(); });

    // Image effects, chained: each one that processes the image hands its output to the next.
    int effects = 0;
    Vector2 size = TargetSize();
    int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    RenderTexture* src = RenderTexture::GetTemporary(w, h, 24);
    if (src) {
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || !c->isActiveAndEnabled() || c == this) continue;
            RenderTexture* dst = RenderTexture::GetTemporary(w, h, 0);
            bool used = false;
            try {
                used = c->OnRenderImage(src, dst);
            } catch (...) {
                Debug::LogCurrentException(c->GetType().name + ".OnRenderImage (" + c->name() + ")");
            }
            if (used) {
                RenderTexture::ReleaseTemporary(src);
                src = dst;
                ++effects;
            } else {
                RenderTexture::ReleaseTemporary(dst);
            }
        }
        RenderTexture::ReleaseTemporary(src);
    }
    Current() = previous;
    Log().push_back({Ref<Camera>(this), name(), depth_, Time::frameCount(), effects, target_});
}

}  // namespace vessa
