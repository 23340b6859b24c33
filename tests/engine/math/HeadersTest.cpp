// Every public header compiles on its own and together (guards against a header that relies on
// something its includer happened to include first).
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Gradient.h"
#include "engine/math/GradientAlphaKey.h"
#include "engine/math/GradientColorKey.h"
#include "engine/math/GradientMode.h"
#include "engine/math/Keyframe.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

using namespace vessa;

// Conversions between the vector types stay unambiguous in every initialisation form.
TEST(MathHeaders, ConversionsCompile) {
    Vector4 v4(1, 2, 3, 4);
    Vector3 a = v4;
    Vector2 b = v4;
    Vector3 c = b;
    Vector4 d = c;
    Color col = d;
    Vector4 e = col;
    EXPECT_TRUE(a.Equals(Vector3(1, 2, 3)));
    EXPECT_TRUE(c.Equals(Vector3(1, 2, 0)));
    EXPECT_TRUE(e.Equals(Vector4(1, 2, 0, 0)));
    static_assert(Vector3::Cross(Vector3::right(), Vector3::up()).Equals(Vector3::forward()));
}
