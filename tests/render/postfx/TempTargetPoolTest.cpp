// The component's pool of temporaries: a target like another, a foreign release reported (never
// thrown), release of none, and release-all leaving nothing out.
#include "render/postfx/TempTargetPool.h"

#include <gtest/gtest.h>

#include "engine/assets/RenderErrors.h"
#include "engine/player/Player.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace {

using vessa::RenderTexture;

// Guards against a foreign release throwing out of a camera callback or going unreported, and
// against a target like another losing its description.
TEST(TempTargetPoolTest, GetLikeReleaseAndForeignRelease) {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    vessa::test::LogCapture log;
    TempTargetPool pool;
    RenderTexture* a =
        pool.Get(320, 180, 0, vessa::RenderTextureFormat::Default, vessa::RenderTextureReadWrite::Linear,
                 vessa::FilterMode::Point, vessa::TextureWrapMode::Clamp, "Blur");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Blur");
    EXPECT_EQ(a->filterMode(), vessa::FilterMode::Point);
    RenderTexture* b = pool.GetLike(*a);
    EXPECT_EQ(b->width(), 320);
    EXPECT_EQ(b->wrapMode(), vessa::TextureWrapMode::Clamp);
    EXPECT_EQ(b->readWrite(), vessa::RenderTextureReadWrite::Linear);
    EXPECT_EQ(pool.outstanding(), 2);

    auto* foreign = vessa::Object::New<RenderTexture>(16, 16, 0);
    foreign->set_name("Stranger");
    EXPECT_NO_THROW(pool.Release(foreign));
    EXPECT_TRUE(log.Has("'Stranger'")) << "the error names the target";
    ASSERT_EQ(vessa::RenderErrors::entries().size(), 1u);
    EXPECT_EQ(vessa::RenderErrors::entries()[0].kind, vessa::RenderErrorKind::ForeignRelease);
    vessa::RenderErrors::Clear();
    pool.Release(nullptr);
    EXPECT_TRUE(vessa::RenderErrors::empty());

    pool.Release(a);
    EXPECT_EQ(pool.outstanding(), 1);
    pool.Release(a);  // no longer this pool's: reported, not released twice
    EXPECT_EQ(vessa::RenderErrors::entries().size(), 1u);
    vessa::RenderErrors::Clear();
    pool.ReleaseAll();
    EXPECT_EQ(pool.outstanding(), 0);
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_EQ(pool.handedOut(), 2);
}

}  // namespace
