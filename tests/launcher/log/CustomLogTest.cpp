// The log switchboard: channels, switches and the review-build rules of Init.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Debug.h"
#include "launcher/log/CustomLog.h"
#include "launcher/settings/PluginNameDefine.h"
#include "tests/launcher/records/FoundationSupport.h"

using launcher_test::LogCapture;
using vessa::LogType;

namespace {

class CustomLogTest : public launcher_test::DeviceFixture {};

// Guards the routing: Log/LogError to the engine log as they are, Loger/LogerError to the debugger
// log (here its fallback prefix), each behind its switch.
TEST_F(CustomLogTest, ChannelsFollowTheirSwitches) {
    LogCapture log;
    CustomLog::Log("n1");
    CustomLog::LogError("e1");
    CustomLog::Loger("n2");
    CustomLog::LogerError("e2");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"n1", "e1", "[LuaDebugger] n2", "[LuaDebugger] e2"}));
    EXPECT_EQ(log.lines[1].type, LogType::Error);
    EXPECT_EQ(log.lines[3].type, LogType::Error);

    log.lines.clear();
    CustomLog::EnableLogNormal(false);
    CustomLog::Log("n");
    CustomLog::Loger("n");
    CustomLog::LogError("e");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"e"}));

    log.lines.clear();
    CustomLog::EnableLogNormal(true);
    CustomLog::EnableLogError(false);
    CustomLog::LogError("e");
    CustomLog::LogerError("e");
    EXPECT_TRUE(log.lines.empty());

    // The debugger log's own switch silences it whatever the normal switch says.
    CustomLog::EnableLogError(true);
    CustomLog::EnableDebuggerLog(false);
    EXPECT_FALSE(CustomLog::bEnableLuaDebugLog);
    CustomLog::Loger("n");
    CustomLog::LogerError("e");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(CustomLog::isNoDebugLog());
}

// Guards the hand-over to the binding's debugger log: lines and the switch reach the installed one.
TEST_F(CustomLogTest, InstalledDebuggerLogReceivesLinesAndSwitch) {
    std::vector<std::pair<LogType, std::string>> got;
    std::vector<bool> switches;
    CustomLog::SetDebuggerLog({[&](LogType t, std::string_view s) { got.emplace_back(t, std::string(s)); },
                               [&](bool on) { switches.push_back(on); }});
    CustomLog::Loger("a");
    CustomLog::LogerError("b");
    CustomLog::EnableDebuggerLog(false);
    EXPECT_EQ(got,
              (std::vector<std::pair<LogType, std::string>>{{LogType::Log, "a"}, {LogType::Error, "b"}}));
    EXPECT_EQ(switches, std::vector<bool>{false});
}

