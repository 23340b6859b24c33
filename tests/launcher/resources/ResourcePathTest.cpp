// Resource::ResourcePath: roots and folders per platform and cipher settings, and the four packaged
// naming rules. Expected digests were made with `openssl dgst -md5` (tests/fixtures/paths/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/launcher/resources/PathsTestSupport.h"

namespace paths_test {
namespace {

using Resource::EorEncrypt;
using Resource::ResourcePath;
using json = nlohmann::ordered_json;

class ResourcePathTest : public PathsFixture {};

// Puts the naming state in place the way start-up does: Init's merge folder defaults, keys, then the
// cipher's AES switches, then InitEncrypt over a packaged root "pkg/".
struct Naming {
    bool nameMap = false;
    std::string fileKey;
    std::string fullKey;
};

void ApplyNaming(const Naming& n) {
    ResourcePath::streamingRootPath = "pkg/";
    ResourcePath::mergeBundleFolderName = "Android";
    ResourcePath::mergeSettingFolderName = "PlatformAll";
    ResourcePath::mergeOtherFolderName.clear();
    ResourcePath::hashFileKey = n.fileKey;
    ResourcePath::hashFullFileKey = n.fullKey;
    EorEncrypt& cipher = EorEncrypt::Instance();
    cipher.ResetEncrypt();
    if (n.nameMap) {
        cipher.SetAesFileHash(json{{"AES_Hash_Config", {{"encryptNames", "true"}}},
                                   {"resHashMap", {{"lua/luacore", "a1b2c3d4"}}}});
    }
    ResourcePath::InitEncrypt();
}

// Guards the Android layout that every later stage takes its paths from: the data directory under
// the persistent data path (created), the packaged root inside the APK, the platform's bundle
// folder, and a reset of whatever an earlier run left in the naming state.
TEST_F(ResourcePathTest, InitLaysOutTheAndroidRoots) {
    ASSERT_TRUE(Mount());
    ResourcePath::serverPath = "http://left.over/";
    ResourcePath::hashFileKey = "old";
    ResourcePath::LoadVersion = 7;
    ResourcePath::SetResNameHashMap(ResourcePath::NameMap{{"a", "b"}});

    ResourcePath::Init();

    std::string persist = vessa::Application::persistentDataPath();
    EXPECT_EQ(ResourcePath::localRootPath, persist + "/");
    EXPECT_EQ(ResourcePath::localPath, persist + "/GameData/");
    EXPECT_TRUE(fs::is_directory(ResourcePath::localPath));
    EXPECT_EQ(ResourcePath::streamingRootPath, PackagedRoot());
    EXPECT_EQ(ResourcePath::streamingRootPath.rfind("jar:file://", 0), 0u);
    EXPECT_EQ(ResourcePath::mergeBundleFolderName, "Android");
    EXPECT_EQ(ResourcePath::mergeSettingFolderName, "PlatformAll");
    EXPECT_EQ(ResourcePath::mergeOtherFolderName, "");
    EXPECT_EQ(ResourcePath::serverPath, "");
    EXPECT_EQ(ResourcePath::hashFileKey, "");
    EXPECT_EQ(ResourcePath::LoadVersion, 1);
    EXPECT_EQ(ResourcePath::GetAesHashName("a"), "a");

    ResourcePath::InitEncrypt();
    std::string root = PackagedRoot().substr(0, PackagedRoot().size() - 1);
    EXPECT_EQ(ResourcePath::streamingPath, root + "/Android/");
    EXPECT_EQ(ResourcePath::gameConfigPath, root + "/PlatformAll/");
    EXPECT_EQ(ResourcePath::extendFolderPath, root + "/");
    EXPECT_FALSE(ResourcePath::bIsHashFileName);
    EXPECT_EQ(ResourcePath::GetStreamPath("lua/luacore"), root + "/Android/lua/luacore.assetbundle");
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "_streamingPath:" + root + "/Android/"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "_localRootPath:" + persist + "/"));
}

