// Resource::EncryptLoadManager texture and setting-file requests: packaged pictures read through the
// web request or the platform tools (Base64 text when the game-setting file is), and setting files
// deciphered by their kind.
#include <filesystem>

#include "engine/core/World.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/support/FrameWait.h"

namespace loader_test {
namespace {

namespace fs = std::filesystem;
using Resource::EncryptLoadInfo;
using Resource::ResourcePath;

Bytes Base64Of(const Bytes& bytes) {
    return ToBytes(AESEncryptScript::ConvertToBase64(Game::Crypto::ByteView(bytes)));
}

class TextureSettingTest : public LoaderFixture {
protected:
    Bytes png = MakePng(4, 3);

    std::shared_ptr<EncryptLoadInfo> Texture(const std::string& relative) {
        return EncryptLoadInfo::NewLoadStreamTexture(ResourcePath::streamingRootPath + relative);
    }
    void Run(const std::shared_ptr<EncryptLoadInfo>& info, bool async) {
        if (async) {
            info->StartLoadStreamTexture();
            ASSERT_TRUE(StepUntilDone(info));
        } else {
            info->StartLoadStreamTexture_Sync();
            ASSERT_TRUE(info->isDone);
        }
    }
};

// Guards both texture forms: the packaged picture is decoded into a texture of its own size, handed
// over non-readable, with no error; also when the file is Base64 text (encrypted game setting).
TEST_F(TextureSettingTest, LoadsPackagedPicture) {
    AddPackaged("PlatformAll/pic.png", png);
    AddPackaged("PlatformAll/pic64.png", Base64Of(png));
    Start(Cipher::Xor);
    for (bool base64 : {false, true}) {
        Game::Plugin::GameSetting::isGameSettingEncrypt = base64;
        for (bool async : {true, false}) {
            SCOPED_TRACE(std::to_string(base64) + std::to_string(async));
            auto info = Texture(base64 ? "PlatformAll/pic64.png" : "PlatformAll/pic.png");
            Run(info, async);
            ASSERT_TRUE(info->texture);
            EXPECT_EQ(info->texture->width(), 4);
            EXPECT_EQ(info->texture->height(), 3);
            EXPECT_FALSE(info->texture->isReadable());
            EXPECT_FALSE(info->error);
        }
    }
}

// Guards missing pictures: the asynchronous form ends with the web request's error text, the
// synchronous one with "Not Find StreamTexture"; neither gives a texture.
TEST_F(TextureSettingTest, MissingPictureEndsWithError) {
    Start(Cipher::None);
    auto async = Texture("PlatformAll/none.png");
    Run(async, true);
    EXPECT_FALSE(async->texture);
    ASSERT_TRUE(async->error);
    EXPECT_FALSE(async->error->empty());
    auto sync = Texture("PlatformAll/none.png");
    Run(sync, false);
    EXPECT_FALSE(sync->texture);
    EXPECT_EQ(sync->error, "Not Find StreamTexture");
}

// Guards malformed Base64 in a picture (it once killed the routine and the request never finished):
// both forms end done without a texture and with an error text.
TEST_F(TextureSettingTest, MalformedBase64EndsWithError) {
    AddPackaged("PlatformAll/bad.png", ToBytes("*** not base64 ***"));
    Start(Cipher::None);
    Game::Plugin::GameSetting::isGameSettingEncrypt = true;
    for (bool async : {true, false}) {
        auto info = Texture("PlatformAll/bad.png");
        Run(info, async);
        EXPECT_FALSE(info->texture);
        ASSERT_TRUE(info->error);
        EXPECT_NE(info->error->find("StreamTexture Base64 Error:"), std::string::npos);
    }
}

// Guards the texture of a cancelled request (it once leaked): it is destroyed, and the request stays
// cleared and not done.
TEST_F(TextureSettingTest, CancelledTextureIsDestroyed) {
    AddPackaged("PlatformAll/pic.png", png);
    Start(Cipher::None);
    StepFrames(1);
    const size_t before = vessa::World::Current()->ObjectCount();
    auto info = Texture("PlatformAll/pic.png");
    info->StartLoadStreamTexture();
    info->Dispose();
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return info->progress == 1; }));
    StepFrames(1);  // the destroy takes effect at the end of a frame
    EXPECT_FALSE(info->isDone);
    EXPECT_FALSE(info->texture);
    EXPECT_EQ(vessa::World::Current()->ObjectCount(), before);
}

// Guards setting files: with the cipher on, ".mp4" files are deciphered like bundles and any other
// is Base64 text; with it off the bytes come as they are; a missing file gives none and copies
// nothing; malformed Base64 reaches the caller.
TEST_F(TextureSettingTest, SettingFilesByKind) {
    const Bytes json = ToBytes(R"({"a":1})");
    const Bytes movie = ToBytes(std::string(100, 'm'));
    UseCipher(Cipher::Xor);
    AddPackaged("PlatformAll/config.json", Base64Of(json));
    AddPackaged("PlatformAll/intro.mp4", Encipher(movie, "PlatformAll/intro", ".mp4"));
    AddPackaged("PlatformAll/broken.json", ToBytes("%%%"));
    Start(Cipher::Xor);

    auto config = EncryptLoadInfo::NewLoadStreamSettingAssets("PlatformAll/config", ".json");
    EXPECT_EQ(config->StartLoadGameSettingResBytes(), json);
    auto intro = EncryptLoadInfo::NewLoadStreamSettingAssets("PlatformAll/intro", ".mp4");
    EXPECT_EQ(intro->StartLoadGameSettingResBytes(), movie);
    const std::string target = device.folder() + "/copies/intro.mp4";
    intro->CopyGameSettingResToPath(target);
    EXPECT_EQ(ReadFile(target), movie);
    EXPECT_FALSE(fs::exists(target + ".tmp"));

    auto missing = EncryptLoadInfo::NewLoadStreamSettingAssets("PlatformAll/none", ".json");
    EXPECT_FALSE(missing->StartLoadGameSettingResBytes());
    missing->CopyGameSettingResToPath(device.folder() + "/copies/none.json");
    EXPECT_FALSE(fs::exists(device.folder() + "/copies/none.json"));

    auto broken = EncryptLoadInfo::NewLoadStreamSettingAssets("PlatformAll/broken", ".json");
    EXPECT_THROW(broken->StartLoadGameSettingResBytes(), std::invalid_argument);

    UseCipher(Cipher::None);  // cipher off: the file as it is
    EXPECT_EQ(config->StartLoadGameSettingResBytes(), Base64Of(json));
}

}  // namespace
}  // namespace loader_test
