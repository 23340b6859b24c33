#include "launcher/unzip/ZipHandle.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "engine/assets/GC.h"
#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/unzip/ZipArchiveReader.h"
#include "launcher/update_ui/UpdateSplashView.h"

namespace fs = std::filesystem;
using Game::Plugin::GameSetting;
using Resource::ResourcePath;
using vessa::PlayerPrefs;
using vessa::Routine;
using vessa::WaitForNextFrame;

struct ZipHandle::WorkerInput {
    std::vector<std::string> names;  // the first zipFileCount names
    std::string pass;
    std::string sourceFolder;
    std::string targetFolder;
};

namespace {

// Everything the worker and the main thread share beyond the atomics.
struct Shared {
    std::mutex mu;  // guards the texts and the worker bookkeeping below
    std::condition_variable cv;
    std::optional<std::string> curName;
    std::vector<std::string> record;
    std::string recordText;
    std::thread worker;
    bool workerDone = false;
    std::function<void(int32_t)> entryHook;
    std::function<void()> readHook;
    std::optional<std::string> sourceFolder;  // computed once
};

Shared& S() {
    // Never destroyed: the worker may still read it while the process winds down. The launcher
    // component stops and joins the worker when it goes (StopAllZip).
    static Shared* s = new Shared();
    return *s;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ';';
        out += parts[i];
    }
    return out;
}

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The packaged root deleted by ClearAllZipFlag, or none when it is not strictly below the local root.
std::optional<fs::path> DeletableRoot() {
    if (ResourcePath::streamingRootPath.empty() || ResourcePath::localRootPath.empty()) return std::nullopt;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(ResourcePath::localRootPath), ec);
    if (ec) return std::nullopt;
    fs::path target = fs::weakly_canonical(fs::path(ResourcePath::streamingRootPath), ec);
    if (ec) return std::nullopt;
    root = root.lexically_normal();
    target = target.lexically_normal();
    // Trailing separators give an empty last element; drop it so "a/" and "a" compare equal.
    auto parts = [](const fs::path& p) {
        std::vector<fs::path> out;
        for (const auto& e : p)
            if (!e.empty()) out.push_back(e);
        return out;
    };
    std::vector<fs::path> r = parts(root), t = parts(target);
    if (t.size() <= r.size() || !std::equal(r.begin(), r.end(), t.begin())) return std::nullopt;
    return target;
}

std::function<void(int32_t)> EntryHook() {
    std::lock_guard lock(S().mu);
    return S().entryHook;
}

std::function<void()> ReadHook() {
    std::lock_guard lock(S().mu);
    return S().readHook;
}

// Raises the calling thread to the highest priority of the normal scheduler; says once per process
// when the process may not.
void RaiseWorkerPriority() {
    static std::atomic<bool> told{false};
    errno = 0;
    const bool raised = ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), -20) == 0;
    if (!raised && !told.exchange(true))
        vessa::Debug::LogWarning(std::string(ZipHandle::kPriorityFallbackLine) + " (" + std::strerror(errno) +
                                 ")");
}

Routine WaitForever() {
    for (;;) co_await WaitForNextFrame();
}

}  // namespace

// ---- state ----

std::optional<std::string> ZipHandle::curUnzipFileName() {
    std::lock_guard lock(S().mu);
    return S().curName;
}

std::vector<std::string> ZipHandle::finishRecord() {
    std::lock_guard lock(S().mu);
    return S().record;
}

std::string ZipHandle::newFinishRecordString() {
    std::lock_guard lock(S().mu);
    return S().recordText;
}

bool ZipHandle::HasWorker() {
    std::lock_guard lock(S().mu);
    return S().worker.joinable();
}

void ZipHandle::SetCurName(std::optional<std::string> name) {
    std::lock_guard lock(S().mu);
    S().curName = std::move(name);
}

std::string ZipHandle::streamingAssetsPath() {
    std::lock_guard lock(S().mu);
    if (!S().sourceFolder) {
        if (ResourcePath::isEditor)
            S().sourceFolder =
                Slashes(ReplaceAll(vessa::Application::dataPath(), "Assets", "StreamingAssets_SH")) + "/";
        else
            S().sourceFolder = Slashes(vessa::Application::streamingAssetsPath());
    }
    return *S().sourceFolder;
}

// ---- preferences and folder ----

