#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

using namespace vessa;
using vessa::test::Near;
using vessa::test::SameRotation;

namespace {

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tol)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m(r, c);
    return ::testing::AssertionSuccess();
}

// Storage is column-major with (row, column) access, and translation lives in column 3: code that
// uploads m[] to a shader or reads m(0, 3) depends on this layout.
TEST(Matrix4x4, ColumnMajorLayout) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 6, 7));
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_EQ(t(2, 3), 7.0f);
    EXPECT_TRUE(Near(t.GetColumn(3), Vector4(5, 6, 7, 1)));
    EXPECT_TRUE(Near(t.GetRow(0), Vector4(1, 0, 0, 5)));
    EXPECT_TRUE(Near(t.GetPosition(), Vector3(5, 6, 7)));
    Matrix4x4 s;
    s.SetColumn(1, Vector4(1, 2, 3, 4));
    EXPECT_EQ(s(2, 1), 3.0f);
    EXPECT_EQ(s.transpose()(1, 2), 3.0f);
    EXPECT_TRUE(Matrix4x4().isIdentity());
    // A * B applies B first: translate after scaling moves by the unscaled offset.
    Matrix4x4 ts = Matrix4x4::Translate(Vector3(1, 0, 0)) * Matrix4x4::Scale(Vector3(2, 2, 2));
    EXPECT_TRUE(Near(ts.MultiplyPoint3x4(Vector3(1, 0, 0)), Vector3(3, 0, 0)));
}

struct TrsCase {
    Vector3 pos, euler, scale;
};

const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, -2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-10, 5, 0.5f}, {-80, 170, 5}, {2, 0.5f, 3}},
    {{100, 200, -300}, {90, 0, 0}, {0.1f, 0.1f, 0.1f}},
    {{0, 1, 0}, {12, -34, 56}, {-1, 2, 1}},
    {{3, 3, 3}, {0, 90, 0}, {1, -4, 2}},
};

// TRS times its inverse is the identity, for rotations, non-uniform and mirroring scales; a wrong
// cofactor or transposed inverse fails this.
TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(::testing::Message() << "pos " << c.pos << " euler " << c.euler << " scale " << c.scale);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        // Float products of large translations by large inverse scales carry proportionate rounding.
        float minScale = Mathf::Min(std::fabs(c.scale.x), std::fabs(c.scale.y), std::fabs(c.scale.z));
        float tol = 1e-4f + 1e-6f * c.pos.magnitude() / minScale;
        EXPECT_TRUE(NearIdentity(m * m.inverse(), tol));
        EXPECT_TRUE(NearIdentity(m.inverse() * m, tol));
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
}

// TRS applies scale, then rotation, then translation; decomposing it gives back the parts (a mirrored
// matrix reports the mirror in x with a matching proper rotation).
TEST(Matrix4x4, TrsComposesAndDecomposes) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(::testing::Message() << "pos " << c.pos << " euler " << c.euler << " scale " << c.scale);
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
        Vector3 p(0.5f, -1.5f, 2.0f);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + q * Vector3::Scale(c.scale, p), 1e-3f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-3f));
        Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale());
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt.m[i], m.m[i], 1e-3f) << i;
        if (c.scale.x > 0 && c.scale.y > 0 && c.scale.z > 0) {
            EXPECT_TRUE(SameRotation(m.rotation(), q));
            EXPECT_TRUE(Near(m.lossyScale(), c.scale));
        }
    }
}

// A singular matrix inverts to zero instead of infinities.
TEST(Matrix4x4, SingularInverseIsZero) {
    Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
}

// The perspective projection maps the view frustum onto the OpenGL clip cube: the near plane to
// z = -1, the far plane to z = +1, the frustum's edges to x, y = +/-1, with w = -z_view.
TEST(Matrix4x4, PerspectiveMapsFrustumToNdc) {
    const float fov = 60, aspect = 1.5f, zn = 0.3f, zf = 1000;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zn, zf);
    const float h = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, -zn}, {0, 0, -1}},
        {{0, 0, -zf}, {0, 0, 1}},
        {{zn * h * aspect, zn * h, -zn}, {1, 1, -1}},
        {{-zf * h * aspect, -zf * h, -zf}, {-1, -1, 1}},
        {{2 * h * aspect * 0.5f, 0, -2}, {0.5f, 0, 2 * (1 / zn - 1 / 2.0f) / (1 / zn - 1 / zf) - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view);
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 2e-4f));
        Vector4 clip = p * Vector4(c.view.x, c.view.y, c.view.z, 1);
        EXPECT_NEAR(clip.w, -c.view.z, 1e-4f);
    }
}

// The orthographic projection maps the box corners to the clip cube corners (near to z = -1).
TEST(Matrix4x4, OrthoMapsBoxToNdc) {
    Matrix4x4 o = Matrix4x4::Ortho(-2, 4, -1, 3, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-2, -1, -0.5f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 3, -10)), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(1, 1, -5.25f)), Vector3(0, 0, 0)));
    EXPECT_EQ(o(3, 3), 1.0f);
}

// LookAt places the object at from with +z towards to; its inverse is the matching view transform.
TEST(Matrix4x4, LookAtFacesTarget) {
    Vector3 from(1, 2, 3), to(4, 2, 7);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.GetPosition(), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), (to - from).normalized()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up()));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(to), Vector3(0, 0, 5)));
}

}  // namespace
