// The level arithmetic as tables: size, distance, LOD bias and field of view to a level for scenery
// and instanced volumes, the model form, the IEEE edge cases (distance 0 is level 0, NaN is the
// maximum level) and the half-even rounding of fade values.
#include "render/scene/LodLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kThresholds[] = {1.0f, 0.7f, 0.4f};

// Guards against a wrong clamp range, bias applied the wrong way round, or the field of view read
// in radians; h = clamp(size) * 0.5 / ((d / bias) * tan(fov / 2)).
TEST(LodLevelsTest, SceneryAndInstancedLevels) {
    const float t60 = std::tan(30.0f * 0.017453292f);  // 0.577
    struct Row {
        float size, maxSize, d, bias, fov;
        int level;  // maxLod is 9, so "below every threshold" is told apart from level 2
    } rows[] = {
        {20, 30, 17.0f, 1, 60, 0},   // h = 10 / (17 * 0.577) = 1.019
        {20, 30, 17.4f, 1, 60, 1},   // 0.995
        {20, 30, 24.0f, 1, 60, 1},   // 0.722
        {20, 30, 25.0f, 1, 60, 2},   // 0.693
        {20, 30, 44.0f, 1, 60, 9},   // 0.394: below every threshold
        {20, 30, 34.0f, 2, 60, 0},   // bias 2 halves the distance: 1.019
        {5, 30, 8.0f, 1, 60, 0},     // size clamped up to 10: 1.083
        {100, 30, 25.0f, 1, 60, 0},  // scenery clamps 100 to 30: 1.039
        {100, 50, 40.0f, 1, 60, 0},  // grass clamps it to 50: 1.083
        {100, 30, 40.0f, 1, 60, 2},  // scenery at the same place: 0.65
        {20, 30, 17.0f, 1, 90, 2},   // a wider view makes it smaller: 0.588
    };
    for (const Row& r : rows) {
        float h = LodLevels::SceneRelativeHeight(r.size, r.maxSize, r.d, r.bias, LodLevels::HalfAngle(r.fov));
        EXPECT_EQ(LodLevels::Level(kThresholds, 9, h), r.level) << "size " << r.size << " d " << r.d;
    }
    EXPECT_NEAR(LodLevels::HalfAngle(60), t60, 1e-6);
}

// Guards against fast-math style shortcuts: a volume at the reference point has h = +inf and level
// 0; a NaN height (0/0 from a zero bias at distance 0) reaches no threshold and gives the maximum.
TEST(LodLevelsTest, IeeeEdges) {
    float h0 = LodLevels::SceneRelativeHeight(20, 30, 0, 1, LodLevels::HalfAngle(60));
    EXPECT_TRUE(std::isinf(h0));
    EXPECT_EQ(LodLevels::Level(kThresholds, 2, h0), 0);
    float nan = LodLevels::SceneRelativeHeight(20, 30, 0, 0, LodLevels::HalfAngle(60));
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(LodLevels::Level(kThresholds, 7, nan), 7);
    EXPECT_EQ(LodLevels::Level(kThresholds, 2, std::numeric_limits<float>::quiet_NaN()), 2);
    // Thresholds are inclusive.
    EXPECT_EQ(LodLevels::Level(kThresholds, 2, 1.0f), 0);
    EXPECT_EQ(LodLevels::Level(kThresholds, 2, 0.7f), 1);
    EXPECT_EQ(LodLevels::Level(kThresholds, 5, 0.4f), 2);
    EXPECT_EQ(LodLevels::Level(kThresholds, 5, 0.39f), 5);
    EXPECT_EQ(LodLevels::Level({}, 3, 100.0f), 3);
}

// Guards against the model form using the field of view, or dividing the wrong way: h = minDistance
// * bias * size / d; size 0 gives 0 (the maximum level).
TEST(LodLevelsTest, ModelRelativeHeight) {
    EXPECT_FLOAT_EQ(LodLevels::ModelRelativeHeight(5, 2, 10, 1), 1.0f);
    EXPECT_FLOAT_EQ(LodLevels::ModelRelativeHeight(5, 2, 10, 2), 2.0f);
    EXPECT_FLOAT_EQ(LodLevels::ModelRelativeHeight(5, 2, 20, 1), 0.5f);
    EXPECT_EQ(LodLevels::ModelRelativeHeight(5, 0, 20, 1), 0.0f);
    EXPECT_TRUE(std::isinf(LodLevels::ModelRelativeHeight(5, 2, 0, 1)));
}

// Guards against rounding halves up (0.25 -> 0.3) or rounding in float: binary halves go to the even
// tenth; values just below a half in float (0.35f is 0.34999999, 0.45f 0.44999999) go down.
TEST(LodLevelsTest, RoundTenthHalvesToEven) {
    struct Row {
        float in, out;
    } rows[] = {{0.25f, 0.2f}, {0.75f, 0.8f}, {0.125f, 0.1f}, {0.625f, 0.6f}, {0.35f, 0.3f}, {0.45f, 0.4f},
                {0.05f, 0.1f}, {0.0f, 0.0f},  {1.0f, 1.0f},   {0.96f, 1.0f},  {0.9f, 0.9f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(LodLevels::RoundTenth(r.in), r.out) << r.in;
}

}  // namespace
