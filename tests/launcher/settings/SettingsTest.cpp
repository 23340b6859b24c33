// Game settings, feature codes, preference keys and the plugin tools (MD5 texts, TryGetJson).
#include <gtest/gtest.h>

#include <set>

#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/settings/VersionCode.h"
#include "tests/launcher/records/FoundationSupport.h"

using Game::Plugin::GameSetting;
using Game::Plugin::PluginTools;
using launcher_test::LogCapture;
using nlohmann::ordered_json;

namespace {

// Guards the text forms the launcher compares against: booleans must read "True"/"False" (so a
// JSON boolean never equals the flag text "true"), integers as digits, and a JSON null or a missing
// key gives the default with exactly the documented error line.
TEST(TryGetJsonTest, TextFormsAndErrorLines) {
    ordered_json obj = ordered_json::parse(
        R"({"s":"text","i":42,"neg":-7,"big":18446744073709551615,"b":true,"f":false,"n":null,"e":"",
            "encryptMerge":true,"encryptBytes":"true"})");
    struct Case {
        const char* key;
        const char* def;
        const char* expect;
        const char* errorLine;  // null: no error line
    } cases[] = {
        {"s", "d", "text", nullptr},
        {"i", "d", "42", nullptr},
        {"neg", "d", "-7", nullptr},
        {"big", "d", "18446744073709551615", nullptr},
        {"b", "d", "True", nullptr},
        {"f", "d", "False", nullptr},
        {"e", "null", "", nullptr},  // an empty text is a value, not a miss
        {"n", "null", "null", "===PluginTools.TryGetJson [\"n\"] Failed, return def:\"null\"==="},
        {"missing", "7", "7", "===PluginTools.TryGetJson not exist key:\"missing\", return def:\"7\"==="},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(PluginTools::TryGetJson(obj, c.key, c.def), c.expect) << c.key;
        if (c.errorLine) {
            ASSERT_EQ(log.lines.size(), 1u) << c.key;
            EXPECT_EQ(log.lines[0].text, c.errorLine);
            EXPECT_EQ(log.lines[0].type, vessa::LogType::Error);
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.key;
        }
    }
    // A boolean flag never turns a feature on; only the JSON string does.
    EXPECT_NE(PluginTools::TryGetJson(obj, "encryptMerge", "false"), "true");
    EXPECT_EQ(PluginTools::TryGetJson(obj, "encryptBytes", "false"), "true");
}

// Guards the no-object case (absent section or JSON null section): default plus its own line.
TEST(TryGetJsonTest, NoObject) {
    ordered_json nullSection;  // JSON null
    const ordered_json* objects[] = {nullptr, &nullSection};
    for (const ordered_json* obj : objects) {
        LogCapture log;
        EXPECT_EQ(PluginTools::TryGetJson(obj, "fileHash", "null"), "null");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, "===PluginTools.TryGetJson jData is null===");
    }
}

// Guards the start-up reading of an empty "Hash_Config": one missing-key line per key, every key a
// default, so the cipher choice falls through to AES mode.
TEST(TryGetJsonTest, EmptyHashConfigGivesFiveMissingKeyLines) {
    ordered_json root = ordered_json::parse(R"({"Hash_Config":{}})");
    LogCapture log;
    for (const char* key : {"fileHash", "fullFileHash", "md5FileHash", "aesFileHash", "bugly"})
        EXPECT_EQ(PluginTools::TryGetJson(root["Hash_Config"], key, "null"), "null");
    EXPECT_EQ(log.Count("===PluginTools.TryGetJson not exist key:", vessa::LogType::Error), 5);
    for (const char* key : {"fileHash", "fullFileHash", "md5FileHash", "aesFileHash", "bugly"})
        EXPECT_EQ(log.Count(std::string("key:\"") + key + "\""), 1) << key;
}

