#include "launcher/log/CustomLog.h"

#include <mutex>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"

namespace {

struct Wiring {
    std::mutex mu;
    CustomLog::DebuggerLog debugger;
    std::function<bool(const std::string&)> apkProbe;
};

Wiring& W() {
    static Wiring* w = new Wiring();  // never destroyed: lines may be written during teardown
    return *w;
}

// The fallback debugger log used until the binding installs its own.
std::atomic<bool> gFallbackDebuggerOn{true};

void DebuggerWrite(vessa::LogType type, std::string_view msg) {
    std::function<void(vessa::LogType, std::string_view)> write;
    {
        std::lock_guard lock(W().mu);
        write = W().debugger.write;
    }
    if (write) {
        write(type, msg);
        return;
    }
    if (!gFallbackDebuggerOn) return;
    std::string line = "[LuaDebugger] ";
    line.append(msg);
    vessa::Logger::Write(type, line);
}

void DebuggerSetEnabled(bool on) {
    std::function<void(bool)> set;
    {
        std::lock_guard lock(W().mu);
        set = W().debugger.setEnabled;
    }
    if (set) set(on);
    gFallbackDebuggerOn = on;
}

// The engine log's output (standard error and the log file). The callbacks stay: error capture
// (load-error entries, recovery marks, error views) must work with logging off.
void SetEngineLogEnabled(bool on) {
    vessa::Logger::SetOutputEnabled(on);
}

bool MarkerExists() {
    std::function<bool(const std::string&)> probe;
    {
        std::lock_guard lock(W().mu);
        probe = W().apkProbe;
    }
    if (!probe) return false;
    std::string path = vessa::Application::streamingAssetsPath();
    for (char& c : path)
        if (c == '\\') c = '/';
    path += "/DebugLog.txt";
    return probe(path);
}

}  // namespace

void CustomLog::Init() {
    bool on = false;
    if (!Game::Plugin::GameSetting::isShenheBuild) {
        DebuggerWrite(vessa::LogType::Log, "===Not ShenHe Build, Enter Debug Log Ouput Mode===");
        on = true;
    } else if (vessa::PlayerPrefs::GetInt(PluginNameDefine::IOS_SHENHE_LOG_OPEN, 0) == 1) {
        DebuggerWrite(vessa::LogType::Log,
                      "===Exist IOS_SHENHE_LOG_OPEN Flag, Enter Debug Log Ouput Mode===");
        on = true;
    } else if (MarkerExists()) {
        DebuggerWrite(vessa::LogType::Log, "===Exist Debug Log File, Enter Debug Log Ouput Mode===");
        vessa::PlayerPrefs::SetInt(PluginNameDefine::IOS_SHENHE_LOG_OPEN, 1);
        vessa::PlayerPrefs::Save();
        on = true;
    }
    bLogNormal = on;
    bLogError = on;
    bEnableLog = on;
    bEnableLuaDebugLog = on;
    SetEngineLogEnabled(on);
    DebuggerSetEnabled(on);
}

void CustomLog::Log(std::string_view msg) {
    if (bLogNormal) vessa::Debug::Log(msg);
}

void CustomLog::LogError(std::string_view msg) {
    if (bLogError) vessa::Debug::LogError(msg);
}

void CustomLog::Loger(std::string_view msg) {
    if (bLogNormal) DebuggerWrite(vessa::LogType::Log, msg);
}

void CustomLog::LogerError(std::string_view msg) {
    if (bLogError) DebuggerWrite(vessa::LogType::Error, msg);
}

void CustomLog::LogerErrorAlways(std::string_view msg) { DebuggerWrite(vessa::LogType::Error, msg); }

void CustomLog::EnableDebugLog(bool bEnable) {
    bEnableLog = bEnable;
    SetEngineLogEnabled(bEnable);
}

void CustomLog::EnableDebuggerLog(bool bEnable) {
    bEnableLuaDebugLog = bEnable;
    DebuggerSetEnabled(bEnable);
}

void CustomLog::FilterLog(int type) {
    if (type < 0 || type > 4) return;
    vessa::Logger::SetMinimumType(static_cast<vessa::LogType>(type));
}

void CustomLog::SetDebuggerLog(DebuggerLog log) {
    std::lock_guard lock(W().mu);
    W().debugger = std::move(log);
}

void CustomLog::SetApkFileExistsProbe(std::function<bool(const std::string&)> probe) {
    std::lock_guard lock(W().mu);
    W().apkProbe = std::move(probe);
}

void CustomLog::ResetForTests() {
    bEnableLog = true;
    bEnableLuaDebugLog = true;
    bLogNormal = true;
    bLogError = true;
    gFallbackDebuggerOn = true;
    SetEngineLogEnabled(true);
    {
        std::lock_guard lock(W().mu);
        W().debugger = {};
        W().apkProbe = {};
    }
}
