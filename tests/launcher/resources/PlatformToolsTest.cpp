// Game::Plugin::PlatformTools: packaged files read through the game activity (plain file access to
// the packaged root fails, as on a phone), the path handed to the activity, failures that become
// defaults with a log line, the restart call, and the plain-file variant.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/platform/AndroidInterop.h"
#include "launcher/resources/PlatformToolsAndroid.h"
#include "launcher/resources/PlatformToolsOther.h"
#include "tests/launcher/resources/PathsTestSupport.h"

namespace paths_test {
namespace {

using Game::Plugin::PlatformTools;
using Game::Plugin::PlatformToolsAndroid;
using Game::Plugin::PlatformToolsOther;

class PlatformToolsTest : public PathsFixture {
protected:
    void SetUp() override {
        PathsFixture::SetUp();
        device.AddPackagedFile("PlatformAll/gamesetting.json", R"({"LoadVersion":"3"})");
        device.AddPackagedFile("Android/lua/luacore.assetbundle", "bundle bytes");
        device.AddPackagedFile("Android/lua/other.assetbundle", "other");
    }
};

// Guards the reason the class exists: the packaged root is no plain folder, so a plain read of a
// packaged file fails while the activity serves it, and the AES utility's reads take the same road.
TEST_F(PlatformToolsTest, PackagedReadsFailAsPlainFilesButSucceedThroughTheActivity) {
    ASSERT_TRUE(Mount());
    const std::string setting = PackagedRoot() + "PlatformAll/gamesetting.json";

    EXPECT_FALSE(std::ifstream(setting, std::ios::binary).is_open());
    EXPECT_FALSE(fs::exists(setting));
    PlatformToolsOther plain;
    EXPECT_FALSE(plain.ReadApkFileBytes(setting).has_value());
    EXPECT_FALSE(plain.IsApkFileExist(setting));

    PlatformTools& tools = PlatformTools::Instance();
    auto bytes = tools.ReadApkFileBytes(setting);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"LoadVersion":"3"})");
    EXPECT_EQ(tools.ReadApkFileText(setting, "UTF-8"), std::optional<std::string>(R"({"LoadVersion":"3"})"));
    EXPECT_TRUE(tools.IsApkFileExist(PackagedRoot() + "Android/lua/luacore.assetbundle"));
    EXPECT_FALSE(tools.IsApkFileExist(PackagedRoot() + "Android/lua/missing.assetbundle"));
    EXPECT_FALSE(tools.ReadApkFileBytes(PackagedRoot() + "Android/lua/missing.assetbundle").has_value());
    EXPECT_EQ(tools.ListApkDirFiles(PackagedRoot() + "Android/lua"),
              (std::optional<std::vector<std::string>>(
                  {"Android/lua/luacore.assetbundle", "Android/lua/other.assetbundle"})));

    auto viaAes = AESEncryptScript::ReadAllBytes(setting);
    ASSERT_TRUE(viaAes.has_value());
    EXPECT_EQ(*viaAes, *bytes);
    EXPECT_EQ(AESEncryptScript::ReadAllText(setting), std::optional<std::string>(R"({"LoadVersion":"3"})"));
    // Where the build is not Android the same path is a plain path, and the plain read fails.
    Resource::ResourcePath::isAndroid = false;
    EXPECT_FALSE(AESEncryptScript::ReadAllBytes(setting).has_value());
}

// Guards the path the activity gets: backslashes turned, every copy of the packaged-root prefix cut,
// and outside paths unchanged (so the activity finds nothing rather than a wrong file).
TEST_F(PlatformToolsTest, RelativePathAsTheActivityGetsIt) {
    ASSERT_TRUE(Mount());
    PlatformToolsAndroid tools;
    const std::string root = PackagedRoot();
    std::string backslashed = root + "PlatformAll\\gamesetting.json";
    struct Case {
        std::string given, expected;
    };
    const Case cases[] = {
        {root + "PlatformAll/gamesetting.json", "PlatformAll/gamesetting.json"},
        {root + "Android/lua/luacore.assetbundle", "Android/lua/luacore.assetbundle"},
        {backslashed, "PlatformAll/gamesetting.json"},
        {root + "a/" + root + "b", "a/b"},
        {"/data/user/0/GameData/x.assetbundle", "/data/user/0/GameData/x.assetbundle"},
        {"PlatformAll/gamesetting.json", "PlatformAll/gamesetting.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(tools.RelativePath(c.given), c.expected) << c.given;
}

// Guards that a failing activity call never escapes: it is logged with the Java failure text and
// gives the type's default, with or without an activity.
TEST_F(PlatformToolsTest, FailedActivityCallsGiveDefaultsAndAnErrorLine) {
    ASSERT_TRUE(Mount());
    PlatformTools& tools = PlatformTools::Instance();
    EXPECT_FALSE(tools.isAllowReadWrite());  // the activity stand-in has no "isAllowPermission"
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "----AndroidCall Exception----: java.lang.NoSuchMethodError"));
    EXPECT_FALSE(
        tools.ReadApkFileText(PackagedRoot() + "PlatformAll/gamesetting.json", "latin-9").has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error,
                        "----AndroidCall Exception----: java.io.UnsupportedEncodingException: latin-9"));

    PlatformTools::ResetForTests();
    vessa::Device::Unmount();  // no activity at all
    PlatformTools& orphan = PlatformTools::Instance();
    EXPECT_FALSE(orphan.ReadApkFileBytes("PlatformAll/gamesetting.json").has_value());
    EXPECT_FALSE(orphan.IsApkFileExist("PlatformAll/gamesetting.json"));
    EXPECT_FALSE(orphan.ListApkDirFiles("Android").has_value());
    EXPECT_TRUE(
        log.Has(vessa::LogType::Error, "----AndroidCall Exception----: java.lang.NullPointerException"));
}

