// ZipHandle: the first-run unpacking of zip builds (GameSetting::isUseZip; off in the Android build,
// where both routines end at once). The setting archive is unpacked on the main thread before the
// launcher reads the game-setting file; the bundle archives are unpacked on a worker thread while a
// step routine polls its counters every 0.1 s and writes a progress line into the splash view's tips
// text. Both unpack into the packaged root (ResourcePath::streamingRootPath, below the local root in
// zip builds). Preferences remember what was unpacked, so later starts skip the work; a changed
// setting archive, a scheduled clear-all or a missing unpacked folder throws the folder away and
// starts over. A phase that fails writes its failure line and waits one frame after another without
// end, so the start-up stays on the splash view.
//
// Safety: the folder is only ever deleted when it lies strictly below the local root (an empty
// folder name would otherwise make it the local root itself); archive entries that would leave it
// are refused and count as failed files; passwords go to the zip reader only. StopAllZip sets the
// worker's cancellation flag and joins it. The worker tests the flag between archives, before every
// 64 KiB chunk of an archive's read into memory, between entries and before every chunk an entry
// writes, so the join waits for one chunk at most (libzip's open, count and close work on the archive
// already in memory and take no time worth a check). On Android the activity hands an archive over
// in one call, which cannot be interrupted.
//
// Priority: the worker asks for the highest priority of the normal scheduler (nice -20; a real-time
// class could starve the main thread). Where the process lacks the right it logs that once per
// process and runs at the default priority.
//
// Threads: the worker alone writes the counters and the record list after it starts; the numbers are
// atomics and the texts are read and written under one lock, so the main thread never sees half a
// text. Preferences, the tips line and point events are touched on the main thread only.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

class ZipHandle {
public:
    static constexpr int kTipsCount = 52;
    static constexpr const char* kFailureLine = "初始化失败，请尝试重启游戏继续或联系游戏客服";
    static constexpr const char* kSettingFailureLine = "解压初始配置文件失败";
    // How long StopAllZip waits for the worker before saying so (it still joins it).
    static constexpr int kStopWaitMs = 5000;

    // ---- state (see the header comment for who writes what) ----
    static inline std::atomic<bool> isZipBundleFinish{false};
    static inline std::atomic<int32_t> finishUnZipCount{0};
    static inline std::atomic<int32_t> totalUnZipCount{0};
    static inline std::atomic<int32_t> curZipPercentage{0};
    static inline std::atomic<bool> bZipSuccess{true};
    static inline std::atomic<int32_t> intCurZipFileCount{0};
    static inline std::atomic<int32_t> intTotalZipFileCount{1};
    static inline std::atomic<bool> bUnzipTipsVisiable{true};

    // None or empty between archives.
    static std::optional<std::string> curUnzipFileName();
    static std::vector<std::string> finishRecord();
    static std::string newFinishRecordString();
    // Whether a worker is running (or finished and not yet forgotten).
    static bool HasWorker();
    // The source folder of the archives, computed once.
    static std::string streamingAssetsPath();

    // ---- operations ----
    static vessa::Routine StartHandleUnZipSetting();
    static vessa::Routine StartHandleUnZipBundle();
    static void SetUnzipTipsVisiable(bool bEnable) { bUnzipTipsVisiable = bEnable; }
    static void StopAllZip();
    // Deletes the four unpack preferences, saves, and deletes the packaged-root folder when it lies
    // strictly below the local root (refused with an error line otherwise).
    static void ClearAllZipFlag();

    // ---- progress line ----
    static const std::array<std::string_view, kTipsCount>& TipsTexts();
    // The format of `index` (entry 0 outside 0..51) with the per cent and `dots` dots.
    static std::string FormatTips(int index, int percent, int dots);
    // min(finish / total * 100 + (1 / total) * current, 100), single precision, truncated.
    static int ProgressPercent(int32_t finish, int32_t total, int32_t currentPercent);

    // Test seams: runs on the worker before each archive (with 0) and after each written entry
    // (with the entries written of that archive); runs on the worker before every chunk of an
    // archive's read; whether a stop was asked.
    static void SetEntryHookForTests(std::function<void(int32_t)> hook);
    static void SetReadHookForTests(std::function<void()> hook);
    static constexpr const char* kPriorityFallbackLine =
        "ZipHandle: the unzip worker cannot get the highest priority; it runs at the default priority";
    static bool StopRequested() { return cancel_.load(); }
    // Stops a worker and forgets every static (tests).
    static void ResetForTests();

private:
    struct WorkerInput;
    static void UnZipThreadHandle(const WorkerInput& in);
    static void UpdateZipRecord();
    static void ForgetWorker();
    static void SetCurName(std::optional<std::string> name);

    static inline std::atomic<bool> cancel_{false};
};
