// Texture decoding from PNG and JPEG (images made at test time with stb_image_write), directly and
// from a bundle.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/Texture2D.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

class TextureTest : public test::AssetTest {};

// 3 x 2 image, top row red, green, blue; bottom row white, black (half transparent), grey.
std::vector<uint8_t> TopDownPixels() {
    return {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
            255, 255, 255, 255, 0, 0,   0, 128, 128, 128, 128, 255};
}

// Guards against wrong channel order, a vertically flipped image (rows count from the bottom) or
// lost alpha when decoding PNG.
TEST_F(TextureTest, DecodesPngExactly) {
    auto* tex = Object::New<Texture2D>(2, 2, TextureFormat::ASTC_RGBA_4x4, false);
    ASSERT_TRUE(tex->LoadImage(test::MakePng(3, 2, TopDownPixels())));
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->format(), TextureFormat::RGBA32);
    EXPECT_EQ(tex->mipmapCount(), 1);
    auto px = [&](int x, int y) {
        Color32 c = tex->GetPixel32(x, y);
        return std::vector<int>{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(px(0, 1), (std::vector<int>{255, 0, 0, 255}));  // top-left
    EXPECT_EQ(px(2, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(px(0, 0), (std::vector<int>{255, 255, 255, 255}));  // bottom-left
    EXPECT_EQ(px(1, 0), (std::vector<int>{0, 0, 0, 128}));
    EXPECT_EQ(tex->GetPixels32().size(), 6u);
}

// Guards against JPEG decoding failing or giving the wrong colours (JPEG is lossy: tolerance).
TEST_F(TextureTest, DecodesJpeg) {
    const int w = 16, h = 16;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            bool top = y < h / 2;  // top half orange, bottom half dark blue
            p[0] = top ? 240 : 20;
            p[1] = top ? 140 : 40;
            p[2] = top ? 20 : 200;
        }
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(test::MakeJpeg(w, h, rgb)));
    EXPECT_EQ(tex.width(), w);
    EXPECT_EQ(tex.format(), TextureFormat::RGB24);
    Color32 top = tex.GetPixel32(4, h - 3), bottom = tex.GetPixel32(4, 2);
    EXPECT_NEAR(top.r, 240, 12);
    EXPECT_NEAR(top.g, 140, 12);
    EXPECT_NEAR(top.b, 20, 12);
    EXPECT_NEAR(bottom.b, 200, 12);
    EXPECT_EQ(top.a, 255);
}

// Guards against a bad image changing the texture or crashing the decoder.
TEST_F(TextureTest, BadImageLeavesTextureAlone) {
    Texture2D tex(5, 7);
    auto png = test::MakePng(3, 2, TopDownPixels());
    std::vector<std::vector<uint8_t>> bad = {{},
                                             test::Bytes("GIF89a not supported"),
                                             std::vector<uint8_t>(png.begin(), png.begin() + 40),
                                             test::Bytes("\x89PNG\r\n\x1a\n garbage after a PNG signature")};
    for (auto& b : bad) EXPECT_FALSE(tex.LoadImage(b));
    EXPECT_EQ(tex.width(), 5);
    EXPECT_EQ(tex.height(), 7);
    EXPECT_FALSE(ImageDecoder::Probe(bad[1]));
}

// Guards the decoder against empty IDAT chunks before the image data: legal PNG, which the decoder
// behind ImageDecoder answers with a memcpy to a null pointer (undefined behaviour; the sanitizer
// build stops on it). The image must decode exactly as without them, also when the last one is cut.
TEST_F(TextureTest, EmptyDataChunksBeforeTheImageData) {
    auto png = test::MakePng(3, 2, TopDownPixels());
    auto plain = ImageDecoder::Decode(png);
    ASSERT_TRUE(plain);
    const std::vector<uint8_t> emptyIdat = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    const size_t afterHeader = 8 + 12 + 13;  // signature, IHDR
    ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    for (int copies : {1, 2}) {
        SCOPED_TRACE(copies);
        std::vector<uint8_t> odd(png.begin(), png.begin() + afterHeader);
        for (int i = 0; i < copies; ++i) odd.insert(odd.end(), emptyIdat.begin(), emptyIdat.end());
        odd.insert(odd.end(), png.begin() + afterHeader, png.end());
        auto img = ImageDecoder::Decode(odd);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, 3);
        EXPECT_EQ(img->rgba, plain->rgba);
    }
    // An empty IDAT that is the last, cut chunk: no image, no fault.
    std::vector<uint8_t> cut(png.begin(), png.begin() + afterHeader);
    cut.insert(cut.end(), emptyIdat.begin(), emptyIdat.begin() + 8);
    EXPECT_FALSE(ImageDecoder::Decode(cut));
}