// Guards the restart call: the delay reaches the utility library's static method as an int, and a
// missing library is an error line, not a failure of the caller. The library stand-in is this
// test's own: the client has none yet.
TEST_F(PlatformToolsTest, RestartAppCallsTheUtilityLibrary) {
    ASSERT_TRUE(Mount());
    PlatformTools& tools = PlatformTools::Instance();
    tools.RestartApp(0);
    EXPECT_TRUE(
        log.Has(vessa::LogType::Error,
                "GenericUtil Error:java.lang.ClassNotFoundException: com.kesbrio.genericutil.GenericUtil"));

    auto util = std::make_shared<vessa::JavaClass>();
    std::vector<int32_t> delays;
    util->AddStaticMethod("RestartApp_Service", [&](const vessa::JavaArgs& a) {
        a.ExpectCount(1);
        delays.push_back(a.Int(0));
        return vessa::JavaValue();
    });
    vessa::AndroidInterop::RegisterClass(PlatformToolsAndroid::kGenericUtilClass, util);
    tools.RestartApp(0);
    tools.RestartApp(1500);
    vessa::AndroidInterop::UnregisterClass(PlatformToolsAndroid::kGenericUtilClass);
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 1500}));
}

// Guards the plain-file variant: whole reads, existence of plain files only, and a listing of the
// plain files directly in a folder (not below it).
TEST_F(PlatformToolsTest, PlainFileVariant) {
    fs::path dir = Scratch("plain");
    WriteFile(dir / "b.txt", {'b'});
    WriteFile(dir / "a.txt", {0xEF, 0xBB, 0xBF, 'a'});
    WriteFile(dir / "sub/c.txt", {'c'});
    PlatformToolsOther tools;
    EXPECT_EQ(tools.ReadApkFileBytes((dir / "b.txt").string()), std::optional<Bytes>(Bytes{'b'}));
    EXPECT_FALSE(tools.ReadApkFileBytes((dir / "none.txt").string()).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "ReadApkFileBytes: " + (dir / "none.txt").string()));
    EXPECT_TRUE(tools.IsApkFileExist((dir / "a.txt").string()));
    EXPECT_FALSE(tools.IsApkFileExist((dir / "sub").string()));
    EXPECT_EQ(
        tools.ListApkDirFiles(dir.string()),
        (std::optional<std::vector<std::string>>({(dir / "a.txt").string(), (dir / "b.txt").string()})));
    EXPECT_FALSE(tools.ListApkDirFiles((dir / "missing").string()).has_value());
    EXPECT_TRUE(tools.isAllowReadWrite());
    EXPECT_EQ(tools.GetPackageInfo(), std::optional<std::string>(""));
    // The AES utility's plain text read drops the byte-order mark.
    EXPECT_EQ(AESEncryptScript::ReadAllText((dir / "a.txt").string()), std::optional<std::string>("a"));
}

// Guards the one cross-thread use: the first-run unpacking worker reads packaged files on the
// instance the main thread made (run under ThreadSanitizer in CI).
TEST_F(PlatformToolsTest, WorkersReadPackagedFilesConcurrently) {
    ASSERT_TRUE(Mount());
    PlatformTools& tools = PlatformTools::Instance();
    const std::string path = PackagedRoot() + "Android/lua/luacore.assetbundle";
    std::atomic<int> good{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                auto bytes = tools.ReadApkFileBytes(path);
                if (bytes && std::string(bytes->begin(), bytes->end()) == "bundle bytes") ++good;
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(good.load(), 80);
}

}  // namespace
}  // namespace paths_test
