// The polygon sprite image: simple and sliced meshes on the sprite's own polygon (every output
// triangle inside the polygon and inside one slice cell, uv area conserved), the fallbacks to the
// plain image, the quarter turn (CCW90) on asymmetric sprites, the line cut, and the sprite JSON's
// polygon fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/assets/DeclaredAssetReader.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/PolyImage.h"

namespace {

using namespace vessa;
using vessa::UI::PolyImage;

float Area(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5f * std::fabs(PolyImage::Cross(b - a, c - a));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float eps = 1e-5f) {
    float d1 = PolyImage::Cross(b - a, p - a), d2 = PolyImage::Cross(c - b, p - b),
          d3 = PolyImage::Cross(a - c, p - c);
    bool neg = d1 < -eps || d2 < -eps || d3<-eps, pos = d1> eps || d2 > eps || d3 > eps;
    return !(neg && pos);
}

class PolyImageTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        texture = Object::New<Texture2D>(100, 100);
    }
    // The octagon (0.3, 0) (0.7, 0) (1, 0.3) (1, 0.7) (0.7, 1) (0.3, 1) (0, 0.7) (0, 0.3), fanned.
    Sprite* Octagon(Vector4 border) {
        Sprite* s = Sprite::Create(texture, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100, border);
        std::vector<Vector2> uv = {{0.3f, 0}, {0.7f, 0}, {1, 0.3f}, {1, 0.7f},
                                   {0.7f, 1}, {0.3f, 1}, {0, 0.7f}, {0, 0.3f}};
        std::vector<uint16_t> tris;
        for (uint16_t k = 1; k + 1 < 8; ++k) tris.insert(tris.end(), {0, k, uint16_t(k + 1)});
        EXPECT_TRUE(s->SetPolygon(uv, tris));
        return s;
    }
    template <class T>
    T* MakeImage(Sprite* s, Vector2 size, Image::Type type = Image::Type::Simple) {
        T* img = MakeGraphic<T>("img", canvas->transform(), size);
        img->set_sprite(s);
        img->set_type(type);
        return img;
    }
    static float UvArea(const UIMesh& m) {
        float a = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            a += Area(m.vertices[m.indices[i]].uv0, m.vertices[m.indices[i + 1]].uv0,
                      m.vertices[m.indices[i + 2]].uv0);
        return a;
    }
    static std::set<std::tuple<float, float, float, float>> Corners(const UIMesh& m) {
        std::set<std::tuple<float, float, float, float>> out;
        auto r = [](float v) { return std::round(v * 1000) / 1000; };
        for (auto& v : m.vertices) out.insert({r(v.position.x), r(v.position.y), r(v.uv0.x), r(v.uv0.y)});
        return out;
    }
    Canvas* canvas = nullptr;
    Texture2D* texture = nullptr;
};

// Guards the simple build on a quad sprite: the plain image's mesh; under CCW90 the sprite's
// bottom-left lands at the rectangle's bottom-right (a quarter turn counter-clockwise).
TEST_F(PolyImageTest, QuadSpriteMatchesTheImageAndTurns) {
    Sprite* s = Sprite::Create(texture, Rect(0, 0, 100, 100));
    auto* poly = MakeImage<PolyImage>(s, {100, 60});
    auto* plain = MakeImage<Image>(s, {100, 60});
    Step();
    EXPECT_EQ(Corners(poly->mesh()), Corners(plain->mesh()));
    EXPECT_EQ(poly->mesh().indices.size(), 6u);
    poly->set_spriteRotation(PolyImage::SpriteRotation::CCW90);
    Step();
    std::set<std::tuple<float, float, float, float>> turned = {
        {50, -30, 0, 0}, {-50, -30, 0, 1}, {-50, 30, 1, 1}, {50, 30, 1, 0}};
    EXPECT_EQ(Corners(poly->mesh()), turned);
}

