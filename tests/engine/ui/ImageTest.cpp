#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "UITestSupport.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class ImageTest : public UITest {
protected:
    Image* MakeImage(Vector4 border) {
        auto* tex = Object::New<Texture2D>(30, 30);
        sprite = Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, border);
        Image* img = MakeGraphic<Image>("image", MakeCanvas()->transform(), {100, 60});
        img->set_sprite(sprite);
        return img;
    }
    static std::set<float> Xs(const UIMesh& m) {
        std::set<float> xs;
        for (auto& v : m.vertices) xs.insert(v.position.x);
        return xs;
    }
    Sprite* sprite = nullptr;
};

// A sliced image keeps the sprite's border at its pixel size (sprite and canvas both 100 pixels
// per unit) and stretches the middle: nine quads whose edges and texture coordinates follow the
// border; without the centre, eight.
TEST_F(ImageTest, SlicedKeepsBorders) {
    Image* img = MakeImage({10, 10, 10, 10});
    img->set_type(Image::Type::Sliced);
    Step();
    const UIMesh& m = img->mesh();
    EXPECT_EQ(m.vertices.size(), 36u);
    EXPECT_EQ(Xs(m), (std::set<float>{-50, -40, 40, 50}));
    std::set<float> us;
    for (auto& v : m.vertices) us.insert(v.uv0.x);
    EXPECT_EQ(us, (std::set<float>{0, 10.0f / 30, 20.0f / 30, 1}));
    img->set_fillCenter(false);
    Step();
    EXPECT_EQ(img->mesh().vertices.size(), 32u);
    EXPECT_FLOAT_EQ(img->preferredWidth(), 20);
}

// A horizontal fill cuts the quad and its texture coordinates to the fill amount, from the chosen
// side; a radial fill of one half covers half the area.
TEST_F(ImageTest, FilledCutsToAmount) {
    Image* img = MakeImage({});
    img->set_type(Image::Type::Filled);
    img->set_fillMethod(Image::FillMethod::Horizontal);
    img->set_fillAmount(0.25f);
    Step();
    EXPECT_EQ(Xs(img->mesh()), (std::set<float>{-50, -25}));
    EXPECT_FLOAT_EQ(img->mesh().vertices[2].uv0.x, 0.25f);
    img->set_fillOrigin(1);
    Step();
    EXPECT_EQ(Xs(img->mesh()), (std::set<float>{25, 50}));

    img->set_fillMethod(Image::FillMethod::Radial360);
    img->set_fillAmount(0.5f);
    Step();
    const UIMesh& m = img->mesh();
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 100 * 60 / 2.0f, 1e-2f);
}

// A raw image spans its rectangle with the uv rect given; native size follows the texture.
TEST_F(ImageTest, RawImageUvRect) {
    auto* tex = Object::New<Texture2D>(64, 32);
    RawImage* raw = MakeGraphic<RawImage>("raw", MakeCanvas()->transform(), {10, 10});
    raw->set_texture(tex);
    raw->set_uvRect(Rect(0.5f, 0, 0.5f, 1));
    raw->SetNativeSize();
    Step();
    EXPECT_EQ(raw->rectTransform()->rect().size(), Vector2(32, 32));
    EXPECT_EQ(raw->mesh().vertices[0].uv0, Vector2(0.5f, 0));
    EXPECT_EQ(raw->mesh().vertices[2].uv0, Vector2(1, 1));
    EXPECT_EQ(raw->canvasRenderer()->GetTexture().Get(), tex);
}

}  // namespace
