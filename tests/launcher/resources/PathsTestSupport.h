// Shared fixture of the resource path and cipher tests: a frame-stepped Player, a device folder with
// an APK (mounted by Mount()), every static of the paths, the cipher and the platform tools put back
// around each test, fixture files from tests/fixtures/paths, and a capture of engine log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "launcher/crypto/CryptoConfig.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace paths_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline void ResetStatics() {
    vessa::Application::ResetForTests();
    Game::Plugin::GameSetting::ResetForTests();
    CustomLog::ResetForTests();
    Resource::ResourcePath::ResetForTests();
    Resource::EorEncrypt::Instance().ResetForTests();
    Game::Plugin::PlatformTools::ResetForTests();
    AESEncryptScript::ResetForTests();
}

inline Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& path) {
    Bytes b = ReadFile(path);
    return std::string(b.begin(), b.end());
}

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Fixture(const std::string& name) {
    return ReadFile(fs::path(VESSA_SOURCE_DIR) / "tests/fixtures/paths" / name);
}

inline std::string FixtureText(const std::string& name) {
    Bytes b = Fixture(name);
    return std::string(b.begin(), b.end());
}

// The fixtures were made with the default key filler; other builds skip the tests that need it.
inline bool DefaultFiller() {
    static const std::string kDefault = "58203749162038475619283746501928";
    const auto& f = Game::Crypto::Config::kResourceKeyFiller;
    return std::string(f.begin(), f.end()) == kDefault;
}

class PathsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    void TearDown() override {
        ResetStatics();  // drops the platform tools' activity before the device goes
        vessa::Device::Unmount();
        player.reset();
        ResetStatics();
    }
    bool Mount() { return device.Write() && vessa::Device::Mount(device.folder()); }
    // The engine's packaged-files path with the "/" that ResourcePath.Init appends.
    std::string PackagedRoot() const { return vessa::Application::streamingAssetsPath() + "/"; }
    std::string Scratch(const std::string& rel) const { return device.folder() + "/scratch/" + rel; }

    vessa::test::TestDevice device;
    std::unique_ptr<vessa::Player> player;
    vessa::test::LogCapture log;
};

}  // namespace paths_test
