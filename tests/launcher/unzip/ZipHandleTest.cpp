// First-run unpacking on a zip-build device: the setting archive (first run, later runs, a new
// package, a scheduled clear-all, a missing folder, wrong password, missing archive), the bundle
// archives with their progress line, record and flags, the failure paths, the stop, and the delete
// that must never reach the local root. Archives are made with libzip at test time.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/resources/PlatformToolsIOS.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/unzip/ZipHandle.h"
#include "tests/launcher/unzip/ZipTestSupport.h"
#include "tests/support/FrameWait.h"

namespace unzip_test {
namespace {

namespace fs = std::filesystem;
using Game::Plugin::GameSetting;
using vessa::PlayerPrefs;

Bytes SettingArchive(const std::string& text, const std::string& password = "setting.zip") {
    return MakeZip(
        {{"PlatformAll/", ""}, {"PlatformAll/gamesetting.json", text}, {"PlatformAll/other.txt", "o"}},
        Crypt::Aes256, password);
}

// A bundle archive of `files` entries, encrypted with its name and the bundle pass.
Bytes BundleArchive(const std::string& name, int files, Crypt crypt = Crypt::Aes256) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < files; ++i)
        entries.push_back(
            {"Android/" + name + "/f" + std::to_string(i) + ".assetbundle", name + std::to_string(i)});
    return MakeZip(entries, crypt, name + "-bundle-secret");
}

class ZipHandleTest : public ZipHandleFixture {
protected:
    // Runs the setting routine to its end (false when it never ended).
    bool UnzipSetting() { return StepUntilDone(Run(ZipHandle::StartHandleUnZipSetting())); }
    void UseBundles(const std::vector<std::string>& names) {
        GameSetting::zipFileNames = names;
        GameSetting::zipFileCount = static_cast<int32_t>(names.size());
    }
    // Every log line is free of the archive passwords.
    void ExpectNoPasswordLogged() {
        for (const auto& e : log.entries()) {
            EXPECT_EQ(e.message.find("bundle-secret"), std::string::npos) << e.message;
            EXPECT_EQ(e.message.find("wrong-pass"), std::string::npos) << e.message;
        }
    }
};

// Guards the setting archive's first run and a later one: unpacked into the packaged root with its
// MD5 and flag stored and its two point events; the next start with the same archive does nothing.
TEST_F(ZipHandleTest, SettingArchiveFirstRunAndLaterRuns) {
    Bytes archive = SettingArchive("{\"a\": 1}");
    AddArchive("setting.zip", archive);
    Start();
    EXPECT_EQ(Resource::ResourcePath::streamingRootPath,
              vessa::Application::persistentDataPath() + "/unpacked/");
    ASSERT_TRUE(UnzipSetting());
    EXPECT_EQ(ReadText(Unpacked("PlatformAll/gamesetting.json")), "{\"a\": 1}");
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipSetting_Flag), 1);
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag),
              Game::Plugin::PluginTools::GetBytesMD5(archive));
    EXPECT_EQ(Events("HandleUnZipSetting Begin"), 1u);
    EXPECT_EQ(Events("HandleUnZipSetting End"), 1u);

    fs::remove(Unpacked("PlatformAll/other.txt"));
    ASSERT_TRUE(UnzipSetting());
    EXPECT_FALSE(fs::exists(Unpacked("PlatformAll/other.txt")));  // not unpacked again
    EXPECT_EQ(Events("HandleUnZipSetting Begin"), 1u);
}

