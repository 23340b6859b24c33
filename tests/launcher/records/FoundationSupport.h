// Helpers for the launcher foundation tests: a capture of engine log lines, a scratch folder per
// test, small file helpers and a fixture that points the application's paths and the preferences
// at a scratch device folder and puts every launcher static back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/settings/GameSetting.h"

namespace launcher_test {

namespace fs = std::filesystem;

class LogCapture {
public:
    struct Line {
        vessa::LogType type;
        std::string text;
    };
    LogCapture() {
        id_ = vessa::Logger::AddMainThreadCallback(
            [this](const std::string& text, const std::string&, vessa::LogType type) {
                lines.push_back({type, text});
            });
    }
    ~LogCapture() { vessa::Logger::RemoveCallback(id_); }
    LogCapture(const LogCapture&) = delete;

    int Count(const std::string& needle, std::optional<vessa::LogType> type = std::nullopt) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(needle) != std::string::npos && (!type || l.type == *type);
        }));
    }
    bool Has(const std::string& exact) const {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == exact; });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.text);
        return out;
    }
    std::vector<Line> lines;

private:
    int id_;
};

class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = fs::temp_directory_path() / ("vessa-launcher-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

private:
    fs::path path_;
};

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A scratch device: persistent data path <scratch>/persist, data directory <persist>/GameData/,
// preferences in <scratch>/prefs.json. Every launcher static is reset before and after.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        vessa::Application::SetPaths(dir / "app", persist(), dir / "assets", dir / "cache");
        ASSERT_TRUE(vessa::PlayerPrefs::Open(dir / "prefs.json"));
        vessa::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        vessa::PlayerPrefs::Close();
        ResetStatics();
    }
    static void ResetStatics() {
        vessa::Application::ResetForTests();
        Game::Plugin::GameSetting::ResetForTests();
        CustomLog::ResetForTests();
        Resource::ResourceRecord::ResetForTests();
        vessa::Logger::SetMinimumType(vessa::LogType::Log);
    }
    std::string persist() const { return dir / "persist"; }
    std::string dataDir() const { return persist() + "/GameData/"; }
    std::string loadErrorLog() const { return persist() + "/DownloadRecordFile_LoadErrorMsg.txt"; }

    ScratchDir dir;
};

}  // namespace launcher_test