void ZipHandle::ClearAllZipFlag() {
    for (std::string_view key :
         {PluginNameDefine::IOS_UnZipSetting_Flag, PluginNameDefine::IOS_UnZipSetting_MD5_Flag,
          PluginNameDefine::IOS_UnZipBundles_Flag, PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag})
        PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
    std::optional<fs::path> target = DeletableRoot();
    if (!target) {
        CustomLog::LogerError("Delete fake streamingRootPath refused, not below the local root:" +
                              ResourcePath::streamingRootPath);
        return;
    }
    std::error_code ec;
    fs::remove_all(*target, ec);
    if (ec) CustomLog::LogerError("Delete fake streamingRootPath failed:" + ec.message());
}

// ---- setting archive ----

Routine ZipHandle::StartHandleUnZipSetting() {
    if (!GameSetting::isUseZip) co_return;
    const std::string name = GameSetting::settingZipName.value_or("");
    std::optional<std::vector<uint8_t>> bytes =
        Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(streamingAssetsPath() + "/" + name);
    if (!bytes) {
        // Without the archive there is nothing to unpack the settings from.
        vessa::Debug::LogError(kSettingFailureLine);
        co_await WaitForever();
        co_return;
    }
    const std::string md5 = Game::Plugin::PluginTools::GetBytesMD5(*bytes);
    if (md5 != PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, "")) ClearAllZipFlag();
    if (PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_All_Files)) ClearAllZipFlag();
    std::error_code ec;
    if (!ResourcePath::streamingRootPath.empty() && !fs::is_directory(ResourcePath::streamingRootPath, ec)) {
        ClearAllZipFlag();
        fs::create_directories(ResourcePath::streamingRootPath, ec);
        Resource::EncryptLoadManager::DeleteDecodeStreamAssetAllDir();
    }
    if (PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipSetting_Flag, 0) == 1) co_return;

    LauncherSdkHooks::RecordPointEvent("HandleUnZipSetting Begin");
    bZipSuccess = true;
    SetCurName(name);
    ZipArchiveReader::Events events;
    events.fileFailure = [&name](const std::string&, const std::string& message) {
        bZipSuccess = false;
        vessa::Debug::LogError(name + "解压文件失败:" + message);
    };
    events.directoryFailure = [&name](const std::string&, const std::string& message) {
        bZipSuccess = false;
        vessa::Debug::LogError(name + "解压目录失败:" + message);
    };
    std::string error;
    if (ZipArchiveReader::ExtractAll(*bytes, ResourcePath::streamingRootPath, name, events, nullptr,
                                     &error) != ZipArchiveReader::Outcome::Done) {
        bZipSuccess = false;
        vessa::Debug::LogError(name + "解压文件失败:" + error);
    }
    SetCurName(std::nullopt);
    if (bZipSuccess) {
        PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, md5);
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipSetting_Flag, 1);
        PlayerPrefs::Save();
        LauncherSdkHooks::RecordPointEvent("HandleUnZipSetting End");
        co_await WaitForNextFrame();
        co_return;
    }
    vessa::Debug::LogError(kSettingFailureLine);
    co_await WaitForever();
}

// ---- bundle archives ----