// Guards the three reasons to start over: a new package (another MD5), a scheduled clear-all, and
// an unpacked folder deleted by hand (which also drops the decoded copies). Each throws the folder
// away (a stale file goes) and clears the bundle flags too.
TEST_F(ZipHandleTest, SettingArchiveStartsOverWhenItMust) {
    AddArchive("setting.zip", SettingArchive("{\"new\": 1}"));
    Start();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"new package",
         [] { PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, "old md5"); }},
        {"scheduled clear-all", [] { PlayerPrefs::SetInt(PluginNameDefine::Restart_Delete_All_Files, 1); }},
        {"folder deleted", [this] { fs::remove_all(Unpacked("")); }},
    };
    ASSERT_TRUE(UnzipSetting());
    const std::string md5 = PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(Unpacked(""));
        { std::ofstream(Unpacked("stale.txt")) << "stale"; }
        std::string decoded =
            vessa::Application::persistentDataPath() + "/DecodeStreamAsset/Android/d.assetbundle";
        fs::create_directories(fs::path(decoded).parent_path());
        { std::ofstream(decoded) << "d"; }
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipBundles_Flag, 1);
        c.arrange();
        ASSERT_TRUE(UnzipSetting());
        PlayerPrefs::DeleteKey(PluginNameDefine::Restart_Delete_All_Files);
        EXPECT_FALSE(fs::exists(Unpacked("stale.txt")));
        EXPECT_EQ(ReadText(Unpacked("PlatformAll/gamesetting.json")), "{\"new\": 1}");
        EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag), md5);
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipBundles_Flag));
        EXPECT_FALSE(fs::exists(decoded));  // the folder is always recreated, which drops them
    }
}

// Guards the setting archive's failures: a wrong password or a missing archive writes the failure
// line, stores no flag, and the routine never ends (the start-up stays on the splash view).
TEST_F(ZipHandleTest, SettingArchiveFailuresNeverEnd) {
    AddArchive("setting.zip", SettingArchive("{}", "wrong-pass"));
    Start();
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipSetting());
    StepFrames(60);
    EXPECT_FALSE(h.IsDone());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "setting.zip解压文件失败:"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, ZipHandle::kSettingFailureLine));
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipSetting_Flag));
    EXPECT_EQ(Events("HandleUnZipSetting End"), 0u);
    h.Stop();

    log.Clear();
    GameSetting::settingZipName = "missing.zip";
    h = Run(ZipHandle::StartHandleUnZipSetting());
    StepFrames(60);
    EXPECT_FALSE(h.IsDone());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, ZipHandle::kSettingFailureLine));
    EXPECT_EQ(Events("HandleUnZipSetting Begin"), 1u);  // only the first case's
    h.Stop();
    ExpectNoPasswordLogged();
}

// Guards the delete of the unpacked folder: with an empty folder name the packaged root is the
// local root itself, and with a climbing name it lies outside; both are refused, nothing goes.
TEST_F(ZipHandleTest, NeverDeletesTheLocalRootOrOutsideIt) {
    Start();
    for (const char* folder : {"", ".", "../outside", "unpacked/.."}) {
        SCOPED_TRACE(folder);
        GameSetting::zipStreamFolderName = folder;
        Resource::ResourcePath::Init();
        std::string sentinel = vessa::Application::persistentDataPath() + "/keep-me.txt";
        { std::ofstream(sentinel) << "keep"; }
        std::string outside = vessa::Application::persistentDataPath() + "/../outside/keep.txt";
        fs::create_directories(fs::path(outside).parent_path());
        { std::ofstream(outside) << "keep"; }
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipSetting_Flag, 1);
        log.Clear();
        ZipHandle::ClearAllZipFlag();
        EXPECT_TRUE(fs::exists(sentinel));
        EXPECT_TRUE(fs::exists(outside));
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipSetting_Flag));
        EXPECT_TRUE(log.Has(vessa::LogType::Error, "Delete fake streamingRootPath refused"));
    }
    // A folder strictly below the local root is deleted.
    GameSetting::zipStreamFolderName = "unpacked";
    Resource::ResourcePath::Init();
    fs::create_directories(Unpacked("x"));
    ZipHandle::ClearAllZipFlag();
    EXPECT_FALSE(fs::exists(Unpacked("")));
}