// Guards the platform branches of Init: which engine path each platform's roots come from, the
// "Assets" replacement of the editor (and of review builds), backslashes, the bundle folder word,
// and the zip build's packaged root in the local root.
TEST_F(ResourcePathTest, InitPlatformBranches) {
    fs::path base = fs::path(device.folder()) / "branches";
    std::string data = (base / "game/Assets").generic_string();
    std::string persist = (base / "persist").generic_string();
    std::string packaged = (base / "game\\Assets\\Packaged").generic_string();
    struct Case {
        const char* name;
        bool editor, win, ios, android, winPublish, review, zip;
        std::string localRoot, streamingRoot, bundleWord;
    };
    const Case cases[] = {
        {"android", false, false, false, true, false, false, false, persist + "/",
         (base / "game/Assets/Packaged").generic_string() + "/", "Android"},
        {"ios", false, false, true, false, false, false, false, persist + "/",
         (base / "game/Assets/Packaged").generic_string() + "/", "IOS"},
        {"editor", true, false, false, false, false, false, false, data + "/../",
         (base / "game/StreamingAssets").generic_string() + "/", "Window"},
        {"editor review", true, false, false, false, false, true, false, data + "/../",
         (base / "game/StreamingAssets_SH").generic_string() + "/", "Window"},
        {"windows publish", false, true, false, false, true, false, false, data + "/../",
         (base / "game/Assets/Packaged").generic_string() + "/", "Window"},
        {"other", false, false, false, false, false, false, false, persist + "/",
         (base / "game/Assets/Packaged").generic_string() + "/", "Other"},
        {"zip build", false, false, false, true, false, false, true, persist + "/", persist + "/zipped/",
         "Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vessa::Application::SetPaths(data, persist, packaged, (base / "cache").generic_string());
        ResourcePath::isEditor = c.editor;
        ResourcePath::isWin = c.win;
        ResourcePath::isIOS = c.ios;
        ResourcePath::isAndroid = c.android;
        ResourcePath::isWinPublish = c.winPublish;
        Game::Plugin::GameSetting::isShenheBuild = c.review;
        Game::Plugin::GameSetting::isUseZip = c.zip;
        Game::Plugin::GameSetting::zipStreamFolderName = "zipped";

        ResourcePath::Init();
        EXPECT_EQ(ResourcePath::localRootPath, c.localRoot);
        EXPECT_EQ(ResourcePath::localPath, c.localRoot + "GameData/");
        EXPECT_TRUE(fs::is_directory(ResourcePath::localPath));
        EXPECT_EQ(ResourcePath::streamingRootPath, c.streamingRoot);
        EXPECT_EQ(ResourcePath::mergeBundleFolderName, c.bundleWord);
    }
}

// Guards that a data directory that cannot be made stops the start-up step instead of leaving a
// layout whose downloads would all fail later.
TEST_F(ResourcePathTest, InitThrowsWhenTheDataDirectoryCannotBeMade) {
    fs::path blocker = fs::path(device.folder()) / "blocker";
    fs::create_directories(blocker.parent_path());
    WriteFile(blocker, {1});
    vessa::Application::SetPaths(device.folder(), blocker.string(), device.folder(), device.folder());
    EXPECT_THROW(ResourcePath::Init(), fs::filesystem_error);
}

// Guards the packaged folders for each combination of merge folders and full-path key, including
// the folder names InitEncrypt writes back and the doubled "/" of an empty merge "other" name.
TEST_F(ResourcePathTest, InitEncryptFolders) {
    struct Case {
        const char* name;
        bool merge;
        std::string fullKey;
        std::string bundle, setting, other;  // folders relative to "pkg"
        std::string bundleName, settingName;
    };
    const Case cases[] = {
        {"plain", false, "", "/Android/", "/PlatformAll/", "/", "Android", "PlatformAll"},
        {"full-path key", false, "full-9", "/full-9/", "/cd064afd201a51cbd661e6361f6fbe98/", "/", "full-9",
         "cd064afd201a51cbd661e6361f6fbe98"},
        {"merge", true, "", "/mb/", "/ms/", "//", "mb", "ms"},
        {"merge keeps its names over a full-path key", true, "full-9", "/mb/", "/ms/", "//", "mb", "ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourcePath::mergeBundleFolderName = "Android";
        ResourcePath::mergeSettingFolderName = "PlatformAll";
        ResourcePath::mergeOtherFolderName.clear();
        ResourcePath::streamingRootPath = "pkg/";
        ResourcePath::hashFullFileKey = c.fullKey;
        EorEncrypt::Instance().ResetEncrypt();
        if (c.merge) {
            EorEncrypt::Instance().SetAesFileHash(json{{"AES_Hash_Config",
                                                        {{"encryptMerge", "true"},
                                                         {"mergeBundleFolderName", "mb"},
                                                         {"mergeSettingFolderName", "ms"}}}});
        }
        ResourcePath::InitEncrypt();
        EXPECT_EQ(ResourcePath::useAesMergeFolder, c.merge);
        EXPECT_EQ(ResourcePath::streamingPath, "pkg" + c.bundle);
        EXPECT_EQ(ResourcePath::gameConfigPath, "pkg" + c.setting);
        EXPECT_EQ(ResourcePath::extendFolderPath, "pkg" + c.other);
        EXPECT_EQ(ResourcePath::mergeBundleFolderName, c.bundleName);
        EXPECT_EQ(ResourcePath::mergeSettingFolderName, c.settingName);
    }
}

// Guards against the full-path key reaching the log through the bundle folder line, also when a
// later merge-mode InitEncrypt keeps the key-named folder.
TEST_F(ResourcePathTest, InitEncryptLogMasksTheFullPathKey) {
    ResourcePath::streamingRootPath = "pkg/";
    ResourcePath::hashFullFileKey = "full-9";
    ResourcePath::InitEncrypt();
    EXPECT_EQ(ResourcePath::streamingPath, "pkg/full-9/");
    EorEncrypt::Instance().SetAesFileHash(json{{"AES_Hash_Config", {{"encryptMerge", "true"}}}});
    ResourcePath::InitEncrypt();
    EXPECT_EQ(ResourcePath::streamingPath, "pkg/full-9/");

    EXPECT_EQ(log.Count(vessa::LogType::Log, "_streamingPath:pkg/<fullFileHash>/"), 2u);
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("full-9"), std::string::npos) << e.message;
}

// Guards the four naming rules and their order (name map over full-path key over file-name key), the
// suffix rules of each function, and directories kept or hashed away.
TEST_F(ResourcePathTest, PackagedNamingRules) {
    struct Case {
        const char* name;
        Naming naming;
        std::string path;
        std::optional<std::string> suffix;
        std::string streamName;  // GetStreamPath without the bundle folder
        std::string bundlePath;  // GetHashBundlePath
    };
    const Naming plain{}, fileKey{false, "fk-7", ""}, fullKey{false, "", "full-9"},
        both{false, "fk-7", "full-9"}, map{true, "fk-7", "full-9"};
    const Case cases[] = {
        {"rule 4: path and suffix", plain, "lua/luacore", std::nullopt, "lua/luacore.assetbundle",
         "lua/luacore.assetbundle"},
        {"rule 4: given suffix", plain, "version", ".txt", "version.txt", "version.txt"},
        {"rule 3: no directory hashes as a whole", fileKey, "lua", ".assetbundle",
         "70b2d5ed99d6b9c8873904993abc8d65.assetbundle", "70b2d5ed99d6b9c8873904993abc8d65.assetbundle"},
        {"rule 3: directory kept", fileKey, "lua/luacore", std::nullopt,
         "lua/564d80b2bb35ab172e08c0cc2899b08c.assetbundle",
         "lua/564d80b2bb35ab172e08c0cc2899b08c.assetbundle"},
        {"rule 3: deep directory kept", fileKey, "ui/main/login", ".txt",
         "ui/main/e1eb249bd41ef89c99f73b7374026dd2.txt", "ui/main/e1eb249bd41ef89c99f73b7374026dd2.txt"},
        {"rule 2: directories vanish", fullKey, "lua/luacore", std::nullopt,
         "03de051a9bdb78dfdb5575077ea2b8a5.assetbundle", "03de051a9bdb78dfdb5575077ea2b8a5.assetbundle"},
        {"rule 2 wins over rule 3", both, "lua/luacore", std::nullopt,
         "03de051a9bdb78dfdb5575077ea2b8a5.assetbundle", "03de051a9bdb78dfdb5575077ea2b8a5.assetbundle"},
        {"rule 1 wins over both keys, no suffix in the stream path", map, "lua/luacore", std::nullopt,
         "a1b2c3d4", "a1b2c3d4.assetbundle"},
        {"rule 1: a resource missing from the map keeps its path", map, "ui/x", ".txt", "ui/x", "ui/x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyNaming(c.naming);
        EXPECT_EQ(ResourcePath::GetStreamPath(c.path, c.suffix), ResourcePath::streamingPath + c.streamName);
        EXPECT_EQ(ResourcePath::GetHashBundlePath(c.path, c.suffix), c.bundlePath);
    }
}

// Guards the setting-file names: GetHashFileName hashes the whole name (directories included) and
// adds no default suffix; GetStreamSettingPath puts the setting folder name in front once hashing is on.
TEST_F(ResourcePathTest, HashFileNameAndSettingPaths) {
    struct Case {
        const char* name;
        Naming naming;
        std::string hashFileName;  // GetHashFileName("ui/main/login", none)
        std::string settingPath;   // GetStreamSettingPath("PlatformAll/updateloading", ".jpg")
    };
    const Case cases[] = {
        {"no hashing", {}, "ui/main/login", "PlatformAll/updateloading.jpg"},
        {"file-name key",
         {false, "fk-7", ""},
         "14acb24d66ad5bd5ff54d8abd0bd2beb",
         "PlatformAll/c4291276d34629b405df566f315b4d5c.jpg"},
        {"full-path key",
         {false, "", "full-9"},
         "ad4ee8a305258037838aa3e3329147ae",
         "cd064afd201a51cbd661e6361f6fbe98/64e307a9d992582beee7809dc46a1b4f.jpg"},
        {"name map", {true, "", ""}, "ui/main/login", "PlatformAll/PlatformAll/updateloading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyNaming(c.naming);
        EXPECT_EQ(ResourcePath::GetHashFileName("ui/main/login", std::nullopt), c.hashFileName);
        EXPECT_EQ(ResourcePath::GetStreamSettingPath("PlatformAll/updateloading", ".jpg"), c.settingPath);
        EXPECT_EQ(ResourcePath::GetStreamSettingPath("PlatformAll/updateloading", std::nullopt).find(".jpg"),
                  std::string::npos);
    }
}

// Guards GetAssetsPath: a downloaded local copy wins on the platforms that keep downloads (and with
// windowsDownloadDev), otherwise the packaged copy; the default suffix follows assetBundleSuffix.
TEST_F(ResourcePathTest, AssetsPathPrefersAnExistingLocalCopy) {
    ASSERT_TRUE(Mount());
    ResourcePath::Init();
    ResourcePath::InitEncrypt();
    EXPECT_EQ(ResourcePath::GetAssetsPath("lua/luacore"), ResourcePath::GetStreamPath("lua/luacore"));
    EXPECT_FALSE(ResourcePath::IsDecompressFileExists("lua/luacore"));

    WriteFile(ResourcePath::localPath + "lua/luacore.assetbundle", {1, 2, 3});
    EXPECT_TRUE(ResourcePath::IsDecompressFileExists("lua/luacore", std::nullopt));
    EXPECT_EQ(ResourcePath::GetDecompressPath("lua/luacore"),
              ResourcePath::localPath + "lua/luacore.assetbundle");
    EXPECT_EQ(ResourcePath::GetAssetsPath("lua/luacore"),
              ResourcePath::localPath + "lua/luacore.assetbundle");

    ResourcePath::isAndroid = false;  // a desktop development build reads the package...
    EXPECT_EQ(ResourcePath::GetAssetsPath("lua/luacore"), ResourcePath::GetStreamPath("lua/luacore"));
    ResourcePath::windowsDownloadDev = true;  // ...unless development downloads are on
    EXPECT_EQ(ResourcePath::GetAssetsPath("lua/luacore"),
              ResourcePath::localPath + "lua/luacore.assetbundle");

    ResourcePath::assetBundleSuffix = ".ab";
    EXPECT_EQ(ResourcePath::GetDecompressPath("x"), ResourcePath::localPath + "x.ab");
    EXPECT_EQ(ResourcePath::GetHashBundlePath("x"), "x.ab");
}

// Guards the hand-over setters: an empty map leaves no map (also over an earlier one), and "null"
// keeps a merge folder's default.
TEST_F(ResourcePathTest, NameMapAndMergeFolderSetters) {
    ResourcePath::SetResNameHashMap(ResourcePath::NameMap{{"lua/luacore", "h1"}});
    EXPECT_EQ(ResourcePath::GetAesHashName("lua/luacore", ".assetbundle"), "h1");
    ResourcePath::SetResNameHashMap(ResourcePath::NameMap{});
    EXPECT_EQ(ResourcePath::GetAesHashName("lua/luacore"), "lua/luacore");
    ResourcePath::SetResNameHashMap(ResourcePath::NameMap{{"lua/luacore", "h1"}});
    ResourcePath::SetResNameHashMap(std::optional<ResourcePath::NameMap>());
    EXPECT_EQ(ResourcePath::GetAesHashName("lua/luacore"), "lua/luacore");

    ResourcePath::mergeBundleFolderName = "Android";
    ResourcePath::mergeSettingFolderName = "PlatformAll";
    ResourcePath::mergeOtherFolderName = "";
    ResourcePath::SetMergeFolderName("null", "cfg", std::nullopt);
    EXPECT_EQ(ResourcePath::mergeBundleFolderName, "Android");
    EXPECT_EQ(ResourcePath::mergeSettingFolderName, "cfg");
    EXPECT_EQ(ResourcePath::mergeOtherFolderName, "");
    EXPECT_EQ(ResourcePath::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace paths_test
