// The reading of the game-setting file as tables: the cipher chosen by the four hash entries, the
// crash-reporting id by "bugly" and the build engine code, the review window at its edges, and the
// failures that end the reading. Key texts never reach a log or a failure message.
#include "launcher/crypto/Md5.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/startup/ReviewWindow.h"
#include "launcher/unzip/ZipHandle.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "tests/launcher/startup/StartupTestSupport.h"

namespace startup_test {
namespace {

using Resource::EorEncrypt;

class GameSettingTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        launcher = IdleLauncher();
    }
    // The first 32 bytes XOR-decoded from zeros: the XOR key in force.
    static std::string XorKey() {
        Bytes zeros(32, 0);
        EorEncrypt::Instance().EorBytes(zeros);
        return std::string(zeros.begin(), zeros.end());
    }
    ApplicationStart* launcher = nullptr;
};

enum class Mode { None, Xor, Aes };

struct CipherCase {
    const char* name;
    const char* fileHash;
    const char* md5FileHash;
    const char* aesFileHash;  // null: the entry is absent
    Mode mode;
    const char* xorKeyText;  // the key text XOR mode must use
};

// Guards the first-match cipher choice, including "aesFileHash" absent (AES) and "false" as the
// only text that selects no cipher.
TEST_F(GameSettingTest, CipherChoice) {
    const CipherCase cases[] = {
        {"fileHash wins over everything", "fh-key", "md5-key", "false", Mode::Xor, "fh-key"},
        {"md5FileHash when fileHash is null", "null", "md5-key", "false", Mode::Xor, "md5-key"},
        {"aesFileHash false: no cipher", "null", "null", "false", Mode::None, nullptr},
        {"aesFileHash true: AES", "null", "null", "true", Mode::Aes, nullptr},
        {"aesFileHash absent: AES", "null", "null", nullptr, Mode::Aes, nullptr},
        {"only the exact text false", "null", "null", "False", Mode::Aes, nullptr},
    };
    for (const CipherCase& c : cases) {
        SCOPED_TRACE(c.name);
        EorEncrypt::Instance().ResetEncrypt();
        Resource::ResourcePath::hashFileKey.clear();
        Json s = DefaultGameSetting();
        s["Hash_Config"]["fileHash"] = c.fileHash;
        s["Hash_Config"]["md5FileHash"] = c.md5FileHash;
        s["Hash_Config"].erase("aesFileHash");
        if (c.aesFileHash) s["Hash_Config"]["aesFileHash"] = c.aesFileHash;
        s["AES_Hash_Config"] = {{"encryptBytes", "true"}, {"encryptMethod", "aes"}};
        ASSERT_NO_THROW(launcher->ApplyGameSettingText(s.dump()));
        const EorEncrypt& cipher = EorEncrypt::Instance();
        EXPECT_EQ(cipher.IsXorEncrypt(), c.mode == Mode::Xor);
        EXPECT_EQ(cipher.IsAesEncrypt(), c.mode == Mode::Aes);
        EXPECT_EQ(cipher.isUseEncrypt(), c.mode != Mode::None);
        if (c.xorKeyText) {
            EXPECT_EQ(XorKey(), Game::Crypto::Md5::HexOf(std::string_view(c.xorKeyText)));
        }
        EXPECT_EQ(Resource::ResourcePath::hashFileKey, std::string(c.fileHash) == "null" ? "" : c.fileHash);
    }
    for (const auto& e : log.entries())
        for (const char* key : {"fh-key", "md5-key"})
            EXPECT_EQ(e.message.find(key), std::string::npos) << e.message;
}

// Guards the crash-reporting id: the three built-in ids at their engine-code edges, and a "bugly"
// entry (even an empty one) overriding them.
TEST_F(GameSettingTest, CrashReportingId) {
    struct Case {
        const char* engineCode;
        const char* bugly;  // null: the entry is absent
        const char* id;
    };
    const Case cases[] = {
        {"141", nullptr, "5f0e2d4c6b"}, {"500", nullptr, "5f0e2d4c6b"},
        {"140", nullptr, "9c3a1e7f5d"}, {"129", nullptr, "9c3a1e7f5d"},
        {"128", nullptr, "1a7b3c9d0f"}, {"0", nullptr, "1a7b3c9d0f"},
        {"-3", nullptr, "1a7b3c9d0f"},  {"141", "", ""},
        {"100", "own-id", "own-id"},    {"141", "null", "5f0e2d4c6b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engineCode) + " / " + (c.bugly ? c.bugly : "(absent)"));
        Json s = DefaultGameSetting();
        s["PackageInfo"]["buildEngineVersion"] = c.engineCode;
        s["Hash_Config"].erase("bugly");
        if (c.bugly) s["Hash_Config"]["bugly"] = c.bugly;
        ASSERT_NO_THROW(launcher->ApplyGameSettingText(s.dump()));
        EXPECT_EQ(launcher->buglyId(), c.id);
    }
    // A numeric engine code reads as its digits too.
    Json s = DefaultGameSetting();
    s["PackageInfo"]["buildEngineVersion"] = 135;
    launcher->ApplyGameSettingText(s.dump());
    EXPECT_EQ(launcher->buglyId(), "9c3a1e7f5d");
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "gameSetting engineCode = 135"));
}