// Guards the bundle phase end to end: each archive unpacked with its own password, the progress
// line shown, the record and the flag stored, the tips hidden, and both point events.
TEST_F(ZipHandleTest, BundleArchivesUnpackWithProgressAndRecord) {
    AddArchive("b1.zip", BundleArchive("b1.zip", 3));
    AddArchive("b2.zip", BundleArchive("b2.zip", 2, Crypt::Traditional));
    AddArchive("b3.zip", BundleArchive("b3.zip", 4));
    UseBundles({"b1.zip", "b2.zip", "b3.zip", "unused.zip"});
    GameSetting::zipFileCount = 3;
    Start();
    // The worker waits before its first archive until the shown line was checked.
    std::atomic<bool> release{false};
    ZipHandle::SetEntryHookForTests([&](int32_t written) {
        if (written == 0)
            vessa::test::WaitUntil([&] { return release.load() || ZipHandle::StopRequested(); });
    });
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    EXPECT_TRUE(TipsShown());
    release = true;
    ASSERT_TRUE(StepUntilDone(h));
    EXPECT_EQ(h.status(), vessa::RoutineStatus::Succeeded);
    EXPECT_EQ(ReadText(Unpacked("Android/b1.zip/f2.assetbundle")), "b1.zip2");
    EXPECT_EQ(ReadText(Unpacked("Android/b2.zip/f1.assetbundle")), "b2.zip1");
    EXPECT_EQ(ReadText(Unpacked("Android/b3.zip/f3.assetbundle")), "b3.zip3");
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag),
              "b1.zip;b2.zip;b3.zip");
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 1);
    EXPECT_FALSE(TipsShown());
    EXPECT_EQ(Events("HandleUnZipBundle Begin"), 1u);
    EXPECT_EQ(Events("HandleUnZipBundle End"), 1u);
    EXPECT_FALSE(ZipHandle::HasWorker());
    int index = PlayerPrefs::GetInt(PluginNameDefine::Start_UnZip_Random_Tips_Index, -1);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, ZipHandle::kTipsCount);
    ExpectNoPasswordLogged();

    // Done: a later start ends at once.
    events.clear();
    EXPECT_TRUE(Run(ZipHandle::StartHandleUnZipBundle()).IsDone());
    EXPECT_TRUE(events.empty());
}

// Guards the progress line while the worker runs: the chosen text, one dot at the first tick and
// again at the fifth, the per cent of a half-done archive, and the record saved as archives finish.
TEST_F(ZipHandleTest, ProgressLineWhileTheWorkerRuns) {
    AddArchive("p1.zip", BundleArchive("p1.zip", 2));
    AddArchive("p2.zip", BundleArchive("p2.zip", 2));
    AddArchive("p3.zip", BundleArchive("p3.zip", 2));
    AddArchive("p4.zip", BundleArchive("p4.zip", 2));
    UseBundles({"p1.zip", "p2.zip", "p3.zip", "p4.zip"});
    Start();
    PlayerPrefs::SetInt(PluginNameDefine::Start_UnZip_Random_Tips_Index, 7);  // "正在初始化游戏({0}%){1}"

    // Hold the worker before its first archive, then after the first entry of the second archive
    // (1 of 4 done, the current one at 50 %). Hook calls: p1 start, 2 entries, p2 start, entry.
    std::atomic<int> gate{0};
    std::atomic<int> calls{0};
    auto hold = [&](int until) {
        vessa::test::WaitUntil([&] { return gate.load() >= until || ZipHandle::StopRequested(); });
    };
    ZipHandle::SetEntryHookForTests([&](int32_t) {
        int call = ++calls;
        if (call == 1) hold(1);
        if (call == 5) hold(2);
    });
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    EXPECT_EQ(TipsText(), "正在初始化游戏(0%).");  // the first tick, at once
    gate = 1;
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return TipsText().find("37%") != std::string::npos; }));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag), "p1.zip");
    // Collect four more ticks: the dots go 2, 3, 4 and back to 1 (the fifth tick after the first).
    std::vector<std::string> seen{TipsText()};
    vessa::test::StepUntil(*player, [&] {
        if (TipsText() != seen.back()) seen.push_back(TipsText());
        return seen.size() >= 5;
    });
    ASSERT_GE(seen.size(), 2u);
    for (const std::string& s : seen) EXPECT_EQ(s.rfind("正在初始化游戏(37%)", 0), 0u) << s;
    size_t dotsAtStart = seen.front().size() - std::string("正在初始化游戏(37%)").size();
    for (size_t i = 1; i < seen.size(); ++i) {
        size_t dots = seen[i].size() - std::string("正在初始化游戏(37%)").size();
        EXPECT_EQ(dots, (dotsAtStart + i - 1) % 4 + 1) << seen[i];
    }
    gate = 2;
    ASSERT_TRUE(StepUntilDone(h));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 1);
}