// Guards the property checks on a polygon crossed by every slice line: each output triangle lies
// inside the polygon and in one slice cell, the uv area is conserved with the centre filled and
// loses exactly the centre without; the borders keep their size in a rectangle twice the sprite's.
TEST_F(PolyImageTest, SlicedPolygonProperties) {
    Sprite* s = Octagon({20, 20, 20, 20});
    auto* img = MakeImage<PolyImage>(s, {200, 200}, Image::Type::Sliced);
    Step();
    const UIMesh& m = img->mesh();
    ASSERT_FALSE(m.indices.empty());
    const auto& uv = s->uv();
    const auto& tris = s->triangles();
    float cuts[4] = {0, 0.2f, 0.8f, 1};
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p[3] = {m.vertices[m.indices[i]].uv0, m.vertices[m.indices[i + 1]].uv0,
                        m.vertices[m.indices[i + 2]].uv0};
        Vector2 c = (p[0] + p[1] + p[2]) / 3.0f;
        bool inPolygon = false;
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            inPolygon |= InTriangle(c, uv[tris[t]], uv[tris[t + 1]], uv[tris[t + 2]]);
        EXPECT_TRUE(inPolygon) << c.x << "," << c.y;
        int cx = 0, cy = 0;
        while (cx < 2 && c.x > cuts[cx + 1]) ++cx;
        while (cy < 2 && c.y > cuts[cy + 1]) ++cy;
        for (auto& q : p) {
            EXPECT_GE(q.x, cuts[cx] - 1e-5f);
            EXPECT_LE(q.x, cuts[cx + 1] + 1e-5f);
            EXPECT_GE(q.y, cuts[cy] - 1e-5f);
            EXPECT_LE(q.y, cuts[cy + 1] + 1e-5f);
        }
    }
    float polygonArea = 1 - 4 * 0.5f * 0.3f * 0.3f;
    EXPECT_NEAR(UvArea(m), polygonArea, 1e-4f);
    // Borders at their pixel size: u 0.2 sits 20 units in from the left, u 0.8 20 in from the right.
    for (auto& v : m.vertices) {
        if (std::fabs(v.uv0.x - 0.2f) < 1e-6f) {
            EXPECT_NEAR(v.position.x, -80, 1e-3f);
        }
        if (std::fabs(v.uv0.x - 0.8f) < 1e-6f) {
            EXPECT_NEAR(v.position.x, 80, 1e-3f);
        }
        EXPECT_GE(v.position.x, -100 - 1e-3f);
        EXPECT_LE(v.position.x, 100 + 1e-3f);
    }
    img->set_fillCenter(false);
    Step();
    EXPECT_NEAR(UvArea(img->mesh()), polygonArea - 0.36f, 1e-4f);
}

// Guards the simple polygon: the polygon's own triangles, its uv area, inside the rectangle.
TEST_F(PolyImageTest, SimplePolygonKeepsItsTriangles) {
    Sprite* s = Octagon({});
    auto* img = MakeImage<PolyImage>(s, {100, 100});
    Step();
    EXPECT_EQ(img->mesh().vertices.size(), 8u);
    EXPECT_EQ(img->mesh().indices.size(), 18u);
    EXPECT_NEAR(UvArea(img->mesh()), 1 - 4 * 0.5f * 0.3f * 0.3f, 1e-5f);
    for (auto& v : img->mesh().vertices) {
        EXPECT_NEAR(v.position.x, -50 + 100 * v.uv0.x, 1e-4f);
        EXPECT_NEAR(v.position.y, -50 + 100 * v.uv0.y, 1e-4f);
    }
}

// Guards the fallbacks: tiled, filled and sprite-less images build exactly the plain image's mesh.
TEST_F(PolyImageTest, FallbacksDrawAsTheImage) {
    Sprite* s = Octagon({20, 20, 20, 20});
    for (auto type : {Image::Type::Tiled, Image::Type::Filled}) {
        auto* poly = MakeImage<PolyImage>(s, {120, 80}, type);
        auto* plain = MakeImage<Image>(s, {120, 80}, type);
        Step();
        EXPECT_EQ(Corners(poly->mesh()), Corners(plain->mesh()));
        EXPECT_EQ(poly->mesh().indices, plain->mesh().indices);
    }
    auto* poly = MakeImage<PolyImage>(nullptr, {120, 80});
    auto* plain = MakeImage<Image>(nullptr, {120, 80});
    Step();
    EXPECT_EQ(Corners(poly->mesh()), Corners(plain->mesh()));
}

// Guards CCW90 on an asymmetric sprite: the margins and borders follow the turn (screen left is the
// sprite's top, screen bottom its left), the aspect ratio is h / w, and an empty last slice
// divides by nothing.
TEST_F(PolyImageTest, QuarterTurnOnAnAsymmetricSprite) {
    Sprite* s = Sprite::Create(texture, Rect(0, 0, 100, 50));
    s->set_margins({10, 0, 0, 5});  // left 10, top 5 cut off by the packer
    auto* img = MakeImage<PolyImage>(s, {50, 100});
    img->set_spriteRotation(PolyImage::SpriteRotation::CCW90);
    Step();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto& v : img->mesh().vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    // Screen left loses the top margin (5 of 50 across), screen bottom the left one (10 of 100 up).
    EXPECT_NEAR(minX, -20, 1e-3f);
    EXPECT_NEAR(maxX, 25, 1e-3f);
    EXPECT_NEAR(minY, -40, 1e-3f);
    EXPECT_NEAR(maxY, 50, 1e-3f);

    img->set_preserveAspect(true);  // the turned sprite is 50 wide, 100 high: it fits a 50 x 100 box
    img->rectTransform()->set_sizeDelta({100, 100});
    Step();
    for (auto& v : img->mesh().vertices) EXPECT_LE(std::fabs(v.position.x), 25 + 1e-3f);

    // Sliced: border left 10, top 20, right and bottom 0 (an empty last slice).
    Sprite* b = Sprite::Create(texture, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100, {10, 0, 0, 20});
    auto* sl = MakeImage<PolyImage>(b, {100, 100}, Image::Type::Sliced);
    sl->set_spriteRotation(PolyImage::SpriteRotation::CCW90);
    Step();
    bool sawTop = false, sawLeft = false;
    for (auto& v : sl->mesh().vertices) {
        EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y));
        if (std::fabs(v.uv0.y - 0.8f) < 1e-6f) {  // the sprite's top border line: 20 from screen left
            EXPECT_NEAR(v.position.x, -30, 1e-3f);
            sawTop = true;
        }
        if (std::fabs(v.uv0.x - 0.1f) < 1e-6f) {  // the sprite's left border line: 10 from screen bottom
            EXPECT_NEAR(v.position.y, -40, 1e-3f);
            sawLeft = true;
        }
    }
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawLeft);
    EXPECT_NEAR(UvArea(sl->mesh()), 1, 1e-4f);
}