Routine ZipHandle::StartHandleUnZipBundle() {
    if (!GameSetting::isUseZip || PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag, 0) == 1)
        co_return;
    LauncherSdkHooks::RecordPointEvent("HandleUnZipBundle Begin");
    ForgetWorker();  // a worker of an earlier call (stopped or finished) goes first

    std::string saved = PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, "");
    std::vector<std::string> record;
    if (!saved.empty()) {
        for (size_t from = 0;;) {
            size_t at = saved.find(';', from);
            record.push_back(saved.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
    }
    const int32_t recorded = static_cast<int32_t>(record.size());
    {
        std::lock_guard lock(S().mu);
        S().record = std::move(record);
        S().recordText = saved;
    }
    isZipBundleFinish = false;
    finishUnZipCount = recorded;
    const int32_t zipFileCount = GameSetting::zipFileCount;
    totalUnZipCount = zipFileCount;
    int32_t lastSeen = recorded;
    int dots = 0;

    WorkerInput in;
    const std::vector<std::string> allNames = GameSetting::zipFileNames.value_or(std::vector<std::string>());
    for (int32_t i = 0; i < zipFileCount && i < static_cast<int32_t>(allNames.size()); ++i)
        in.names.push_back(allNames[static_cast<size_t>(i)]);
    in.pass = GameSetting::zipPass.value_or("");
    in.sourceFolder = streamingAssetsPath();
    in.targetFolder = ResourcePath::streamingRootPath;
    cancel_ = false;
    {
        std::lock_guard lock(S().mu);
        S().workerDone = false;
        S().worker = std::thread([in = std::move(in)] {
            RaiseWorkerPriority();
            UnZipThreadHandle(in);
        });
    }

    Resource::UpdateSplashView::ActiveTipsText(bUnzipTipsVisiable);
    Resource::UpdateSplashView::SetTipsText("");
    if (totalUnZipCount < 1) totalUnZipCount = 1;

    int index = 0;
    if (PlayerPrefs::HasKey(PluginNameDefine::Start_UnZip_Random_Tips_Index)) {
        index = PlayerPrefs::GetInt(PluginNameDefine::Start_UnZip_Random_Tips_Index, 0);
    } else {
        std::mt19937 random(static_cast<uint32_t>(std::time(nullptr)));
        index = std::uniform_int_distribution<int>(0, kTipsCount - 1)(random);
        PlayerPrefs::SetInt(PluginNameDefine::Start_UnZip_Random_Tips_Index, index);
        PlayerPrefs::Save();
    }

    for (;;) {
        if (isZipBundleFinish) {
            ForgetWorker();
            if (finishUnZipCount == zipFileCount) {
                Resource::UpdateSplashView::ActiveTipsText(false);
                std::vector<std::string> done(
                    allNames.begin(),
                    allNames.begin() +
                        std::min<size_t>(allNames.size(), static_cast<size_t>(std::max(0, zipFileCount))));
                PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, Join(done));
                PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipBundles_Flag, 1);
                PlayerPrefs::Save();
                LauncherSdkHooks::RecordPointEvent("HandleUnZipBundle End");
                co_await WaitForNextFrame();
                co_return;
            }
            // The archives that did unpack stay recorded (a fast worker may have finished them all
            // between two ticks), so the next start retries only the rest.
            PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag,
                                   newFinishRecordString());
            PlayerPrefs::Save();
            LauncherSdkHooks::RecordPointEvent("HandleUnZipBundle Falied");
            Resource::UpdateSplashView::SetTipsText(kFailureLine);
            co_await WaitForever();
            co_return;
        }
        dots = dots % 4 + 1;
        Resource::UpdateSplashView::SetTipsText(
            FormatTips(index, ProgressPercent(finishUnZipCount, totalUnZipCount, curZipPercentage), dots));
        if (finishUnZipCount != lastSeen) {
            lastSeen = finishUnZipCount;
            PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag,
                                   newFinishRecordString());
            PlayerPrefs::Save();
            vessa::Resources::UnloadUnusedAssets();
            vessa::GC::Collect();
        }
        co_await vessa::WaitForSeconds(0.1f);
    }
}

void ZipHandle::UnZipThreadHandle(const WorkerInput& in) {
    std::error_code ec;
    if (!in.targetFolder.empty()) fs::create_directories(in.targetFolder, ec);
    for (const std::string& name : in.names) {
        if (cancel_) break;
        {
            std::lock_guard lock(S().mu);
            if (std::find(S().record.begin(), S().record.end(), name) != S().record.end()) continue;
        }
        curZipPercentage = 0;
        SetCurName(name);
        bZipSuccess = true;
        auto fail = [&name](const char* what, const std::string& message) {
            bZipSuccess = false;
            vessa::Debug::LogError(name + what + message);
        };
        // Read in checked chunks: a large archive must not hold up a stop.
        std::optional<std::vector<uint8_t>> bytes =
            Game::Plugin::PlatformTools::Instance().ReadApkFileBytesChecked(in.sourceFolder + "/" + name, [] {
                if (auto hook = ReadHook()) hook();
                return !cancel_.load();
            });
        if (cancel_) {
            bZipSuccess = false;
            break;
        }
        std::string error;
        std::optional<int64_t> count = bytes ? ZipArchiveReader::CountEntries(*bytes, &error) : std::nullopt;
        if (!bytes) {
            fail("解压文件失败:", "archive not found");
        } else if (!count) {
            fail("解压文件失败:", error);
        } else {
            intTotalZipFileCount =
                *count > 0 ? static_cast<int32_t>(std::min<int64_t>(*count, INT32_MAX)) : 1;
            intCurZipFileCount = 0;
            ZipArchiveReader::Events events;
            events.completed = [](const std::string&) {
                int32_t written = ++intCurZipFileCount;
                float pct =
                    static_cast<float>(written) * 100.0f / static_cast<float>(intTotalZipFileCount.load());
                curZipPercentage = std::min(100, static_cast<int32_t>(pct));
                if (auto hook = EntryHook()) hook(written);
            };
            events.fileFailure = [&](const std::string&, const std::string& m) { fail("解压文件失败:", m); };
            events.directoryFailure = [&](const std::string&, const std::string& m) {
                fail("解压目录失败:", m);
            };
            if (auto hook = EntryHook()) hook(0);
            std::string password = name + in.pass;
            ZipArchiveReader::Outcome outcome =
                ZipArchiveReader::ExtractAll(*bytes, in.targetFolder, password, events, &cancel_, &error);
            if (outcome == ZipArchiveReader::Outcome::NotAnArchive ||
                outcome == ZipArchiveReader::Outcome::BadTarget)
                fail("解压文件失败:", error);
            // A stopped archive is not done: the next start unpacks it again.
            if (outcome == ZipArchiveReader::Outcome::Cancelled) bZipSuccess = false;
        }
        if (bZipSuccess) UpdateZipRecord();
        SetCurName(std::string());
    }
    SetCurName(std::nullopt);
    isZipBundleFinish = true;
    std::lock_guard lock(S().mu);
    S().workerDone = true;
    S().cv.notify_all();
}