// Guards a run cut short earlier: the recorded archives are skipped and the progress starts at
// their share (2 of 3: 66 %).
TEST_F(ZipHandleTest, ResumesAfterTheRecordedArchives) {
    AddArchive("r3.zip", BundleArchive("r3.zip", 1));
    UseBundles({"r1.zip", "r2.zip", "r3.zip"});
    Start();
    PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, "r1.zip;r2.zip");
    PlayerPrefs::SetInt(PluginNameDefine::Start_UnZip_Random_Tips_Index, 60);  // outside the table: entry 0
    std::atomic<bool> release{false};
    ZipHandle::SetEntryHookForTests([&](int32_t) {
        vessa::test::WaitUntil([&] { return release.load() || ZipHandle::StopRequested(); });
    });
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    EXPECT_EQ(TipsText(), "正在初始化游戏，请稍后(不消耗流量)(66%).");
    release = true;
    ASSERT_TRUE(StepUntilDone(h));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 1);
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag),
              "r1.zip;r2.zip;r3.zip");
    EXPECT_TRUE(fs::exists(Unpacked("Android/r3.zip/f0.assetbundle")));
}

// Guards a zip build without bundle archives: the worker ends at once and the phase succeeds with
// an empty record.
TEST_F(ZipHandleTest, NoBundleArchives) {
    UseBundles({});
    Start();
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    ASSERT_TRUE(StepUntilDone(h));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, "x"), "");
}

// Guards the bundle phase's failures: an archive with a "../" entry, one with the wrong password
// and a missing one are not recorded (the good one is), nothing lands outside, the failure line
// shows, and the routine never ends.
TEST_F(ZipHandleTest, FailedArchivesAreNotRecorded) {
    std::vector<ZipEntry> evil = {{"Android/ok.assetbundle", "ok"}, {"../../escaped.txt", "evil"}};
    AddArchive("evil.zip", MakeZip(evil, Crypt::Aes256, "evil.zip-bundle-secret"));
    AddArchive("good.zip", BundleArchive("good.zip", 2));
    AddArchive("wrongpw.zip", BundleArchive("other-name", 2));
    UseBundles({"evil.zip", "good.zip", "wrongpw.zip", "missing.zip"});
    Start();
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return Events("HandleUnZipBundle Falied") > 0; }));
    StepFrames(30);
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(TipsText(), ZipHandle::kFailureLine);
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag), "good.zip");
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipBundles_Flag));
    EXPECT_FALSE(fs::exists(vessa::Application::persistentDataPath() + "/../escaped.txt"));
    EXPECT_FALSE(fs::exists(Unpacked("../../escaped.txt")));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "evil.zip解压文件失败:"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "wrongpw.zip解压文件失败:"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "missing.zip解压文件失败:"));
    EXPECT_EQ(Events("HandleUnZipBundle End"), 0u);
    ExpectNoPasswordLogged();
    h.Stop();
}