// Guards the digest text shape (lower-case, 32 digits, digest order) for texts, bytes and files,
// empty input included, and that a missing file gives none instead of a digest of nothing.
TEST(PluginToolsTest, Md5Texts) {
    struct Case {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"\xE4\xB8\xAD", "aed1dfbc31703955e64806b799b67645"},
    };
    launcher_test::ScratchDir dir;
    for (const Case& c : cases) {
        EXPECT_EQ(PluginTools::GetMD5(c.input), c.hex);
        EXPECT_EQ(PluginTools::GetBytesMD5(Game::Crypto::AsBytes(c.input)), c.hex);
        launcher_test::WriteText(dir.path() / "f.bin", c.input);
        EXPECT_EQ(PluginTools::getFileMd5(dir / "f.bin").value_or(""), c.hex);
    }
    LogCapture log;
    EXPECT_FALSE(PluginTools::getFileMd5(dir / "missing.bin"));
    EXPECT_EQ(log.Count("getFileMd5", vessa::LogType::Error), 1);
}

// Guards the secret: a broken game-setting text is reported by position only, never quoted.
TEST(GameSettingTest, ParseFailureDoesNotQuoteTheText) {
    const std::string text = R"({"Hash_Config":{"fileHash":"TopSecretKey-91"} oops})";
    std::string error;
    EXPECT_FALSE(GameSetting::ParseGameSettingText(text, &error));
    EXPECT_NE(error.find("byte"), std::string::npos);
    EXPECT_EQ(error.find("TopSecretKey"), std::string::npos);
    EXPECT_EQ(error.find("oops"), std::string::npos);
    // Member order is kept for the callers that walk a section.
    auto root = GameSetting::ParseGameSettingText(R"({"z":"1","a":"2"})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->begin().key(), "z");
}

// Guards the stored text (none until set) and the zone tag getter following the writable member.
TEST(GameSettingTest, StoredTextAndZoneTag) {
    GameSetting::ResetForTests();
    EXPECT_FALSE(GameSetting::GetGameSettingText());
    GameSetting::SetGameSettingText("{}");
    EXPECT_EQ(GameSetting::GetGameSettingText().value_or(""), "{}");
    EXPECT_EQ(GameSetting::GetZonePackageTag(), "cn");
    GameSetting::zoneTag = "tw";
    EXPECT_EQ(GameSetting::GetZonePackageTag(), "tw");
    GameSetting::ResetForTests();
}

// Guards every one of the 42 feature codes: each is known, matches its own name and its decimal
// number, and no other code's name; plus the parse rules at the edges (exact case, no blanks, no
// value past the last code).
TEST(VersionCodeTest, AllCodes) {
    EXPECT_EQ(VersionCode::getEngineVersionCode(), 141);
    EXPECT_EQ(VersionCode::getOnlineEngineVersionCode(), 126);
    ASSERT_EQ(VersionCode::GetVersionCodeMaxValues(), 42);
    std::vector<std::string> names = VersionCode::GetVersionCodeNames();
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 42u);
    for (int code = 0; code < 42; ++code) {
        EXPECT_TRUE(VersionCode::hasVersionCode(code));
        EXPECT_TRUE(VersionCode::isVersionCode(code, names[code])) << names[code];
        EXPECT_TRUE(VersionCode::isVersionCode(code, std::to_string(code)));
        EXPECT_FALSE(VersionCode::isVersionCode(code, names[(code + 1) % 42])) << names[code];
    }
    // Anchors of the order scripts depend on.
    EXPECT_EQ(names[0], "Default");
    EXPECT_EQ(names[5], "MiKuLuaProfileAndUWASupport");
    EXPECT_EQ(names[28], "GameSettingEngineCode");
    EXPECT_EQ(names[41], "UpdateLuaVMTo54");
    struct Case {
        int code;
        const char* name;
        bool expect;
    } cases[] = {
        {5, "MiKuLuaProfileAndUWASupport", true},
        {5, "5", true},
        {5, "mikuluaprofileanduwasupport", false},
        {5, " 5", false},
        {5, "5x", false},
        {42, "42", false},
        {-1, "-1", false},
        {0, "", false},
        {2, "DownloadRecordFile", true},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionCode::isVersionCode(c.code, c.name), c.expect) << c.name;
    for (int code : {-1, 42, 1000}) EXPECT_FALSE(VersionCode::hasVersionCode(code));
}

// Guards the shared key table: 27 distinct texts (a copy-paste slip would make two keys collide).
TEST(PluginNameDefineTest, KeysAreDistinct) {
    const auto& all = PluginNameDefine::All();
    EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), 27u);
    EXPECT_EQ(PluginNameDefine::Debug_Fps_Keep_Show, "Debug_Fps_Keep_Show");
}

}  // namespace
