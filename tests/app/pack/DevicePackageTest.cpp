// vessa-pack device: a package built from a small source folder mounts, and the client's own start-up
// reading and loader read it back (core bundle, version file, splash picture) under each cipher the
// game-setting file can choose; bad manifests are refused with a message and leave no package.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/pack/PackTool.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/ApkArchive.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "launcher/crypto/Md5.h"
#include "launcher/loader/EncryptLoadInfo.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/startup/ApplicationStart.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "lua/BaseScripts.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/support/FrameWait.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using loader_test::Bytes;
using Resource::ResourcePath;

constexpr const char* kLuaCore = "LuaCoreMain = function() return 'packed core' end\n";
constexpr const char* kMainView = "return 'main view'\n";
constexpr const char* kVersion = "1.2.3-pack";

Json GameSetting(const Json& hashConfig, const Json& extra) {
    Json s = Json::parse(R"({
        "LoadVersion": "2",
        "Hash_Config": {"fileHash": "null", "fullFileHash": "null", "md5FileHash": "null", "aesFileHash": "false"},
        "PackageInfo": {"buildEngineVersion": "100"},
        "URL_Config": {"verifyDate": "2001-02-03", "verifyTimeout": "7"},
        "PluginLanguageString": {"ConfirmBtnText": "OK"}
    })");
    for (auto it = hashConfig.begin(); it != hashConfig.end(); ++it) s["Hash_Config"][it.key()] = it.value();
    for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
    return s;
}

Json GoodManifest() {
    return Json::parse(R"({
        "gameSetting": "gamesetting.json", "version": "version.txt", "splash": "updateloading.jpg",
        "device": "device.json",
        "bundles": [{"path": "lua/luacore", "baseScripts": true, "folders": {"Lua": "scripts"}}]
    })");
}

class DevicePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader_test::ResetStatics();
        root = fs::temp_directory_path() / ("vessa-pack-device-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        src = root / "src";
        dev = root / "dev";
        Write("scripts/LuaCore.lua", kLuaCore);
        Write("scripts/View/Main.lua", kMainView);
        Write("version.txt", kVersion);
        Write("device.json", R"({"apk": "game.apk", "screen": {"width": 1280, "height": 720}})");
        splash = loader_test::MakePng(4, 2);
        loader_test::WriteFile((src / "updateloading.jpg").string(), splash);
        fs::create_directories(src / "empty");
        SetGameSetting(GameSetting(Json::object(), Json::object()));
        SetManifest(GoodManifest());
    }
    void TearDown() override {
        vessa::AssetBundle::UnloadAllAssetBundles(true);
        loader_test::ResetStatics();
        vessa::Device::Unmount();
        player.reset();
        loader_test::ResetStatics();
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text) {
        loader_test::WriteFile((src / relative).string(), loader_test::ToBytes(text));
    }
    void SetGameSetting(const Json& s) { Write("gamesetting.json", s.dump(2)); }
    void SetManifest(const Json& m) { Write("package.json", m.dump(2)); }

    int Pack() {
        out.str("");
        err.str("");
        return vessa::pack::PackTool::Run({"device", "-o", dev.string(), src.string()}, out, err);
    }

    // Mounts the package and runs the client's own game-setting stage (paths, cipher, loader).
    bool StartClient() {
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        if (!vessa::Device::Mount(dev.string())) return false;
        launcher = vessa::GameObject::Create("ApplicationStart")->AddComponent<ApplicationStart>();
        launcher->set_enabled(false);
        vessa::RoutineHandle stage = launcher->StartCoroutine(launcher->LoadHashConfig(), "LoadHashConfig");
        return vessa::test::StepUntil(*player, [&] { return stage.IsDone(); }) &&
               stage.status() == vessa::RoutineStatus::Succeeded && Resource::EncryptLoadManager::Instance();
    }

    fs::path root, src, dev;
    Bytes splash;
    std::ostringstream out, err;
    std::unique_ptr<vessa::Player> player;
    ApplicationStart* launcher = nullptr;
};

enum class Mode { None, Xor, Aes };

struct CipherCase {
    const char* name;
    const char* hashConfig;  // members over the default "Hash_Config"
    const char* extra;       // further top-level members
    Mode mode;
    std::string coreEntry;  // where the core bundle must sit in the APK
    const char* secret;     // a key text that must not reach the tool's output
};

