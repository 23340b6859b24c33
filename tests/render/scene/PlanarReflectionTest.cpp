// The planar reflection maths shared by the water and the mirrors: the reflection matrix is its own
// inverse and mirrors across the plane; the oblique projection puts the water plane at NDC z = -1 and
// clips what lies below it; the off-axis projection maps the plane's corners to the NDC corners, also
// from behind the plane; degenerate inputs give no NaN; the reflected orientation and its nudge.
#include "render/scene/PlanarReflection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/time/Clock.h"

namespace {

using vessa::Matrix4x4;
using vessa::Vector3;
using vessa::Vector4;
using PR = PlanarReflection;

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

Vector3 Ndc(const Matrix4x4& clipFromWorld, const Vector3& p) {
    Vector4 c = clipFromWorld * Vector4(p.x, p.y, p.z, 1);
    return Vector3(c.x / c.w, c.y / c.w, c.z / c.w);
}

// Guards against a wrong sign or a transposed row in the reflection matrix: reflecting twice is the
// identity for tilted planes too, and a point reflects across y = h to 2h - y.
TEST(PlanarReflectionTest, ReflectionMatrix) {
    const Vector3 normals[] = {{0, 1, 0}, {1, 0, 0}, Vector3(1, 2, -0.5f).normalized(), {0, 0, -1}};
    for (const Vector3& n : normals) {
        Matrix4x4 R = PR::CalculateReflectionMatrix(PR::Plane(Vector3(0.5f, -2, 3), n, 0.07f));
        ExpectNear(R * R, Matrix4x4::identity());
    }
    for (float h : {0.0f, 1.5f, -4.0f}) {
        Matrix4x4 R = PR::CalculateReflectionMatrix(PR::Plane(Vector3(7, h, 3), Vector3::up(), 0));
        Vector3 p = R.MultiplyPoint(Vector3(2, 10, -3));
        EXPECT_NEAR(p.x, 2, 1e-4f);
        EXPECT_NEAR(p.y, 2 * h - 10, 1e-4f);
        EXPECT_NEAR(p.z, -3, 1e-4f);
    }
    // The offset moves the plane along the normal, as CameraSpacePlane moves the clip plane.
    Matrix4x4 R = PR::CalculateReflectionMatrix(PR::Plane(Vector3::zero(), Vector3::up(), 0.5f));
    EXPECT_NEAR(R.MultiplyPoint(Vector3(0, 1, 0)).y, 0.0f, 1e-5f);
    EXPECT_EQ(PR::Sgn(2.5f), 1.0f);
    EXPECT_EQ(PR::Sgn(-0.1f), -1.0f);
    EXPECT_EQ(PR::Sgn(0.0f), 0.0f);
}

// Guards against the oblique near plane landing anywhere but on the water: with the reflection
// camera's matrices as the water builds them, points of the plane project to NDC z = -1, points
// above it inside the depth range, points below it in front of the near plane (clipped). The
// rendering camera's projection is the input; the result stays finite for a degenerate plane.
TEST(PlanarReflectionTest, ObliqueClipPlaneAtTheWater) {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    vessa::GameObject* go = vessa::GameObject::Create("Main");
    auto* cam = go->AddComponent<vessa::Camera>();
    go->transform()->set_position(Vector3(1, 6, -12));
    go->transform()->LookAt(Vector3(0, 0, 0));
    const float h = 0.5f, offset = 0.07f;
    Vector3 pos(0, h, 0), n = Vector3::up();
    Matrix4x4 R = PR::CalculateReflectionMatrix(PR::Plane(pos, n, offset));
    Matrix4x4 view = cam->worldToCameraMatrix() * R;
    Vector4 clip = PR::CameraSpacePlane(view, pos, n, 1, offset);
    Matrix4x4 proj = PR::CalculateObliqueMatrix(cam->projectionMatrix(), clip);
    Matrix4x4 vp = proj * view;
    for (Vector3 p : {Vector3(0, h + offset, 0), Vector3(3, h + offset, 4), Vector3(-2, h + offset, 9)})
        EXPECT_NEAR(Ndc(vp, p).z, -1.0f, 1e-3f) << p.x << "," << p.z;
    float above = Ndc(vp, Vector3(0, h + 2, 3)).z;
    EXPECT_GT(above, -1.0f);
    EXPECT_LT(above, 1.0f);
    EXPECT_LT(Ndc(vp, Vector3(0, h - 2, 3)).z, -1.0f) << "below the water: clipped";

    Matrix4x4 same = PR::CalculateObliqueMatrix(cam->projectionMatrix(), Vector4(0, 0, 0, 0));
    ExpectNear(same, cam->projectionMatrix(), 0);
}

// Guards against the off-axis projection missing the plane's corners, flipping the image for an eye
// behind the plane, or producing an infinite frustum for an eye on the plane.
TEST(PlanarReflectionTest, OffAxisThroughThePlaneCorners) {
    struct Row {
        const char* what;
        Vector3 eye;
        bool flipped;
    };
    const Row rows[] = {{"above, centred", {0, 5, 0}, false},
                        {"above, off-axis", {3, 2, -4}, false},
                        {"below the plane", {1, -3, 2}, true}};
    for (const Row& row : rows) {
        PR::OffAxis o;
        o.pa = Vector3(-5, 0, -5);
        o.pb = Vector3(5, 0, -5);
        o.pc = Vector3(-5, 0, 5);
        o.pe = row.eye;
        o.n = 0.3f;
        o.f = 100;
        ASSERT_TRUE(PR::GeneralizedPerspective(o)) << row.what;
        EXPECT_EQ(o.flipped, row.flipped) << row.what;
        Matrix4x4 vp = o.p * o.rm * o.tm;
        Vector3 a = Ndc(vp, o.pa), b = Ndc(vp, o.pb), c = Ndc(vp, o.pc);
        EXPECT_NEAR(a.x, -1, 1e-4f) << row.what;
        EXPECT_NEAR(a.y, -1, 1e-4f) << row.what;
        EXPECT_NEAR(b.x, 1, 1e-4f) << row.what;
        EXPECT_NEAR(b.y, -1, 1e-4f) << row.what;
        EXPECT_NEAR(c.x, -1, 1e-4f) << row.what;
        EXPECT_NEAR(c.y, 1, 1e-4f) << row.what;
        EXPECT_GT(o.d, 0) << row.what;
        // The plane's x axis keeps its direction: the lower-right corner is still to the +x side.
        EXPECT_GT(o.pb.x, o.pa.x) << row.what;
    }
    PR::OffAxis on;
    on.pa = Vector3(-5, 0, -5);
    on.pb = Vector3(5, 0, -5);
    on.pc = Vector3(-5, 0, 5);
    on.pe = Vector3(1, 0, 1);
    EXPECT_FALSE(PR::GeneralizedPerspective(on)) << "eye on the plane";
    PR::OffAxis nearBehind = on;
    nearBehind.pe = Vector3(0, 0.005f, 0);
    EXPECT_FALSE(PR::GeneralizedPerspective(nearBehind, true, -0.01f)) << "near plane behind the eye";
    PR::OffAxis nearAt = on;
    nearAt.pe = Vector3(0, 2, 0);
    ASSERT_TRUE(PR::GeneralizedPerspective(nearAt, true, -0.01f));
    EXPECT_NEAR(nearAt.n, 1.99f, 1e-5f);
}

// Guards against the reflected orientation keeping the rendering camera's exact direction: a level
// or straight-down camera gets its pitch nudged half a degree; a tilted one is mirrored exactly.
TEST(PlanarReflectionTest, ReflectedOrientationAndNudge) {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    vessa::Transform* cam = vessa::GameObject::Create("Cam")->transform();
    vessa::Transform* refl = vessa::GameObject::Create("Refl")->transform();
    struct Row {
        Vector3 euler;
        float reflectedPitch;  // degrees, in [-180, 180)
    };
    const Row rows[] = {{{30, 40, 0}, -30}, {{0, 75, 0}, -0.5f}, {{90, 0, 0}, -90.5f}, {{-20, 10, 5}, 20}};
    for (const Row& row : rows) {
        cam->set_eulerAngles(row.euler);
        PR::ApplyReflectedOrientation(*refl, *cam);
        // Compare directions: Euler angles come back normalised.
        vessa::Quaternion want =
            vessa::Quaternion::Euler(row.reflectedPitch, cam->eulerAngles().y, cam->eulerAngles().z);
        Vector3 f = refl->forward(), w = want * Vector3::forward();
        EXPECT_NEAR(Vector3::Dot(f, w), 1.0f, 1e-5f) << row.euler.x;
        EXPECT_GT(1.0f - std::fabs(Vector3::Dot(f, cam->forward())), 1e-5f) << row.euler.x;
    }
    EXPECT_EQ(PR::ReflectedEuler(Vector3(10, 20, 30)).x, -10);
}

// Guards against the culling winding staying inverted after a reflection pass.
TEST(PlanarReflectionTest, ScopesRestore) {
    bool flag = false;
    vessa::GL::set_invertCulling(false);
    try {
        PR::InvertCulling invert;
        PR::FlagScope inside(flag);
        EXPECT_TRUE(vessa::GL::invertCulling());
        EXPECT_TRUE(flag);
        throw std::runtime_error("render failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(vessa::GL::invertCulling());
    EXPECT_FALSE(flag);
}

}  // namespace
