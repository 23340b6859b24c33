// The log switchboard: channels, switches and the review-build rules of Init.
#include <gtest/gtest.h>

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
        EXPECT_EQ(vessa::Logger::IsEnabled(), c.expectOn);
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
        // With logging off nothing gets through.
        log.lines.clear();
        CustomLog::Log("x");
        CustomLog::Loger("x");
        CustomLog::LogError("x");
        EXPECT_EQ(log.lines.empty(), !c.expectOn);
    }
}

}  // namespace