// Guards the review window at its edges: whole days truncated toward zero, seven days either side
// inside, eight outside; the unpacking tips follow it while normal logging is off.
TEST_F(GameSettingTest, ReviewWindowEdges) {
    const int64_t now = ReviewWindow::WallClockMs(2024, 3, 10, 12, 0, 0);
    ReviewWindow::SetNowForTests([now] { return now; });
    struct Case {
        const char* date;
        const char* timeout;
        bool inside;
    };
    const Case cases[] = {
        {"2024-03-02 12:00:01", "7", true},   // 7 days 23:59:59 ago
        {"2024-03-02 12:00:00", "7", false},  // 8 days ago
        {"2024-03-18 11:59:59", "7", true},   // 7 days 23:59:59 ahead
        {"2024-03-18 12:00:00", "7", false},  // 8 days ahead
        {"2024/03/10", "0", true},            // 12 hours ago, same day
        {"2024-03-09T11:00", "0", false},     // one day and an hour ago
        {"2024-03-10", "-1", false},         {"2001-02-03", "9999", true},
    };
    CustomLog::bEnableLog = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " / " + c.timeout);
        Json s = DefaultGameSetting();
        s["URL_Config"] = {{"verifyDate", c.date}, {"verifyTimeout", c.timeout}};
        ASSERT_NO_THROW(launcher->ApplyGameSettingText(s.dump()));
        EXPECT_EQ(launcher->isInShenHeDay, c.inside);
        EXPECT_EQ(ZipHandle::bUnzipTipsVisiable.load(), !c.inside);
    }
    // With normal logging on the tips show inside the window too.
    CustomLog::bEnableLog = true;
    Json s = DefaultGameSetting();
    s["URL_Config"] = {{"verifyDate", "2024-03-10"}, {"verifyTimeout", "7"}};
    launcher->ApplyGameSettingText(s.dump());
    EXPECT_TRUE(launcher->isInShenHeDay);
    EXPECT_TRUE(ZipHandle::bUnzipTipsVisiable);
}

// Guards the values read besides the cipher: the load version, the two name-hashing keys, the base
// UI's texts and the whole text kept for the scripts; missing keys take their defaults.
TEST_F(GameSettingTest, ValuesAndDefaults) {
    Json s = DefaultGameSetting();
    s["LoadVersion"] = "5";
    s["Hash_Config"]["fullFileHash"] = "full-key";
    launcher->ApplyGameSettingText(s.dump());
    EXPECT_EQ(Resource::ResourcePath::LoadVersion, 5);
    EXPECT_EQ(Resource::ResourcePath::hashFullFileKey, "full-key");
    EXPECT_EQ(Resource::UpdateBaseLanguage::GetLanuageString("CSScriptCoreErrorTips"), "script failed");
    EXPECT_EQ(Game::Plugin::GameSetting::GetGameSettingText(), std::optional<std::string>(s.dump()));

    Json bare = DefaultGameSetting();
    bare.erase("LoadVersion");
    bare["Hash_Config"] = Json::object();  // every hash entry "null": AES mode
    bare["AES_Hash_Config"] = {{"encryptBytes", "true"}};
    bare["URL_Config"].erase("verifyTimeout");
    log.Clear();
    launcher->ApplyGameSettingText(bare.dump());
    EXPECT_EQ(Resource::ResourcePath::LoadVersion, 2);
    EXPECT_TRUE(EorEncrypt::Instance().IsAesEncrypt());
    EXPECT_EQ(launcher->buglyId(), "1a7b3c9d0f");
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "===PluginTools.TryGetJson not exist key:\"verifyTimeout\""));
}

