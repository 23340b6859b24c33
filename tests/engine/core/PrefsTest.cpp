#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/player/Player.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace vessa;
namespace fs = std::filesystem;

namespace {

struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vessa-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        PlayerPrefs::SetSaveFaultForTests(nullptr);
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    std::string store() const { return (dir / "prefs.json").string(); }
};

// Values survive a restart (a second Player over the same store); wrong-type reads give defaults.
TEST_F(PrefsTest, SurvivesRestart) {
    {
        Player p(std::make_unique<ManualClock>());
        PlayerPrefs::Open(store());
        PlayerPrefs::SetInt("level", 42);
        PlayerPrefs::SetFloat("volume", 0.5f);
        PlayerPrefs::SetString("name", "h\u00e9ro \"quoted\"");
        PlayerPrefs::SetInt("gone", 1);
        PlayerPrefs::DeleteKey("gone");
        PlayerPrefs::Close();
    }
    Player p(std::make_unique<ManualClock>());
    PlayerPrefs::Open(store());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "h\u00e9ro \"quoted\"");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("level", "d"), "d");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

// A crash between writing the new store and renaming it leaves the old store readable.
TEST_F(PrefsTest, CrashDuringSaveKeepsOldStore) {
    PlayerPrefs::Open(store());
    PlayerPrefs::SetInt("k", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::SetInt("k", 2);
        PlayerPrefs::SetSaveFaultForTests([] { _exit(3); });  // dies mid-save
        PlayerPrefs::Save();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    PlayerPrefs::Close();
    PlayerPrefs::Open(store());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

// Guards the save against values JSON cannot hold as they are (both found by fuzz_player_prefs): a
// text or key with invalid UTF-8 made every save throw (the store was never written again, and a
// close at exit ended the process), and infinite or NaN floats were written as null and lost on the
// next open. Now the save succeeds, the invalid bytes come back as U+FFFD and the floats as set.
TEST_F(PrefsTest, ValuesJsonCannotHoldAsTheyAre) {
    PlayerPrefs::Open(store());
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetString("token", "ab\xff");
    PlayerPrefs::SetInt("k\xc3", 3);
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    PlayerPrefs::Open(store());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("token"), "ab\xef\xbf\xbd");
    EXPECT_EQ(PlayerPrefs::GetInt("k\xef\xbf\xbd"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1)));
}

// A corrupt store is treated as empty, not as a crash.
TEST_F(PrefsTest, CorruptStore) {
    FILE* f = fopen(store().c_str(), "w");
    fputs("{not json", f);
    fclose(f);
    Player p(std::make_unique<ManualClock>());
    Logger::SetStderrEnabled(false);
    EXPECT_TRUE(PlayerPrefs::Open(store()));
    Logger::SetStderrEnabled(true);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

}  // namespace
