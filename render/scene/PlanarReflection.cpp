/*
 * Computes the matrices and prepares the cameras for rendering a scene mirrored in a plane. Planes
 * are vectors of a normal and a distance term: Plane gives the form that CalculateReflectionMatrix
 * takes, and CameraSpacePlane the view-space form for CalculateObliqueMatrix.
 * GeneralizedPerspective works from the corners of a rectangle instead. Cameras obtained from
 * ChildReflectionCamera go into one shared id set, which IsReflectionCamera queries.
 */
#include "render/scene/PlanarReflection.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "launcher/scene/GameObjectExtend.h"

using vessa::Matrix4x4;
using vessa::Vector3;
using vessa::Vector4;

float PlanarReflection::Sgn(float a) {
    if (a > 0.0f) return 1.0f;
    if (a < 0.0f) return -1.0f;
    return 0.0f;
}

Vector4 PlanarReflection::Plane(const Vector3& pos, const Vector3& normal, float offset) {
    // For pos (0, 2, 0), an upward normal and offset 0.1 this gives (0, 1, 0, -2.1), the plane y =
    // 2.1.
    return Vector4(normal.x, normal.y, normal.z, -Vector3::Dot(normal, pos) - offset);
}

// The upper 3x3 is the identity minus twice the normal's outer product, and the last column moves
// by -2 * w along the normal. For the plane (0, 1, 0, -2) a point at y = 5 goes to -5 + 4 = -1. A
// normal that is not of unit length would distort the result.
Matrix4x4 PlanarReflection::CalculateReflectionMatrix(const Vector4& p) {
    Matrix4x4 m;
    m(0, 0) = 1 - 2 * p.x * p.x;
    m(0, 1) = -2 * p.x * p.y;
    m(0, 2) = -2 * p.x * p.z;
    m(0, 3) = -2 * p.x * p.w;
    m(1, 0) = -2 * p.y * p.x;
    m(1, 1) = 1 - 2 * p.y * p.y;
    m(1, 2) = -2 * p.y * p.z;
    m(1, 3) = -2 * p.y * p.w;
    m(2, 0) = -2 * p.z * p.x;
    m(2, 1) = -2 * p.z * p.y;
    m(2, 2) = 1 - 2 * p.z * p.z;
    m(2, 3) = -2 * p.z * p.w;
    m(3, 0) = 0;
    m(3, 1) = 0;
    m(3, 2) = 0;
    m(3, 3) = 1;
    return m;
}

Vector4 PlanarReflection::CameraSpacePlane(const Matrix4x4& w2c, const Vector3& pos, const Vector3& normal,
                                           float sideSign, float offset) {
    Vector3 p = pos + normal * offset;
    Vector3 cp = w2c.MultiplyPoint(p);
    // The normal is a direction, so it goes through MultiplyVector without translation, and it is
    // normalized again in case the matrix scales.
    Vector3 cn = w2c.MultiplyVector(normal).normalized() * sideSign;
    return Vector4(cn.x, cn.y, cn.z, -Vector3::Dot(cp, cn));
}

Vector4 PlanarReflection::CameraSpacePlane(const vessa::Camera& cam, const Vector3& pos,
                                           const Vector3& normal, float sideSign, float offset) {
    return CameraSpacePlane(cam.worldToCameraMatrix(), pos, normal, sideSign, offset);
}

Matrix4x4 PlanarReflection::CalculateObliqueMatrix(const Matrix4x4& projection, const Vector4& c) {
    Matrix4x4 proj = projection;
    // This is the view-space position of the far-plane corner that lies towards the clip plane's
    // normal.
    Vector4 q = projection.inverse() * Vector4(Sgn(c.x), Sgn(c.y), 1.0f, 1.0f);
    float dot = Vector4::Dot(c, q);
    // A plane through the eye (or a singular projection) would divide by zero.
    if (!std::isfinite(dot) || std::fabs(dot) < 1e-12f) return projection;
    // On the clip plane dot(c, v) is 0, so the new third row gives z = -w, the near plane. At q,
    // where w is 1, it gives 2 - 1 = 1, which keeps that corner on the far plane.
    Vector4 scaled = c * (2.0f / dot);
    for (int i = 0; i < 4; ++i) proj(2, i) = scaled[i] - proj(3, i);
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(proj[i])) return projection;
    return proj;
}

Vector3 PlanarReflection::ReflectedEuler(const Vector3& e) {
    return Vector3(-e.x, e.y, e.z);
}

void PlanarReflection::ApplyReflectedOrientation(vessa::Transform& refl, const vessa::Transform& cam) {
    Vector3 e = cam.eulerAngles();
    refl.set_eulerAngles(ReflectedEuler(e));
    float dot = Vector3::Dot(cam.forward().normalized(), refl.forward().normalized());
    // The absolute value also catches opposite directions. A level camera with pitch 0 reflects
    // onto its own forward, the dot is 1, and the pitch becomes -0.5.
    if (1.0f - std::fabs(dot) <= 0.001f) {
        float x = e.x >= 0 ? e.x + 0.5f : e.x - 0.5f;
        refl.set_eulerAngles(Vector3(-x, e.y, e.z));
    }
}