// Guards the review-build rules of Init: which case switches logging on, its announcement (written
// even when the switches were off), the marker path built from the packaged-assets path, the flag
// stored (and saved) after the marker was seen, and everything off otherwise.
TEST_F(CustomLogTest, InitReviewBuildRules) {
    struct Case {
        bool review;
        int flag;  // -1: no preference
        bool marker;
        bool expectOn;
        const char* line;
    } cases[] = {
        {false, -1, false, true, "===Not ShenHe Build, Enter Debug Log Ouput Mode==="},
        {true, 1, false, true, "===Exist IOS_SHENHE_LOG_OPEN Flag, Enter Debug Log Ouput Mode==="},
        {true, -1, true, true, "===Exist Debug Log File, Enter Debug Log Ouput Mode==="},
        {true, 2, false, false, nullptr},
        {true, -1, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "off");
        CustomLog::ResetForTests();
        vessa::PlayerPrefs::DeleteAll();
        if (c.flag >= 0) vessa::PlayerPrefs::SetInt(PluginNameDefine::IOS_SHENHE_LOG_OPEN, c.flag);
        Game::Plugin::GameSetting::isShenheBuild = c.review;
        vessa::Application::SetPaths(dir / "app", persist(), "C:\\pkg\\assets", dir / "cache");
        std::vector<std::string> probed;
        CustomLog::SetApkFileExistsProbe([&](const std::string& p) {
            probed.push_back(p);
            return c.marker;
        });
        CustomLog::EnableLogNormal(false);  // the announcement ignores the switches
        LogCapture log;
        CustomLog::Init();
        EXPECT_EQ(CustomLog::bLogNormal, c.expectOn);
        EXPECT_EQ(CustomLog::bLogError, c.expectOn);
        EXPECT_EQ(CustomLog::bEnableLog, c.expectOn);
        EXPECT_EQ(CustomLog::bEnableLuaDebugLog, c.expectOn);
        EXPECT_EQ(vessa::Logger::IsOutputEnabled(), c.expectOn);
        if (c.line) {
            EXPECT_TRUE(log.Has(std::string("[LuaDebugger] ") + c.line));
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
        if (c.review && c.flag != 1) {
            EXPECT_EQ(probed, std::vector<std::string>{"C:/pkg/assets/DebugLog.txt"});
        }
        if (c.marker) {
            vessa::PlayerPrefs::Close();  // the flag must have been saved, not only set
            ASSERT_TRUE(vessa::PlayerPrefs::Open(dir / "prefs.json"));
            EXPECT_EQ(vessa::PlayerPrefs::GetInt(PluginNameDefine::IOS_SHENHE_LOG_OPEN), 1);
        }
        // With logging off nothing gets through the switchboard; the engine log's callbacks still
        // see what others log.
        log.lines.clear();
        CustomLog::Log("x");
        CustomLog::Loger("x");
        CustomLog::LogError("x");
        EXPECT_EQ(log.lines.empty(), !c.expectOn);
        vessa::Debug::LogError("engine error");
        EXPECT_EQ(log.Count("engine error", LogType::Error), 1);
    }
}

// Guards EnableDebugLog (the script's switch): off silences the engine log's whole output, the
// standard error and the log file, and keeps the callbacks; on brings the output back.
TEST_F(CustomLogTest, EnableDebugLogSilencesOutputAndKeepsCallbacks) {
    const std::filesystem::path file = dir / "engine.log";
    auto fileText = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    vessa::Logger::SetLogFile(file.string());
    const bool stderrWas = vessa::Logger::IsStderrEnabled();
    vessa::Logger::SetStderrEnabled(true);
    LogCapture log;

    CustomLog::EnableDebugLog(false);
    EXPECT_FALSE(CustomLog::bEnableLog);
    testing::internal::CaptureStderr();
    vessa::Debug::LogError("silenced line");
    vessa::Debug::Log("silenced plain");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("silenced"), std::string::npos) << err;
    EXPECT_EQ(fileText().find("silenced"), std::string::npos);
    EXPECT_EQ(log.Count("silenced"), 2);  // the callbacks still see both

    CustomLog::EnableDebugLog(true);
    EXPECT_TRUE(CustomLog::bEnableLog);
    testing::internal::CaptureStderr();
    vessa::Debug::LogError("audible line");
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[Error] audible line"), std::string::npos);
    EXPECT_NE(fileText().find("[Error] audible line"), std::string::npos);
    vessa::Logger::SetLogFile("");
    vessa::Logger::SetStderrEnabled(stderrWas);
}

// Guards FilterLog: the output shows the given type and everything more severe (exception, then
// error and assertion, then warning, then plain lines); a number outside 0..4 changes nothing; the
// callbacks see every message whatever the filter.
TEST_F(CustomLogTest, FilterLogFiltersTheOutputOnly) {
    const std::filesystem::path file = dir / "filtered.log";
    vessa::Logger::SetLogFile(file.string());
    const bool stderrWas = vessa::Logger::IsStderrEnabled();
    vessa::Logger::SetStderrEnabled(false);
    auto written = [&](int filter, int before) {
        if (before >= 0) CustomLog::FilterLog(before);
        CustomLog::FilterLog(filter);
        std::filesystem::resize_file(file, 0);
        vessa::Debug::LogException("x-exception", "test");
        vessa::Debug::LogError("x-error");
        vessa::Debug::LogAssertion("x-assert");
        vessa::Debug::LogWarning("x-warning");
        vessa::Debug::Log("x-log");
        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::string kinds;
        for (const char* k : {"x-exception", "x-error", "x-assert", "x-warning", "x-log"})
            kinds += text.find(k) != std::string::npos ? '1' : '0';
        return kinds;
    };
    LogCapture log;
    EXPECT_EQ(written(static_cast<int>(LogType::Log), -1), "11111");
    EXPECT_EQ(written(static_cast<int>(LogType::Warning), -1), "11110");
    EXPECT_EQ(written(static_cast<int>(LogType::Error), -1), "11100");
    EXPECT_EQ(written(static_cast<int>(LogType::Assert), -1), "11100");
    EXPECT_EQ(written(static_cast<int>(LogType::Exception), -1), "10000");
    EXPECT_EQ(written(5, static_cast<int>(LogType::Warning)), "11110");  // out of range: unchanged
    EXPECT_EQ(written(-1, static_cast<int>(LogType::Error)), "11100");
    EXPECT_EQ(log.Count("x-warning"), 7);  // the callbacks saw every one
    CustomLog::FilterLog(static_cast<int>(LogType::Log));
    vessa::Logger::SetLogFile("");
    vessa::Logger::SetStderrEnabled(stderrWas);
}

}  // namespace
