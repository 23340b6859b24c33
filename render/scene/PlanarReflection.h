// The planar reflection operations shared by the water reflections and the mirrors: the plane of a
// surface, the reflection matrix of a plane, a plane in a camera's view space, the oblique near-plane
// projection that clips away what lies behind the plane, the reflected camera orientation (with the
// half-degree nudge that keeps a reflected camera from looking exactly along its original), and the
// off-axis projection through the corners of a planar rectangle (generalized perspective).
//
// Everything here is pure maths on the engine's types. Degenerate inputs never produce NaN: an
// oblique projection whose clip plane cannot be folded in returns the projection unchanged, and an
// off-axis projection with the eye on the plane or a near plane at or behind the eye reports failure
// so the caller keeps its last frame's matrices. The two scope guards below restore what reflection
// renders change (the culling winding, a component's "inside a reflection" flag) even when a nested
// render throws.
#pragma once

#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vessa {
class Camera;
class GameObject;
class Transform;
}  // namespace vessa

class PlanarReflection {
public:
    // 1 above zero, -1 below, 0 at zero.
    static float Sgn(float a);
    // The plane (n, -dot(n, pos) - offset) through pos shifted by offset along the unit normal n.
    static vessa::Vector4 Plane(const vessa::Vector3& pos, const vessa::Vector3& normal, float offset);
    // The 4x4 reflection across the plane (a, b, c, d) whose (a, b, c) is a unit normal.
    static vessa::Matrix4x4 CalculateReflectionMatrix(const vessa::Vector4& plane);
    // The plane through pos + normal * offset facing normal * sideSign, in the view space of
    // `worldToCamera`: (cn, -dot(cp, cn)).
    static vessa::Vector4 CameraSpacePlane(const vessa::Matrix4x4& worldToCamera, const vessa::Vector3& pos,
                                           const vessa::Vector3& normal, float sideSign, float offset);
    static vessa::Vector4 CameraSpacePlane(const vessa::Camera& cam, const vessa::Vector3& pos,
                                           const vessa::Vector3& normal, float sideSign, float offset);
    // `projection` with its near plane replaced by the view-space plane `clipPlane`. Callers pass the
    // rendering camera's projection (a reflection camera's own is already oblique). A plane through
    // the eye cannot be folded in: the projection comes back unchanged.
    static vessa::Matrix4x4 CalculateObliqueMatrix(const vessa::Matrix4x4& projection,
                                                   const vessa::Vector4& clipPlane);
    // Euler angles (x, y, z) of a camera mirrored in a horizontal plane: (-x, y, z).
    static vessa::Vector3 ReflectedEuler(const vessa::Vector3& euler);
    // Turns `refl` to the reflected orientation of `cam`; when that leaves both looking along the same
    // line (1 - |dot of the forwards| <= 0.001) the pitch is nudged by half a degree.
    static void ApplyReflectedOrientation(vessa::Transform& refl, const vessa::Transform& cam);

    // Generalized perspective projection through a planar rectangle seen from an eye.
    struct OffAxis {
        // In: the lower-left, lower-right and upper-left corners and the eye (world space), near, far.
        vessa::Vector3 pa, pb, pc, pe;
        float n = 0.3f, f = 1000;
        // Out (the corners after the flip for an eye behind the plane).
        vessa::Vector3 va, vb, vc, vr, vu, vn;
        float d = 0, l = 0, r = 0, b = 0, t = 0;
        bool flipped = false;
        vessa::Matrix4x4 p, rm, tm;
    };
    // Fills the extents and matrices of `o`; with `nearAtPlane` the near plane is moved to the eye's
    // distance to the plane plus `nearOffset` first. False (outputs partly filled, matrices untouched)
    // when the eye is on the plane or the near plane is not in front of the eye.
    static bool GeneralizedPerspective(OffAxis& o, bool nearAtPlane = false, float nearOffset = 0);

    // Cameras made by the reflection components. A reflection camera never triggers a reflection
    // itself: that keeps nested renders bounded (one level) and keeps a camera from rendering into
    // the target it is rendering.
    static void MarkReflectionCamera(const vessa::Camera* cam);
    static bool IsReflectionCamera(const vessa::Camera* cam);
    // The camera of the child of `parent` named `name`, marked as a reflection camera. The child is
    // made (at the parent's origin, unrotated, unscaled) when there is none, and given a camera when
    // it has none; none when it cannot take one.
    static vessa::Camera* ChildReflectionCamera(vessa::GameObject& parent, const std::string& name);

    // Inverts the culling winding for its lifetime and restores the previous winding after.
    class InvertCulling {
    public:
        InvertCulling();
        ~InvertCulling();
        InvertCulling(const InvertCulling&) = delete;
        InvertCulling& operator=(const InvertCulling&) = delete;

    private:
        bool previous_;
    };

    // Sets a flag for its lifetime and clears it after, also when a render throws.
    class FlagScope {
    public:
        explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~FlagScope() { flag_ = false; }
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;

    private:
        bool& flag_;
    };
};