bool PlanarReflection::GeneralizedPerspective(OffAxis& o, bool nearAtPlane, float nearOffset) {
    o.va = o.pa - o.pe;
    o.vb = o.pb - o.pe;
    o.vc = o.pc - o.pe;
    o.vr = o.pb - o.pa;
    o.vu = o.pc - o.pa;
    o.flipped = false;
    if (Vector3::Dot(-Vector3::Cross(o.va, o.vc), o.vb) < 0) {
        // The eye is behind the plane: flip the up axis so the plane's x axis keeps its direction.
        o.flipped = true;
        o.vu = -o.vu;
        // The old upper-left corner becomes the lower-left one. It must be read before pc is
        // overwritten, and since vu is already negated, pc ends up at the old pa.
        o.pa = o.pc;
        o.pb = o.pa + o.vr;
        o.pc = o.pa + o.vu;
        o.va = o.pa - o.pe;
        o.vb = o.pb - o.pe;
        o.vc = o.pc - o.pe;
    }
    // The edges are normalized only now, because the flip above rebuilds pb and pc from their full
    // lengths.
    o.vr.Normalize();
    o.vu.Normalize();
    o.vn = (-Vector3::Cross(o.vr, o.vu)).normalized();
    o.d = -Vector3::Dot(o.va, o.vn);
    if (nearAtPlane) o.n = o.d + nearOffset;
    // An eye on the plane (d = 0) or a near plane at or behind the eye gives an infinite or NaN frustum.
    if (!(std::fabs(o.d) >= 1e-6f) || !(o.n > 0.0f) || !(o.f > o.n)) return false;
    // Similar triangles scale the extents from the rectangle's plane to the near plane. For a
    // rectangle 2 wide, centred before an eye 4 away, with n = 1, k is 0.25, l is -0.25 and r is
    // 0.25, so p(0, 0) becomes 2 / 0.5 = 4.
    float k = o.n / o.d;
    o.l = Vector3::Dot(o.vr, o.va) * k;
    o.r = Vector3::Dot(o.vr, o.vb) * k;
    o.b = Vector3::Dot(o.vu, o.va) * k;
    o.t = Vector3::Dot(o.vu, o.vc) * k;
    // A rectangle without width or height would divide by zero below. The negated comparison makes
    // NaN fail as well.
    if (!(std::fabs(o.r - o.l) > 1e-9f) || !(std::fabs(o.t - o.b) > 1e-9f)) return false;
    Matrix4x4 p = Matrix4x4::zero();
    p(0, 0) = 2 * o.n / (o.r - o.l);
    p(0, 2) = (o.r + o.l) / (o.r - o.l);
    p(1, 1) = 2 * o.n / (o.t - o.b);
    p(1, 2) = (o.t + o.b) / (o.t - o.b);
    // The view looks along negative z: these two terms map z = -n to depth -1 and z = -f to depth
    // 1.
    p(2, 2) = (o.f + o.n) / (o.n - o.f);
    p(2, 3) = 2 * o.f * o.n / (o.n - o.f);
    p(3, 2) = -1;
    Matrix4x4 rm = Matrix4x4::zero();
    // The rows are the rectangle's own axes, so rm turns world directions into them. It applies
    // after tm has moved the eye to the origin, giving p * rm * tm.
    rm.SetRow(0, Vector4(o.vr.x, o.vr.y, o.vr.z, 0));
    rm.SetRow(1, Vector4(o.vu.x, o.vu.y, o.vu.z, 0));
    rm.SetRow(2, Vector4(o.vn.x, o.vn.y, o.vn.z, 0));
    rm(3, 3) = 1;
    // The matrices are assigned only after the last failure return, so a failed call leaves the
    // previous ones usable.
    o.p = p;
    o.rm = rm;
    o.tm = Matrix4x4::Translate(-o.pe);
    return true;
}

namespace {
// Instance ids (never reused), pruned of destroyed cameras whenever one is added.
std::unordered_set<int>& ReflectionCameras() {
    static std::unordered_set<int> ids;
    return ids;
}
}  // namespace

void PlanarReflection::MarkReflectionCamera(const vessa::Camera* cam) {
    if (!cam) return;
    auto& ids = ReflectionCameras();
    for (auto it = ids.begin(); it != ids.end();)
        it = vessa::Object::FindByInstanceID(*it) ? std::next(it) : ids.erase(it);
    ids.insert(cam->GetInstanceID());
}

vessa::Camera* PlanarReflection::ChildReflectionCamera(vessa::GameObject& parent, const std::string& name) {
    vessa::GameObject* go = nullptr;
    for (vessa::Transform* child : parent.transform()->children()) {
        // Only direct children are searched, and the first one with the name is used.
        if (child->gameObject() && child->gameObject()->name() == name) {
            go = child->gameObject();
            break;
        }
    }
    if (!go) {
        go = vessa::GameObject::Create(name);
        go->transform()->SetParent(parent.transform(), false);
        go->transform()->set_localPosition(Vector3::zero());
        go->transform()->set_localRotation(vessa::Quaternion::identity());
        go->transform()->set_localScale(Vector3::one());
    }
    vessa::Camera* refl = GameObjectExtend::TryGetComponent<vessa::Camera>(go);
    // Marking happens on every call, so a child that already existed is covered too; inserting an
    // id again has no effect.
    if (refl) MarkReflectionCamera(refl);
    return refl;
}

bool PlanarReflection::IsReflectionCamera(const vessa::Camera* cam) {
    return cam && ReflectionCameras().count(cam->GetInstanceID()) != 0;
}

PlanarReflection::InvertCulling::InvertCulling() : previous_(vessa::GL::invertCulling()) {
    vessa::GL::set_invertCulling(true);
}

PlanarReflection::InvertCulling::~InvertCulling() {
    // Restoring the saved value rather than false lets guards nest: an inner one leaves the
    // winding inverted for the outer.
    vessa::GL::set_invertCulling(previous_);
}
