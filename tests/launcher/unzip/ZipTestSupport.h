// Archives for the unpacking tests, written at test time with libzip (entries stored plain, with
// traditional encryption or AES-256), and the fixture of the ZipHandle tests: a zip-build device
// whose APK holds the archives, the resource paths laid out, the base UI built (so the progress line
// can be read), a launcher component to run the routines on, and point events collected.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "launcher/startup/ApplicationStart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace unzip_test {

using Bytes = std::vector<uint8_t>;

enum class Crypt { None, Traditional, Aes256 };

struct ZipEntry {
    ZipEntry(std::string n, std::string c = {}, Crypt cr = Crypt::None, std::string pw = {},
             time_t t = 1'600'000'000)
        : name(std::move(n)), content(std::move(c)), crypt(cr), password(std::move(pw)), mtime(t) {}
    std::string name;  // ends with "/" for a directory
    std::string content;
    Crypt crypt;
    std::string password;
    time_t mtime;
};

// The archive's bytes; empty (with a test failure) when libzip refused something.
Bytes MakeZip(const std::vector<ZipEntry>& entries);
// Every entry encrypted the same way with the same password.
Bytes MakeZip(std::vector<ZipEntry> entries, Crypt crypt, const std::string& password);

std::string ReadText(const std::string& path);

class ZipHandleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddArchive(const std::string& name, const Bytes& bytes);
    // Writes and mounts the device, lays out the paths (zip build) and builds the base UI.
    void Start();
    // Runs a ZipHandle routine on the launcher; the handle to watch it.
    vessa::RoutineHandle Run(vessa::Routine routine);
    bool StepUntilDone(const vessa::RoutineHandle& h);
    void StepFrames(int n);
    std::string Unpacked(const std::string& relative) const;
    std::string TipsText() const;
    bool TipsShown() const;
    size_t Events(const std::string& name) const;

    vessa::test::TestDevice device;
    std::unique_ptr<vessa::Player> player;
    vessa::test::LogCapture log;
    ApplicationStart* launcher = nullptr;
    std::vector<std::string> events;
};

}  // namespace unzip_test