// Guards the whole chain for every cipher the game-setting file can choose: the bundle must be named,
// placed and enciphered exactly as the client's start-up reading and loader expect (a wrong name, a
// missed or wrong cipher, or a wrong key text leaves the core bundle unreadable), the version file and
// the splash picture must be where the client looks, and key texts must stay out of the output.
TEST_F(DevicePackageTest, ClientReadsPackageUnderEachCipher) {
    using Game::Crypto::Md5;
    const CipherCase cases[] = {
        {"no cipher", "{}", "{}", Mode::None, "assets/Android/lua/luacore.assetbundle", nullptr},
        {"XOR with file-name key", R"({"fileHash": "pack-xor-key"})", "{}", Mode::Xor,
         "assets/Android/lua/" + Md5::HexOf("pack-xor-key_luacore") + ".assetbundle", "pack-xor-key"},
        {"XOR with full-path key folder",
         R"({"fullFileHash": "pack-full-key", "md5FileHash": "pack-md5-key"})", "{}", Mode::Xor,
         "assets/pack-full-key/" + Md5::HexOf("pack-full-key_lua/luacore") + ".assetbundle", "pack-full-key"},
        {"AES by resource path", R"({"aesFileHash": "true"})",
         R"({"AES_Hash_Config": {"encryptBytes": "true", "encryptMethod": "aes"}})", Mode::Aes,
         "assets/Android/lua/luacore.assetbundle", nullptr},
        {"AES with name map and merge folders", R"({"aesFileHash": "true"})",
         R"({"AES_Hash_Config": {"encryptBytes": "true", "encryptNames": "true", "encryptMerge": "true",
                                 "encryptMethod": "aes", "mergeBundleFolderName": "Bundles",
                                 "mergeSettingFolderName": "Conf", "mergeOtherFolderName": "Other"},
             "resHashMap": {"lua/luacore": "c0ffee0123456789", "version": "v9"}})",
         Mode::Aes, "assets/Bundles/c0ffee0123456789", nullptr},
    };
    for (const CipherCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetGameSetting(GameSetting(Json::parse(c.hashConfig), Json::parse(c.extra)));
        ASSERT_EQ(Pack(), 0) << err.str();
        if (c.secret) {
            EXPECT_EQ((out.str() + err.str()).find(c.secret), std::string::npos) << out.str();
        }
        EXPECT_FALSE(fs::exists(dev / "game.apk.tmp"));

        ASSERT_TRUE(StartClient());
        const Resource::EorEncrypt& cipher = Resource::EorEncrypt::Instance();
        EXPECT_EQ(cipher.IsXorEncrypt(), c.mode == Mode::Xor);
        EXPECT_EQ(cipher.IsAesEncrypt(), c.mode == Mode::Aes);
        auto apk = vessa::Device::CurrentApk();
        ASSERT_TRUE(apk);
        EXPECT_TRUE(apk->Exists(c.coreEntry));

        auto request = Resource::EncryptLoadInfo::NewLoadBundle("lua/luacore", std::nullopt);
        request->StartLoadAssetBundle_Sync();
        ASSERT_TRUE(request->isDone);
        vessa::AssetBundle* bundle = request->bundle.Get();
        EXPECT_EQ(loader_test::CoreText(bundle), kLuaCore);
        if (bundle) {
            auto* view = bundle->LoadAsset<vessa::TextAsset>("Lua/View/Main");
            EXPECT_EQ(view ? view->text() : "", kMainView);
            std::string_view first = lua::BaseScripts::Names().front();
            auto* base = bundle->LoadAsset<vessa::TextAsset>("System/" +
                                                             std::string(first.substr(0, first.size() - 4)));
            EXPECT_EQ(base ? base->text() : "", std::string(*lua::BaseScripts::Find(first)));
        }
        request->Dispose();

        auto version = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(
            ResourcePath::GetStreamPath("version", ".txt"));
        EXPECT_EQ(version.value_or(Bytes()), loader_test::ToBytes(kVersion));

        // The splash view's own load step, with the path its Create passes.
        launcher->StartCoroutine(
            Resource::UpdateSplashView::LoadSplashTexture(
                "updateloading.jpg", ResourcePath::GetStreamSettingPath("PlatformAll/updateloading", ".jpg")),
            "LoadSplashTexture");
        ASSERT_TRUE(
            vessa::test::StepUntil(*player, [] { return Resource::UpdateSplashView::GetLoadingTexture(); }));
        EXPECT_EQ(Resource::UpdateSplashView::GetLoadingTexture()->width(), 4);
    }
}

struct BadCase {
    const char* name;
    const char* member;  // manifest member replaced (or added) with `value`
    const char* value;
    const char* message;  // part of the expected error
};

// Guards against half-built or silently wrong packages: each broken manifest must fail with exit
// code 1, a message naming the problem, and no APK or settings file written.
TEST_F(DevicePackageTest, RefusesBadManifests) {
    const BadCase cases[] = {
        {"missing file", "splash", R"("nope.jpg")", "no such file"},
        {"unknown key", "bundels", "[]", "unknown member \"bundels\""},
        {"key of the wrong type", "bundles", R"({"path": "lua/luacore"})", "\"bundles\" must list"},
        {"bundle with no files", "bundles", R"([{"path": "lua/empty", "folders": {"Lua": "empty"}}])",
         "bundle lua/empty has no files"},
        {"packaged path leaving assets", "files", R"({"../escape.txt": "version.txt"})", "bad packaged path"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json m = GoodManifest();
        m[c.member] = Json::parse(c.value);
        SetManifest(m);
        EXPECT_EQ(Pack(), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dev / "game.apk"));
        EXPECT_FALSE(fs::exists(dev / "device.json"));
    }
}

// Guards that a game-setting file the client's reading would refuse (AES chosen, its settings
// missing) stops the build instead of producing a package that can never start.
TEST_F(DevicePackageTest, RefusesGameSettingTheClientRefuses) {
    SetGameSetting(GameSetting(Json::parse(R"({"aesFileHash": "true"})"), Json::object()));
    EXPECT_EQ(Pack(), 1);
    EXPECT_NE(err.str().find("AES_Hash_Config"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dev / "game.apk"));
}

// Guards the command line: usage errors exit 2 and the help lists the command.
TEST_F(DevicePackageTest, UsageErrors) {
    std::ostringstream o, e;
    EXPECT_EQ(vessa::pack::PackTool::Run({"device", src.string()}, o, e), 2);
    EXPECT_EQ(vessa::pack::PackTool::Run({"device", "-o", dev.string()}, o, e), 2);
    EXPECT_EQ(vessa::pack::PackTool::Run({"device", "-o", dev.string(), src.string(), "x"}, o, e), 2);
    e.str("");
    EXPECT_EQ(vessa::pack::PackTool::Run({"--help"}, o, e), 2);
    EXPECT_NE(e.str().find("vessa-pack device -o DEVICE_DIR SOURCE_DIR"), std::string::npos);
}

}  // namespace