// Guards the stop: StopAllZip ends a worker held inside an archive promptly, joins it, and leaves
// that archive unrecorded and its later entries unwritten.
TEST_F(ZipHandleTest, StopAllZipEndsTheWorker) {
    AddArchive("s1.zip", BundleArchive("s1.zip", 5));
    UseBundles({"s1.zip"});
    Start();
    std::atomic<bool> reached{false};
    ZipHandle::SetEntryHookForTests([&](int32_t written) {
        if (written == 0) return;
        reached = true;
        vessa::test::WaitUntil([] { return ZipHandle::StopRequested(); });
    });
    vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
    ASSERT_TRUE(vessa::test::WaitUntil([&] { return reached.load(); }));
    EXPECT_TRUE(ZipHandle::HasWorker());
    ZipHandle::StopAllZip();
    EXPECT_FALSE(ZipHandle::HasWorker());
    EXPECT_TRUE(ZipHandle::finishRecord().empty());
    EXPECT_TRUE(fs::exists(Unpacked("Android/s1.zip/f0.assetbundle")));
    EXPECT_FALSE(fs::exists(Unpacked("Android/s1.zip/f1.assetbundle")));
    h.Stop();

    // Destroying the launcher stops a worker too.
    ZipHandle::SetEntryHookForTests(
        [](int32_t) { vessa::test::WaitUntil([] { return ZipHandle::StopRequested(); }); });
    h = Run(ZipHandle::StartHandleUnZipBundle());
    ASSERT_TRUE(vessa::test::WaitUntil([] { return ZipHandle::HasWorker(); }));
    vessa::Object::DestroyImmediate(launcher->gameObject());
    EXPECT_FALSE(ZipHandle::HasWorker());
}

// A plain-file variant serving the packaged archives from a folder on disk, through the variant's own
// reads (the checked-chunk read among them).
class FolderTools final : public Game::Plugin::PlatformTools {
public:
    explicit FolderTools(std::string folder) : folder_(std::move(folder)) {}
    bool checkStop = true;
    bool isAllowReadWrite() override { return true; }
    void CopyTextToClipboard(const std::string&) override {}
    std::optional<std::string> GetPackageInfo() override { return std::string(); }
    void RestartApp(int32_t) override {}
    std::optional<Bytes> ReadApkFileBytes(const std::string& p) override {
        return files_.ReadApkFileBytes(Map(p));
    }
    std::optional<Bytes> ReadApkFileBytesChecked(const std::string& p,
                                                 const std::function<bool()>& keepGoing) override {
        if (checkStop) return files_.ReadApkFileBytesChecked(Map(p), keepGoing);
        // The read as it was: every chunk is read, whatever the stop flag says.
        return files_.ReadApkFileBytesChecked(Map(p), [&keepGoing] {
            keepGoing();
            return true;
        });
    }
    std::optional<std::string> ReadApkFileText(const std::string& p, const std::string& e) override {
        return files_.ReadApkFileText(Map(p), e);
    }
    bool IsApkFileExist(const std::string& p) override { return files_.IsApkFileExist(Map(p)); }
    std::optional<std::vector<std::string>> ListApkDirFiles(const std::string&) override {
        return std::nullopt;
    }

private:
    std::string Map(const std::string& p) const { return folder_ + "/" + fs::path(p).filename().string(); }
    std::string folder_;
    Game::Plugin::PlatformToolsIOS files_;
};

