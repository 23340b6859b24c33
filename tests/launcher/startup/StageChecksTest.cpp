// The checks of the start-up one stage at a time: the recoveries an earlier run scheduled, the
// package check (first start, same package, new package, unreadable version file), the data-path
// check and its Windows form.
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "tests/launcher/startup/StartupTestSupport.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;
using vessa::PlayerPrefs;

class StageChecksTest : public StartupFixture {
protected:
    void Prepare(bool withVersion = true) {
        ASSERT_TRUE(Mount(DefaultGameSetting(), withVersion));
        Resource::ResourcePath::Init();
        Resource::ResourcePath::InitEncrypt();
        Resource::EncryptLoadManager::WireRecoveries();
        launcher = IdleLauncher();
        PlayerPrefs::SetSaveFaultForTests([this] { ++saves; });
    }
    void TearDown() override {
        PlayerPrefs::SetSaveFaultForTests(nullptr);
        StartupFixture::TearDown();
    }
    ApplicationStart* launcher = nullptr;
    int saves = 0;
};

// Guards the restart flags: clear-all wins and both flags go; core alone runs clear-core; either
// way the stage then waits a second; without flags it costs one frame and saves nothing.
TEST_F(StageChecksTest, ScheduledRecoveries) {
    struct Case {
        bool all, core;
        const char* performed;  // note in the load-error log, or null
        const char* notPerformed;
    };
    const Case cases[] = {
        {true, true, "====Restart Clear All Data Files====", "====Restart Clear Core Data Files===="},
        {false, true, "====Restart Clear Core Data Files====", "====Restart Clear All Data Files===="},
        {true, false, "====Restart Clear All Data Files====", "====Restart Clear Core Data Files===="},
        {false, false, nullptr, "Restart Clear"},
    };
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.all) + std::to_string(c.core));
        fs::remove(Resource::ResourceRecord::LoadErrorLogPath());
        if (c.all) PlayerPrefs::SetInt(PluginNameDefine::Restart_Delete_All_Files, 1);
        if (c.core) PlayerPrefs::SetInt(PluginNameDefine::Restart_Delete_Core_Files, 1);
        saves = 0;
        int frames = 0;
        ASSERT_TRUE(RunStage(launcher, launcher->CheckRestartDeleteFiles(), &frames));
        std::string errors = LoadErrorLog();
        if (c.performed) {
            EXPECT_NE(errors.find(c.performed), std::string::npos);
            EXPECT_GE(frames, 60);  // the second's wait
            EXPECT_GE(saves, 1);
        } else {
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(saves, 0);
        }
        EXPECT_EQ(errors.find(c.notPerformed), std::string::npos);
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_All_Files));
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_Core_Files));
    }
}

struct PackageCase {
    const char* name;
    bool withVersion;
    const char* cached;  // null: no preference
    bool cleared;
    int saves;  // -1: at least one
};

class PackageCheckTest : public StageChecksTest, public ::testing::WithParamInterface<PackageCase> {};

// Guards the package check: the first start stores the hash without clearing, the same package
// saves nothing, a new package clears core data and every decoded copy and asks for a resource
// check, and an unreadable version file changes nothing at all (instead of hashing empty bytes).
TEST_P(PackageCheckTest, ActsOnTheVersionHash) {
    const PackageCase& c = GetParam();
    Prepare(c.withVersion);
    const std::string hash = Game::Plugin::PluginTools::GetMD5(versionText);
    if (c.cached)
        PlayerPrefs::SetString(PluginNameDefine::PackageVersionInfoKey,
                               std::string(c.cached) == "same" ? hash : c.cached);
    std::string decoded = Resource::EncryptLoadManager::DecodeStreamAssetRoot() + "Android/x.assetbundle";
    WriteFile(decoded, {1});
    saves = 0;
    ASSERT_TRUE(RunStage(launcher, launcher->CheckPackageUpdate()));
    if (c.saves < 0) {
        EXPECT_GE(saves, 1);
    } else {
        EXPECT_EQ(saves, c.saves);
    }
    EXPECT_EQ(fs::exists(decoded), !c.cleared);
    EXPECT_EQ(LoadErrorLog().find("=====Package Has Update Install") != std::string::npos, c.cleared);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), c.cleared ? 1 : 0);
    if (c.withVersion) {
        EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::PackageVersionInfoKey), hash);
        EXPECT_TRUE(log.Has(vessa::LogType::Log, "----versionInfoMd5:" + hash));
    } else {
        EXPECT_EQ(PlayerPrefs::HasKey(PluginNameDefine::PackageVersionInfoKey), c.cached != nullptr);
        EXPECT_TRUE(log.Has(vessa::LogType::Error, "----CheckPackageUpdate read version error----:"));
        EXPECT_FALSE(log.Has(vessa::LogType::Log, "----versionInfoMd5:"));
    }
}
const PackageCase kPackageCases[] = {
    {"first start", true, nullptr, false, 1},
    {"same package", true, "same", false, 0},
    {"new package", true, "old hash", true, -1},
    {"unreadable version file", false, nullptr, false, 0},
    {"unreadable version file, hash kept", false, "old hash", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, PackageCheckTest, ::testing::ValuesIn(kPackageCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Guards the data-path check: the first start records the path, an unchanged path changes nothing,
// a moved data directory asks for a resource check; a missing data directory is created.
TEST_F(StageChecksTest, DataPathCheck) {
    Prepare();
    const std::string current = Resource::ResourcePath::localPath;
    ASSERT_TRUE(RunStage(launcher, launcher->CheckDownloadDataPathIsChange()));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::DownloadDataPathRecordKey), current);
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::CheckDownloadResValid));

    saves = 0;
    ASSERT_TRUE(RunStage(launcher, launcher->CheckDownloadDataPathIsChange()));
    EXPECT_EQ(saves, 0);

    PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, "/old/data/path/");
    fs::remove_all(current);
    ASSERT_TRUE(RunStage(launcher, launcher->CheckDownloadDataPathIsChange()));
    EXPECT_TRUE(log.Has(vessa::LogType::Log,
                        "=====Download Resource Data Path Change, Need Check Resource Valid====="));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::DownloadDataPathRecordKey), current);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
    EXPECT_TRUE(fs::is_directory(current));
}

// Guards the Windows form: a recorded path whose folder is gone clears every preference first.
TEST_F(StageChecksTest, WindowsDataCheckClearsPreferencesOfAMissingFolder) {
    Prepare();
    const std::string current = Resource::ResourcePath::localPath;
    PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, current);
    PlayerPrefs::SetInt("SomeScriptKey", 4);
    fs::remove_all(current);
    ASSERT_TRUE(RunStage(launcher, launcher->CheckWindowsDownloadResource()));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "----CheckWindowsDownloadResource----"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SomeScriptKey"));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::DownloadDataPathRecordKey), current);
    EXPECT_TRUE(fs::is_directory(current));

    PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, "/elsewhere/");
    ASSERT_TRUE(RunStage(launcher, launcher->CheckWindowsDownloadResource()));
    EXPECT_TRUE(
        log.Has(vessa::LogType::Log, "=====Windows Resource Path Change, Need Check Resource Valid====="));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
}

}  // namespace
}  // namespace startup_test
