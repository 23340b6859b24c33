// A zip build's start-up end to end, on an iOS device (zip builds are off in the Android build):
// the package holds the setting archive and a bundle archive as plain files, the first run unpacks
// both, the start-up reads the game-setting file from the unpacked folder and hands over to "MainApp";
// the next start unpacks nothing.
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/PlatformToolsIOS.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "tests/launcher/startup/StartupTestSupport.h"
#include "tests/launcher/unzip/ZipTestSupport.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;
using Game::Plugin::GameSetting;
using vessa::PlayerPrefs;

void WritePackaged(const std::string& path, const unzip_test::Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ZipStartupTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        device.settings()["platform"] = "IPhonePlayer";
        // This build's values are Android's: switch them to an iOS build's.
        Resource::ResourcePath::isAndroid = false;
        Resource::ResourcePath::isIOS = true;
        GameSetting::isUseZip = true;
        GameSetting::zipStreamFolderName = "unpacked";
        GameSetting::settingZipName = "setting.zip";
        GameSetting::zipPass = "-bundle-secret";
        GameSetting::zipFileNames = std::vector<std::string>{"b1.zip"};
        GameSetting::zipFileCount = 1;
    }
    // Mounts the iOS device with the archives packaged as plain files and the iOS platform tools.
    bool MountZipDevice() {
        if (!device.Write() || !vessa::Device::Mount(device.folder())) return false;
        Resource::BaseResTemplates::Register();
        vessa::Screen::Configure(2340, 1080, 400, {});
        Game::Plugin::PlatformTools::ResetForTests(std::make_unique<Game::Plugin::PlatformToolsIOS>());
        const std::string raw = vessa::Application::streamingAssetsPath();
        using unzip_test::Crypt;
        WritePackaged(raw + "/setting.zip",
                      unzip_test::MakeZip({{"PlatformAll/", ""},
                                           {"PlatformAll/gamesetting.json", DefaultGameSetting().dump()}},
                                          Crypt::Aes256, "setting.zip"));
        WritePackaged(raw + "/b1.zip", unzip_test::MakeZip({{"IOS/version.txt", versionText},
                                                            {"IOS/lua/lua_main.assetbundle", "bundle bytes"}},
                                                           Crypt::Aes256, "b1.zip-bundle-secret"));
        return true;
    }
};

// Guards the zip build's whole first run: both archives unpacked below the local root with their
// flags stored, the game setting read from the unpacked folder, the version check on the unpacked
// copy, and the hand-over to "MainApp"; a second start unpacks nothing and still hands over.
TEST_F(ZipStartupTest, FirstRunUnpacksReadsTheSettingAndHandsOver) {
    ASSERT_TRUE(MountZipDevice());
    ASSERT_EQ(vessa::Application::platform(), vessa::RuntimePlatform::IPhonePlayer);
    ApplicationStart* launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp:"));
    const std::vector<std::string> lines = StageLines();
    auto at = [&](const std::string& part) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return static_cast<long>(i);
        ADD_FAILURE() << "missing: " << part;
        return -1L;
    };
    const long settingBegin = at("point event: HandleUnZipSetting Begin"),
               settingEnd = at("point event: HandleUnZipSetting End"),
               engineCode = at("gameSetting engineCode = 100"),
               bundleBegin = at("point event: HandleUnZipBundle Begin"),
               bundleEnd = at("point event: HandleUnZipBundle End"), check = at("----CheckPackageUpdate----"),
               handOver = at("GameLogicStart isKelp: False");
    EXPECT_LT(settingBegin, settingEnd);
    EXPECT_LT(settingEnd, engineCode);
    EXPECT_LT(engineCode, bundleBegin);
    EXPECT_LT(bundleBegin, bundleEnd);
    EXPECT_LT(bundleEnd, check);
    EXPECT_LT(check, handOver);

    const std::string unpacked = Resource::ResourcePath::localRootPath + "unpacked/";
    EXPECT_EQ(Resource::ResourcePath::streamingRootPath, unpacked);
    EXPECT_TRUE(fs::exists(unpacked + "PlatformAll/gamesetting.json"));
    EXPECT_TRUE(fs::exists(unpacked + "IOS/lua/lua_main.assetbundle"));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipSetting_Flag), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 1);
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag), "b1.zip");
    // The version check read the unpacked copy.
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::PackageVersionInfoKey),
              Game::Plugin::PluginTools::GetMD5(versionText));
    EXPECT_NE(launcher->gameObject()->GetComponent<MainApp>(), nullptr);
    EXPECT_EQ(log.Count(vessa::LogType::Error, "解压"), 0u);

    // The next start: nothing to unpack, the same hand-over.
    vessa::Object::DestroyImmediate(launcher->gameObject());
    log.Clear();
    launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp:"));
    for (const auto& e : log.entries())
        EXPECT_EQ(e.message.find("HandleUnZip"), std::string::npos) << e.message;
    EXPECT_NE(launcher->gameObject()->GetComponent<MainApp>(), nullptr);
}

}  // namespace
}  // namespace startup_test