// Guards against markNonReadable keeping the pixel copy (memory) or losing the size.
TEST_F(TextureTest, NonReadableDropsPixels) {
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(test::MakePng(3, 2, TopDownPixels()), true));
    EXPECT_FALSE(tex.isReadable());
    EXPECT_TRUE(tex.GetRawTextureData().empty());
    EXPECT_EQ(tex.width(), 3);
    EXPECT_EQ(tex.GetPixel32(0, 0).a, 0);
    // Read from the header alone, a non-readable texture ends as the decoding path leaves one (size,
    // format, mip count); bytes that are no image still leave it as it was.
    std::vector<uint8_t> rgb(5 * 3 * 3, 90);
    for (const auto& image : {test::MakePng(3, 2, TopDownPixels()), test::MakeJpeg(5, 3, rgb)}) {
        Texture2D decoded(2, 2, TextureFormat::ASTC_RGBA_4x4, true);
        Texture2D probed(2, 2, TextureFormat::ASTC_RGBA_4x4, true);
        ASSERT_TRUE(decoded.LoadImage(image, false));
        decoded.Apply(true, true);
        ASSERT_TRUE(probed.LoadImage(image, true));
        EXPECT_EQ(probed.width(), decoded.width());
        EXPECT_EQ(probed.height(), decoded.height());
        EXPECT_EQ(probed.format(), decoded.format());
        EXPECT_EQ(probed.mipmapCount(), decoded.mipmapCount());
        EXPECT_FALSE(probed.isReadable());
    }
    Texture2D kept(2, 2, TextureFormat::ASTC_RGBA_4x4, false);
    EXPECT_FALSE(kept.LoadImage(test::Bytes("nope"), true));
    EXPECT_EQ(kept.format(), TextureFormat::ASTC_RGBA_4x4);
    EXPECT_EQ(kept.width(), 2);
}

// Guards against bundle textures not being decoded (or decoded under the wrong name).
TEST_F(TextureTest, LoadsFromBundle) {
    std::vector<uint8_t> rgb(4 * 4 * 3, 90);
    auto bytes = BundleWriter::Write({{"ui/icon", AssetKind::Texture, test::MakePng(3, 2, TopDownPixels())},
                                      {"ui/splash", AssetKind::Texture, test::MakeJpeg(4, 4, rgb)},
                                      {"ui/broken", AssetKind::Texture, test::Bytes("nope")}},
                                     BundleCompression::LZ4Runtime);
    AssetBundle* b = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(b);
    auto* icon = b->LoadAsset<Texture2D>("icon");
    auto* splash = b->LoadAsset<Texture2D>("splash");
    ASSERT_TRUE(icon && splash);
    EXPECT_EQ(icon->name(), "icon");
    EXPECT_EQ(icon->GetPixel32(2, 1).b, 255);
    EXPECT_EQ(splash->width(), 4);
    test::LogCapture log;
    EXPECT_EQ(b->LoadAsset("broken"), nullptr);
    EXPECT_TRUE(log.Has("ui/broken"));
}

}  // namespace
}  // namespace vessa
