// Shared helpers of the asset tests: a temporary folder, a frame-stepped Player, tiny images made at
// test time with stb_image_write, a WAV writer, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"

namespace vessa::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
void WriteFile(const std::filesystem::path& file, const std::string& text);
std::vector<uint8_t> ReadFile(const std::filesystem::path& file);
std::vector<uint8_t> Bytes(const std::string& text);

// RGBA pixels top row first (as image files store them).
std::vector<uint8_t> MakePng(int w, int h, const std::vector<uint8_t>& rgbaTopDown);
std::vector<uint8_t> MakeJpeg(int w, int h, const std::vector<uint8_t>& rgbTopDown, int quality = 100);
// 16-bit PCM WAV, interleaved samples.
std::vector<uint8_t> MakeWav16(int channels, int frequency, const std::vector<int16_t>& samples);

// Compressible filler: `size` bytes of words.
std::vector<uint8_t> WordBytes(size_t size, uint32_t seed = 1);

// Collects logged errors and warnings while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> errors, warnings;
    bool Has(const std::string& part) const;

private:
    int id_;
};

// A Player on a manual clock, for tests that create engine objects.
class AssetTest : public ::testing::Test {
protected:
    Player player{std::make_unique<ManualClock>()};

    // Steps frames (1/60 s each) until `done`, for at most 10 s of real time (the worker threads run
    // in real time). Returns whether `done` became true.
    bool StepUntil(const std::function<bool()>& done);
};

}  // namespace vessa::test