// Guards that a JSON null "AES_Hash_Config" in AES mode gives every default (one "jData is null"
// line per key read) instead of ending the start-up, while a missing section still throws.
TEST_F(GameSettingTest, NullAesSectionGivesDefaults) {
    Json s = DefaultGameSetting();
    s["Hash_Config"] = Json::object();  // AES mode
    s["AES_Hash_Config"] = nullptr;
    log.Clear();
    EXPECT_NO_THROW(launcher->ApplyGameSettingText(s.dump()));
    EXPECT_FALSE(EorEncrypt::Instance().IsAesEncrypt());  // "encryptBytes" defaults to "false"
    EXPECT_FALSE(EorEncrypt::Instance().IsAesFileMerge());
    EXPECT_FALSE(EorEncrypt::Instance().IsAesFileNameHash());
    EXPECT_EQ(log.Count(vessa::LogType::Error, "===PluginTools.TryGetJson jData is null==="), 4u);

    s.erase("AES_Hash_Config");
    EXPECT_THROW(launcher->ApplyGameSettingText(s.dump()), std::runtime_error);
    s["AES_Hash_Config"] = "text";
    EXPECT_THROW(launcher->ApplyGameSettingText(s.dump()), std::runtime_error);
}

// Guards the failures that end the reading with an exception (the start-up then stops), without
// quoting any of the file's text.
TEST_F(GameSettingTest, FailuresThrowWithoutQuotingTheText) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
    };
    const Case cases[] = {
        {"no Hash_Config", [](Json& s) { s.erase("Hash_Config"); }},
        {"no PackageInfo", [](Json& s) { s.erase("PackageInfo"); }},
        {"no URL_Config", [](Json& s) { s.erase("URL_Config"); }},
        {"no PluginLanguageString", [](Json& s) { s.erase("PluginLanguageString"); }},
        {"AES without AES_Hash_Config",
         [](Json& s) {
             s["Hash_Config"]["fileHash"] = "null";
             s["Hash_Config"]["aesFileHash"] = "true";
         }},
        {"LoadVersion not a number", [](Json& s) { s["LoadVersion"] = "two secret-text"; }},
        {"buildEngineVersion not a number", [](Json& s) { s["PackageInfo"]["buildEngineVersion"] = "1.5"; }},
        {"verifyTimeout not a number", [](Json& s) { s["URL_Config"]["verifyTimeout"] = "7 days"; }},
        {"verifyDate not a date", [](Json& s) { s["URL_Config"]["verifyDate"] = "secret-text"; }},
        {"verifyDate missing", [](Json& s) { s["URL_Config"].erase("verifyDate"); }},
        {"impossible date", [](Json& s) { s["URL_Config"]["verifyDate"] = "2023-02-29"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json s = DefaultGameSetting();
        s["Hash_Config"]["fileHash"] = "secret-text-key";
        c.edit(s);
        try {
            launcher->ApplyGameSettingText(s.dump());
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).find("secret-text"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(launcher->ApplyGameSettingText("{\"Hash_Config\": secret-text"), std::runtime_error);
    for (const auto& e : log.entries())
        EXPECT_EQ(e.message.find("secret-text"), std::string::npos) << e.message;
}

// Guards the date parser behind the window: accepted forms, rejected ones, and wall-clock values.
TEST(ReviewWindowTest, ParsesLocalDates) {
    EXPECT_EQ(ReviewWindow::ParseLocalDate("2024-02-29"), ReviewWindow::WallClockMs(2024, 2, 29));
    EXPECT_EQ(ReviewWindow::ParseLocalDate(" 2024/2/9 7:05 "), ReviewWindow::WallClockMs(2024, 2, 9, 7, 5));
    EXPECT_EQ(ReviewWindow::ParseLocalDate("2024-12-31T23:59:59"),
              ReviewWindow::WallClockMs(2024, 12, 31, 23, 59, 59));
    for (const char* bad : {"", "2024", "2024-13-01", "2023-02-29", "2024-01-01 24:00", "2024-01-01x",
                            "2024-01/01", "20240101", "2024-01-01 10:5", "0000-01-01"})
        EXPECT_EQ(ReviewWindow::ParseLocalDate(bad), std::nullopt) << bad;
    EXPECT_EQ(ReviewWindow::WholeDaysBetween(ReviewWindow::WallClockMs(2024, 1, 9),
                                             ReviewWindow::WallClockMs(2024, 1, 1, 0, 0, 1)),
              7);
    EXPECT_EQ(ReviewWindow::WholeDaysBetween(ReviewWindow::WallClockMs(2024, 1, 1, 0, 0, 1),
                                             ReviewWindow::WallClockMs(2024, 1, 9)),
              -7);
}

}  // namespace
}  // namespace startup_test