void ZipHandle::UpdateZipRecord() {
    std::lock_guard lock(S().mu);
    if (!S().curName) return;
    const std::string& name = *S().curName;
    if (std::find(S().record.begin(), S().record.end(), name) != S().record.end()) return;
    S().record.push_back(name);
    S().recordText = Join(S().record);
    ++finishUnZipCount;
}

void ZipHandle::ForgetWorker() {
    std::thread worker;
    {
        std::lock_guard lock(S().mu);
        worker = std::move(S().worker);
    }
    if (worker.joinable()) worker.join();
}

void ZipHandle::StopAllZip() {
    cancel_ = true;
    std::thread worker;
    {
        std::unique_lock lock(S().mu);
        if (!S().worker.joinable()) return;
        if (!S().cv.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [] { return S().workerDone; }))
            vessa::Debug::LogError(
                "ZipHandle: the unzip worker is still busy after the stop; waiting for it");
        worker = std::move(S().worker);
    }
    worker.join();
}

// ---- progress line ----

int ZipHandle::ProgressPercent(int32_t finish, int32_t total, int32_t currentPercent) {
    if (total < 1) total = 1;
    float share = 1.0f / static_cast<float>(total);
    float value = static_cast<float>(finish) / static_cast<float>(total) * 100.0f +
                  share * static_cast<float>(currentPercent);
    return static_cast<int>(std::min(value, 100.0f));
}

