#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/player/Player.h"
#include "engine/time/Clock.h"

using namespace vessa;

namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
};

// Temporaries are pooled by description: a released one comes back for the same description, a
// held one is never handed out twice, and idle ones are destroyed after 15 frames.
TEST_F(RenderTextureTest, TemporaryPool) {
    RenderTexture* a = RenderTexture::GetTemporary(64, 64, 24);
    RenderTexture* b = RenderTexture::GetTemporary(64, 64, 24);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_TRUE(a->isTemporary());
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 24), a);
    RenderTexture* other = RenderTexture::GetTemporary(64, 64, 0, RenderTextureFormat::ARGBHalf);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 3);

    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(other);
    Ref<RenderTexture> keep(a);
    for (int i = 0; i < 17; ++i) player->Step(1.0 / 60);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    EXPECT_FALSE(keep);
}

// Bad sizes and foreign textures are refused without harm; a created texture keeps its size.
TEST_F(RenderTextureTest, RefusesBadInput) {
    EXPECT_EQ(RenderTexture::GetTemporary(0, 10), nullptr);
    auto* rt = Object::New<RenderTexture>(32, 16, 0);
    RenderTexture::ReleaseTemporary(rt);  // not a temporary: logged, ignored
    EXPECT_TRUE(rt->Create());
    rt->set_width(64);
    EXPECT_EQ(rt->width(), 32);
    rt->Release();
    rt->set_width(64);
    EXPECT_EQ(rt->width(), 64);
    auto* bad = Object::New<RenderTexture>(0, 16, 0);
    EXPECT_FALSE(bad->Create());
}

}  // namespace
