#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestUtil.h"

using namespace vessa;
using vessa::test::Near;

namespace {

// Contains takes the minimum edges and leaves out the maximum ones, so tiled rects never both claim a
// point; Overlaps ignores rects that only touch.
TEST(Rect, ContainsAndOverlapsEdges) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_TRUE(Near(r.center(), Vector2(25, 40)));
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));
    EXPECT_FALSE(r.Contains(Vector2(40, 30)));
    EXPECT_FALSE(r.Contains(Vector2(20, 60)));
    EXPECT_TRUE(r.Contains(Vector2(39.9f, 59.9f)));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == Rect(1, 2, 3, 6));
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Overlaps(Rect(20, 30, 1, 1)));
    EXPECT_TRUE(inverted.Overlaps(Rect(20, 30, 1, 1), true));
    EXPECT_TRUE(inverted.Contains(Vector3(20, 30, 0), true));
}

// Moving one edge keeps the opposite one; moving the centre keeps the size.
TEST(Rect, EdgeSetters) {
    Rect r(0, 0, 10, 10);
    r.SetXMin(4);
    EXPECT_TRUE(r == Rect(4, 0, 6, 10));
    r.SetYMax(3);
    EXPECT_TRUE(r == Rect(4, 0, 6, 3));
    r.SetCenter(Vector2(0, 0));
    EXPECT_TRUE(r == Rect(-3, -1.5f, 6, 3));
}

struct RayCase {
    const char* name;
    Vector3 origin, direction;
    bool hit;
    float distance;
};

// The slab test against a 2x2x2 box at the origin: hits from outside report the entry distance in
// world units (whatever the direction's length), boxes behind the ray are missed, a ray starting
// inside hits at 0, and rays parallel to a face only hit inside that slab.
TEST(Bounds, IntersectRay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RayCase cases[] = {
        {"straight in", {-5, 0, 0}, {1, 0, 0}, true, 4},
        {"pointing away", {-5, 0, 0}, {-1, 0, 0}, false, 0},
        {"from inside", {0.5f, 0.5f, 0}, {0, 0, 1}, true, 0},
        {"parallel outside", {-5, 2, 0}, {1, 0, 0}, false, 0},
        {"grazing a face", {-5, 1, 0}, {1, 0, 0}, true, 4},
        {"through an edge", {-5, -5, 0}, {1, 1, 0}, true, 4 * std::sqrt(2.0f)},
        {"long direction", {0, 0, -9}, {0, 0, 10}, true, 8},
        {"passes above", {-5, 0, 0}, {1, 0.3f, 0}, false, 0},
        {"diagonal in", {3, 3, 3}, {-1, -1, -1}, true, 2 * std::sqrt(3.0f)},
        {"zero direction outside", {5, 0, 0}, {0, 0, 0}, false, 0},
        {"zero direction inside", {0, 0, 0}, {0, 0, 0}, true, 0},
        {"NaN origin", {nan, 0, 0}, {1, 0, 0}, false, 0},
    };
    Bounds box(Vector3::zero(), Vector3(2, 2, 2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float d = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.origin, c.direction, &d), c.hit);
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
        if (c.direction.sqrMagnitude() > 0) {
            EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction)), c.hit);
        }
    }
    Bounds off(Vector3(10, 0, 0), Vector3(2, 4, 6));
    float d = 0;
    EXPECT_TRUE(off.IntersectRay(Ray(Vector3::zero(), Vector3::right()), &d));
    EXPECT_NEAR(d, 9.0f, 1e-5f);
}

// Size is the full size (extents are half), Encapsulate grows to cover points and boxes, Contains and
// Intersects include the faces, and the closest point / squared distance are zero inside.
TEST(Bounds, ShapeQueries) {
    Bounds b(Vector3(1, 1, 1), Vector3(2, 4, 6));
    EXPECT_TRUE(Near(b.extents, Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(b.min(), Vector3(0, -1, -2)));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 3, 4)));
    EXPECT_TRUE(b.Contains(Vector3(2, 3, 4)));
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 3, 4)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(3, 1, 1), Vector3(2, 2, 2))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(3.5f, 1, 1), Vector3(2, 2, 2))));
    EXPECT_TRUE(Near(b.ClosestPoint(Vector3(5, 1, -10)), Vector3(2, 1, -2)));
    EXPECT_NEAR(b.SqrDistance(Vector3(5, 1, -10)), 9.0f + 64.0f, 1e-4f);
    EXPECT_EQ(b.SqrDistance(Vector3(1, 1, 1)), 0.0f);

    Bounds e(Vector3::zero(), Vector3::zero());
    e.Encapsulate(Vector3(2, -1, 0));
    e.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(e.min(), Vector3(-1, -1, 0)));
    EXPECT_TRUE(Near(e.max(), Vector3(2, 1, 6)));
    e.Expand(2);
    EXPECT_TRUE(Near(e.size(), Vector3(5, 4, 8)));
}

// Ray directions are normalised so GetPoint measures world distance.
TEST(Ray, DirectionIsNormalised) {
    Ray r(Vector3(1, 0, 0), Vector3(0, 0, 10));
    EXPECT_TRUE(Near(r.direction, Vector3::forward()));
    EXPECT_TRUE(Near(r.GetPoint(3), Vector3(1, 0, 3)));
}

// Plane distances are signed by the normal; Raycast reports the distance, rejects planes behind the
// origin and parallel rays.
TEST(Plane, DistanceSideAndRaycast) {
    Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));  // y = 3, normal up
    EXPECT_NEAR(p.GetDistanceToPoint(Vector3(5, 10, 1)), 7.0f, 1e-5f);
    EXPECT_TRUE(p.GetSide(Vector3(0, 4, 0)));
    EXPECT_FALSE(p.GetSide(Vector3(0, 2, 0)));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane(Vector3(1, 9, 2)), Vector3(1, 3, 2)));

    float enter = -1;
    EXPECT_TRUE(p.Raycast(Ray(Vector3::zero(), Vector3(0, 1, 1)), &enter));
    EXPECT_NEAR(enter, 3.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(p.Raycast(Ray(Vector3::zero(), Vector3::down()), &enter));
    EXPECT_NEAR(enter, -3.0f, 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray(Vector3::zero(), Vector3::right()), &enter));
    EXPECT_EQ(enter, 0.0f);

    Plane tri(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(tri.normal, Vector3::back()));
}

}  // namespace