// Guards the cut: no triangle spans the line, a vertex on the line is shared by both sides, and
// the area is kept; the predicate filters by centroid.
TEST_F(PolyImageTest, LineCutSplitsAlongTheLine) {
    std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {0, 1}};
    auto out = PolyImage::LineCut(uvs, {0, 1, 2}, {0.5f, 0}, PolyImage::dir1);
    EXPECT_EQ(uvs.size(), 5u);  // two crossing points
    float area = 0;
    for (size_t i = 0; i < out.size(); i += 3) {
        Vector2 a = uvs[out[i]], b = uvs[out[i + 1]], c = uvs[out[i + 2]];
        area += Area(a, b, c);
        bool left = a.x <= 0.5f + 1e-6f && b.x <= 0.5f + 1e-6f && c.x <= 0.5f + 1e-6f;
        bool right = a.x >= 0.5f - 1e-6f && b.x >= 0.5f - 1e-6f && c.x >= 0.5f - 1e-6f;
        EXPECT_TRUE(left || right);
    }
    EXPECT_NEAR(area, 0.5f, 1e-6f);
    // A vertex on the line: no new point, both sides share it.
    std::vector<Vector2> on = {{0.5f, 0}, {1, 1}, {0, 1}};
    auto split = PolyImage::LineCut(on, {0, 1, 2}, {0.5f, 0}, PolyImage::dir1);
    EXPECT_EQ(on.size(), 4u);
    EXPECT_EQ(split.size(), 6u);
    EXPECT_EQ(std::count(split.begin(), split.end(), 0), 2);
    auto rightOnly = PolyImage::LineCut(on, {0, 1, 2}, {0.5f, 0}, PolyImage::dir1,
                                        [](const Vector2& c) { return c.x > 0.5f; });
    EXPECT_EQ(rightOnly.size(), 3u);
    EXPECT_FLOAT_EQ(PolyImage::Cross({1, 0}, {0, 1}), 1);
}

// Guards the sprite JSON's polygon fields and their checks.
TEST_F(PolyImageTest, SpriteJsonPolygonFields) {
    auto resolve = [&](const std::string&, const TypeInfo&) -> Object* { return texture; };
    Sprite s;
    std::string error;
    ASSERT_TRUE(DeclaredAssetReader::ReadSprite(
        R"({"texture":"t","rect":[0,0,50,50],"margins":[1,2,3,4],"uv":[[0,0],[0.5,0],[0,0.5]],"triangles":[0,1,2]})",
        s, resolve, &error))
        << error;
    EXPECT_EQ(s.uv().size(), 3u);
    EXPECT_EQ(s.triangles(), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(s.margins(), Vector4(1, 2, 3, 4));
    Vector4 o = s.outerUV();
    EXPECT_FLOAT_EQ(o.x, 0.01f);
    EXPECT_FLOAT_EQ(o.w, 0.46f);
    for (const char* bad : {R"({"texture":"t","uv":[[0,0],[1,0],[0,1]],"triangles":[0,1,3]})",
                            R"({"texture":"t","uv":[[0,0],[1,0],[0,1]],"triangles":[0,1]})",
                            R"({"texture":"t","uv":[[0,0],[1,0],[0,1]]})",
                            R"({"texture":"t","uv":[[0,0],[1,0],[0,1]],"triangles":[0,1,-2]})"}) {
        Sprite x;
        EXPECT_FALSE(DeclaredAssetReader::ReadSprite(bad, x, resolve, &error)) << bad;
    }
    Sprite plain;
    ASSERT_TRUE(DeclaredAssetReader::ReadSprite(R"({"texture":"t"})", plain, resolve, &error));
    EXPECT_EQ(plain.uv().size(), 4u);
    EXPECT_EQ(plain.triangles().size(), 6u);
}

}  // namespace
