// The surface-choosing rules on their own, fed hits in every order.
#include "script_api/spatial/SurfaceRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Game::Vek {
namespace {

std::vector<vessa::RaycastHit> At(std::vector<float> heights) {
    std::vector<vessa::RaycastHit> hits(heights.size());
    for (size_t i = 0; i < heights.size(); ++i) hits[i].point = {0, heights[i], 0};
    return hits;
}

float HeightOf(const std::vector<vessa::RaycastHit>& hits, int i) {
    return i < 0 ? -99999.0f : hits[i].point.y;
}

// Guards against a rule whose answer depends on the order the physics engine reports hits in
// (which is not defined), where the answer itself is unique.
TEST(SurfaceRulesTest, AnswersDoNotDependOnOrder) {
    std::vector<float> heights = {0, 5, 12, -3};
    std::sort(heights.begin(), heights.end());
    do {
        auto hits = At(heights);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Highest(hits)), 12);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Nearest(hits, 4, 2)), 5);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Nearest(hits, 8, 2)), -99999);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Farthest(hits, 4, 10)), 12);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Farthest(hits, 4, 7.5f)), -3);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Farthest(hits, 4, 5)), 0);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Directional(hits, 4, 10, 1)), 0);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Directional(hits, 4, 10, 3)), 5);
        EXPECT_EQ(HeightOf(hits, SurfaceRules::Directional(hits, 5, 10, 5)), 5);
        EXPECT_TRUE(SurfaceRules::AnyWithin(hits, -4, 1));
        EXPECT_FALSE(SurfaceRules::AnyWithin(hits, 8, 2));
        EXPECT_TRUE(SurfaceRules::AnyPasses(hits, 12, 0, 4));
        EXPECT_FALSE(SurfaceRules::AnyPasses(hits, 12, 100, 3));
    } while (std::next_permutation(heights.begin(), heights.end()));
}

// Guards against ties going to anything but the earliest reported hit (surface 4, maxDis 1: heights
// 3 and 5 are equally near).
TEST(SurfaceRulesTest, TiesGoToTheEarliestHit) {
    struct Case {
        std::vector<float> heights;
        int highest, nearest, farthest, below, above;  // below: method 2, above: method 4
    } cases[] = {
        {{3, 5}, 1, 0, 0, 0, 1},
        {{5, 3}, 0, 0, 0, 1, 0},
        {{5, 3, 5}, 0, 0, 0, 1, 0},
        {{3, 5, 3}, 1, 0, 0, 0, 1},
    };
    for (auto& c : cases) {
        auto hits = At(c.heights);
        EXPECT_EQ(SurfaceRules::Highest(hits), c.highest);
        EXPECT_EQ(SurfaceRules::Nearest(hits, 4, 1), c.nearest);
        EXPECT_EQ(SurfaceRules::Farthest(hits, 4, 1), c.farthest);
        EXPECT_EQ(SurfaceRules::Directional(hits, 4, 1, 2), c.below);
        EXPECT_EQ(SurfaceRules::Directional(hits, 4, 1, 4), c.above);
    }
    EXPECT_EQ(SurfaceRules::Highest({}), -1);
    EXPECT_EQ(SurfaceRules::Nearest({}, 0, 100), -1);
}

// Guards against the mode table: strictness at equal heights, the distance test, unknown methods.
TEST(SurfaceRulesTest, ModeTable) {
    struct Case {
        float y, h, maxDis;
        bool pass[7];  // methods 0..6
    } cases[] = {
        {3, 4, 1, {false, true, true, false, false, false, false}},
        {3, 4, 0.5f, {false, false, false, false, false, false, false}},
        {5, 4, 1, {false, false, false, true, true, false, false}},
        {4, 4, 0, {false, false, true, false, true, true, false}},
        {4, 4, 100, {false, false, true, false, true, true, false}},
        {-100, 4, 0, {false, false, false, false, false, false, false}},
    };
    for (auto& c : cases)
        for (int m = 0; m < 7; ++m)
            EXPECT_EQ(SurfaceRules::PassesMode(c.y, c.h, c.maxDis, m), c.pass[m])
                << c.y << " " << c.h << " " << m;
}

}  // namespace
}  // namespace Game::Vek