// Guards the stop while the worker reads an archive into memory, the step that kept the join
// waiting: read without checks of the stop flag, StopAllZip waits for the whole archive (here every
// 64 KiB chunk takes 20 ms, 2.6 s for the 8 MiB archive). Read in checked chunks, the join returns
// after about one chunk, with the archive not recorded. Also guards the worker's priority: the
// highest of the normal scheduler, or one fallback line per process for two workers.
TEST_F(ZipHandleTest, StopAllZipEndsTheWorkerInsideAnArchiveRead) {
    UseBundles({"big.zip"});
    Start();
    const fs::path folder = fs::path(device.folder()) / "plain-archives";
    fs::create_directories(folder);
    constexpr size_t kArchiveBytes = 8u << 20;
    constexpr int kChunks = static_cast<int>(kArchiveBytes / (64 * 1024));
    {
        std::ofstream out(folder / "big.zip", std::ios::binary);
        std::string block(64 * 1024, 'z');
        for (int i = 0; i < kChunks; ++i) out << block;
    }
    auto tools = std::make_unique<FolderTools>(folder.string());
    FolderTools* folderTools = tools.get();
    Game::Plugin::PlatformTools::ResetForTests(std::move(tools));
    std::atomic<int> chunks{0};
    std::atomic<int> workerNice{1000};
    ZipHandle::SetReadHookForTests([&] {
        if (chunks++ == 0) {
            errno = 0;
            workerNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    // Stops the worker once it is inside the archive's read; how long the join waited.
    auto stopInsideTheRead = [&] {
        chunks = 0;
        vessa::RoutineHandle h = Run(ZipHandle::StartHandleUnZipBundle());
        EXPECT_TRUE(vessa::test::WaitUntil([&] { return chunks.load() >= 3; }));
        const auto started = std::chrono::steady_clock::now();
        ZipHandle::StopAllZip();
        const auto waited = std::chrono::steady_clock::now() - started;
        h.Stop();
        EXPECT_FALSE(ZipHandle::HasWorker());
        EXPECT_TRUE(ZipHandle::finishRecord().empty());
        return waited;
    };

    // The step that kept the join waiting: a read without checks runs to the archive's end.
    folderTools->checkStop = false;
    EXPECT_GT(stopInsideTheRead(), std::chrono::milliseconds(1500));
    EXPECT_EQ(chunks.load(), kChunks + 1);  // every chunk, and the check at the end

    // Read in checked chunks, the join returns after about one chunk.
    folderTools->checkStop = true;
    EXPECT_LT(stopInsideTheRead(), std::chrono::milliseconds(1000));
    EXPECT_LT(chunks.load(), kChunks / 2);
    EXPECT_EQ(log.Count(vessa::LogType::Error, "big.zip"), 0u);  // a stop is not a failure

    // Priority: the highest of the normal scheduler, or one fallback line for the whole process.
    const size_t fallbacks = log.Count(vessa::LogType::Warning, ZipHandle::kPriorityFallbackLine);
    if (fallbacks == 0) {
        EXPECT_EQ(workerNice.load(), -20);
    } else {
        EXPECT_EQ(fallbacks, 1u);
    }
}

// Guards the per cent and the text table: the documented values, the cap at 100, index fallback.
TEST(ZipProgressTest, PercentAndFormats) {
    EXPECT_EQ(ZipHandle::ProgressPercent(1, 4, 50), 37);
    EXPECT_EQ(ZipHandle::ProgressPercent(2, 3, 0), 66);
    EXPECT_EQ(ZipHandle::ProgressPercent(0, 1, 150), 100);
    EXPECT_EQ(ZipHandle::ProgressPercent(3, 3, 100), 100);
    EXPECT_EQ(ZipHandle::ProgressPercent(0, 0, 0), 0);
    EXPECT_EQ(ZipHandle::TipsTexts().size(), 52u);
    EXPECT_EQ(ZipHandle::TipsTexts()[12], ZipHandle::TipsTexts()[2]);
    EXPECT_EQ(ZipHandle::FormatTips(60, 5, 3), "正在初始化游戏，请稍后(不消耗流量)(5%)...");
    EXPECT_EQ(ZipHandle::FormatTips(-1, 5, 1), ZipHandle::FormatTips(0, 5, 1));
    EXPECT_EQ(ZipHandle::FormatTips(51, 100, 4), "欢迎光临游戏，游戏正在初始化，请稍后(100%)....");
}

}  // namespace
}  // namespace unzip_test