// The 52 progress formats, {0} the per cent and {1} the dots; 12 to 15 repeat 2 to 5 on purpose, so
// the stored index keeps meaning the same line.
const std::array<std::string_view, ZipHandle::kTipsCount>& ZipHandle::TipsTexts() {
    static constexpr std::array<std::string_view, kTipsCount> kTexts = {
        "正在初始化游戏，请稍后(不消耗流量)({0}%){1}",
        "正在初始化游戏，请稍后({0}%){1}",
        "初始化游戏中，请稍后(不消耗流量)({0}%){1}",
        "初始化游戏中，请稍后({0}%){1}",
        "正在初始化，请稍后(不消耗流量)({0}%){1}",
        "正在初始化，请稍后({0}%){1}",
        "正在初始化游戏(不消耗流量)({0}%){1}",
        "正在初始化游戏({0}%){1}",
        "初始化中，请稍后(不消耗流量)({0}%){1}",
        "初始化中，请稍后({0}%){1}",
        "游戏初始化中，请稍后(不消耗流量)({0}%){1}",
        "游戏初始化中，请稍后({0}%){1}",
        "初始化游戏中，请稍后(不消耗流量)({0}%){1}",
        "初始化游戏中，请稍后({0}%){1}",
        "正在初始化，请稍后(不消耗流量)({0}%){1}",
        "正在初始化，请稍后({0}%){1}",
        "亲爱的玩家，正在初始化，请稍后(不消耗流量)({0}%){1}",
        "亲爱的玩家，正在初始化游戏，请稍后(不消耗流量)({0}%){1}",
        "亲爱的玩家，游戏正在初始化，请稍后(不消耗流量)({0}%){1}",
        "亲爱的玩家，初始化中，请稍后(不消耗流量)({0}%){1}",
        "亲爱的玩家，正在初始化，请稍后({0}%){1}",
        "亲爱的玩家，正在初始化游戏，请稍后({0}%){1}",
        "亲爱的玩家，游戏正在初始化，请稍后({0}%){1}",
        "亲爱的玩家，初始化中，请稍后({0}%){1}",
        "您好，正在初始化游戏，请稍后(不消耗流量)({0}%){1}",
        "您好，正在初始化，请稍后(不消耗流量)({0}%){1}",
        "您好，游戏正在初始化，请稍后(不消耗流量)({0}%){1}",
        "您好，游戏初始化中，请稍后(不消耗流量)({0}%){1}",
        "您好，正在初始化游戏，请稍后({0}%){1}",
        "您好，正在初始化，请稍后({0}%){1}",
        "您好，游戏正在初始化，请稍后({0}%){1}",
        "您好，游戏初始化中，请稍后({0}%){1}",
        "玩家您好，游戏初始化中，请稍后(不消耗流量)({0}%){1}",
        "玩家您好，初始化游戏中，请稍后(不消耗流量)({0}%){1}",
        "玩家您好，初始化中，请稍后(不消耗流量)({0}%){1}",
        "玩家您好，正在初始化中，请稍后(不消耗流量)({0}%){1}",
        "玩家您好，游戏正在初始化，请稍后(不消耗流量)({0}%){1}",
        "玩家您好，游戏初始化中，请稍后({0}%){1}",
        "玩家您好，初始化游戏中，请稍后({0}%){1}",
        "玩家您好，初始化中，请稍后({0}%){1}",
        "玩家您好，正在初始化中，请稍后({0}%){1}",
        "玩家您好，游戏正在初始化，请稍后({0}%){1}",
        "欢迎光临游戏，游戏初始化中，请稍后(不消耗流量)({0}%){1}",
        "欢迎光临游戏，初始化游戏中，请稍后(不消耗流量)({0}%){1}",
        "欢迎光临游戏，初始化中，请稍后(不消耗流量)({0}%){1}",
        "欢迎光临游戏，正在初始化中，请稍后(不消耗流量)({0}%){1}",
        "欢迎光临游戏，游戏正在初始化，请稍后(不消耗流量)({0}%){1}",
        "欢迎光临游戏，游戏初始化中，请稍后({0}%){1}",
        "欢迎光临游戏，初始化游戏中，请稍后({0}%){1}",
        "欢迎光临游戏，初始化中，请稍后({0}%){1}",
        "欢迎光临游戏，正在初始化中，请稍后({0}%){1}",
        "欢迎光临游戏，游戏正在初始化，请稍后({0}%){1}",
    };
    return kTexts;
}

std::string ZipHandle::FormatTips(int index, int percent, int dots) {
    if (index < 0 || index >= kTipsCount) index = 0;
    std::string text(TipsTexts()[static_cast<size_t>(index)]);
    text = ReplaceAll(std::move(text), "{0}", std::to_string(percent));
    return ReplaceAll(std::move(text), "{1}", std::string(static_cast<size_t>(std::clamp(dots, 0, 4)), '.'));
}

void ZipHandle::SetEntryHookForTests(std::function<void(int32_t)> hook) {
    std::lock_guard lock(S().mu);
    S().entryHook = std::move(hook);
}

void ZipHandle::SetReadHookForTests(std::function<void()> hook) {
    std::lock_guard lock(S().mu);
    S().readHook = std::move(hook);
}

void ZipHandle::ResetForTests() {
    StopAllZip();
    cancel_ = false;
    isZipBundleFinish = false;
    finishUnZipCount = 0;
    totalUnZipCount = 0;
    curZipPercentage = 0;
    bZipSuccess = true;
    intCurZipFileCount = 0;
    intTotalZipFileCount = 1;
    bUnzipTipsVisiable = true;
    std::lock_guard lock(S().mu);
    S().curName.reset();
    S().record.clear();
    S().recordText.clear();
    S().workerDone = false;
    S().entryHook = nullptr;
    S().readHook = nullptr;
    S().sourceFolder.reset();
}
