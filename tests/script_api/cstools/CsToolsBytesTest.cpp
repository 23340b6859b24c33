// CsTools byte arrays, Base64 and zlib wrappers, packaged-file reads through the replaceable reader,
// ZlibDecodeFile's temporary file, the Base64 file forms, and TestForceCrash in forked children.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "HelperTestSupport.h"
#include "engine/platform/Application.h"
#include "launcher/log/ZlibCompress.h"
#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"

namespace Game::Vek {
namespace {

namespace fs = std::filesystem;
using B = std::vector<std::uint8_t>;
using Testing::Bytes;
using Testing::ReadText;
using Testing::ScratchDir;
using Testing::WriteFile;

std::string Text(const B& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Guards against unchecked ranges and an overlapping copy that smears bytes.
TEST(CsToolsBytesTest, ByteArrays) {
    EXPECT_EQ(CsTools::NewBytes(3), (B{0, 0, 0}));
    EXPECT_THROW(CsTools::NewBytes(-1), ScriptError);
    EXPECT_EQ(CsTools::CloneBytes(B{}), std::nullopt);
    EXPECT_EQ(CsTools::CloneBytes(B{7, 8}), (B{7, 8}));
    const B src{1, 2, 3, 4, 5};
    EXPECT_EQ(CsTools::CopyNewBytes(src, 1, 3), (B{2, 3, 4}));
    EXPECT_EQ(CsTools::CopyNewBytes(src, 5, 0), B{});
    EXPECT_THROW(CsTools::CopyNewBytes(src, 3, 3), ScriptError);
    EXPECT_THROW(CsTools::CopyNewBytes(src, -1, 1), ScriptError);
    B buffer = src;
    CsTools::CopyBytesToBuffer(buffer, 0, buffer, 1, 4);  // within one array
    EXPECT_EQ(buffer, (B{1, 1, 2, 3, 4}));
    buffer = src;
    CsTools::CopyBytesToBuffer(buffer, 1, buffer, 0, 4);
    EXPECT_EQ(buffer, (B{2, 3, 4, 5, 5}));
    B dest(3, 0);
    EXPECT_THROW(CsTools::CopyBytesToBuffer(src, 0, dest, 1, 3), ScriptError);
    EXPECT_THROW(CsTools::CopyBytesToBuffer(src, 4, dest, 0, 2), ScriptError);
    EXPECT_EQ(dest, (B{0, 0, 0}));
    EXPECT_EQ(CsTools::StrToUTF8ByteArry("\xC3\xA9"), (B{0xC3, 0xA9}));
    EXPECT_EQ(CsTools::StringToBytes("\xFF"), (B{0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(CsTools::BytesToString(B{0x61, 0xFF}), "a\xEF\xBF\xBD");
}

// Guards against the wrappers not inverting each other and failures becoming errors instead of
// none (or a non-Base64 text not raising).
TEST(CsToolsBytesTest, ZlibWrappers) {
    const B data = Bytes(std::string(1000, 'z') + "tail");
    const auto packed = CsTools::ZlibEncode(data);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), data.size());
    EXPECT_EQ(CsTools::ZlibDecode(*packed), data);
    EXPECT_EQ(CsTools::ZlibDecode(B(packed->begin(), packed->end() - 3)), std::nullopt);
    const auto text = CsTools::ZlibCompressString("h\xC3\xA9llo");
    ASSERT_TRUE(text);
    EXPECT_EQ(CsTools::ZlibDecompressString(*text), "h\xC3\xA9llo");
    EXPECT_THROW(CsTools::ZlibDecompressString("***"), ScriptError);
    const auto b64 = CsTools::ZlibBase64Encode(data);
    ASSERT_TRUE(b64);
    EXPECT_EQ(CsTools::ZlibBase64Decode(*b64), data);
    EXPECT_THROW(CsTools::ZlibBase64Decode("%%"), ScriptError);
}

class PackagedFilesTest : public ::testing::Test {
protected:
    static constexpr const char* kRoot = "jar:file:///device/base.apk!/assets";

    void SetUp() override {
        vessa::Application::ResetForTests();
        vessa::Application::SetPaths(dir_ / "data", dir_ / "persistent", kRoot, dir_ / "cache");
        // Like the device bridge's reader, which reads "\\" as "/" itself.
        CsTools::SetPackagedFileReader([this](std::string path) -> std::optional<B> {
            requests_.push_back(path);
            std::replace(path.begin(), path.end(), '\\', '/');
            auto it = files_.find(path);
            if (it == files_.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        CsTools::SetPackagedFileReader(nullptr);
        vessa::Application::ResetForTests();
    }

    ScratchDir dir_;
    std::map<std::string, B> files_;
    std::vector<std::string> requests_;
};

// Guards against packaged paths reaching the disk (they would fail on a phone), other paths reaching
// the reader, and the separators being compared differently from the platform's rules.
TEST_F(PackagedFilesTest, ReadAllBytesRoutes) {
    const std::string packaged = std::string(kRoot) + "/conf/a.txt";
    files_[packaged] = Bytes("from apk");
    EXPECT_EQ(CsTools::ReadAllBytes(packaged), Bytes("from apk"));
    EXPECT_EQ(CsTools::ReadAllBytes(std::string(kRoot) + "/missing"), std::nullopt);
    WriteFile(dir_.path() / "plain", "from disk");
    EXPECT_EQ(CsTools::ReadAllBytes(dir_ / "plain"), Bytes("from disk"));
    EXPECT_THROW(CsTools::ReadAllBytes(dir_ / "missing"), ScriptError);
    // ReadAllBytes compares the path as it stands: backslashes make it a (missing) disk file.
    EXPECT_THROW(CsTools::ReadAllBytes("jar:file:///device/base.apk!\\assets\\conf\\a.txt"), ScriptError);
    EXPECT_EQ(requests_.size(), 2u);
    // Off Android every path is a disk path.
    vessa::Application::set_platform(vessa::RuntimePlatform::LinuxPlayer);
    EXPECT_THROW(CsTools::ReadAllBytes(packaged), ScriptError);
    EXPECT_EQ(requests_.size(), 2u);
}

// Guards against the default reader (before the device bridge installs one) failing loudly.
TEST_F(PackagedFilesTest, DefaultReaderReadsPlainFiles) {
    CsTools::SetPackagedFileReader(nullptr);
    WriteFile(dir_.path() / "f", "plain");
    EXPECT_EQ(CsTools::ReadPackagedFile(dir_ / "f"), Bytes("plain"));
    EXPECT_EQ(CsTools::ReadPackagedFile(dir_ / "missing"), std::nullopt);
}

// Guards against ZlibDecodeFile emptying an existing output before it knows the source is good (the
// mended fault), leaving temporary files behind, or packaged sources being read from disk.
TEST_F(PackagedFilesTest, ZlibDecodeFileKeepsTheOutputOnFailure) {
    const B plain = Bytes(std::string(5000, 'p') + "end");
    const B packed = *Zlib::ZlibCompress::CompressBytes(plain);
    const std::string in = dir_ / "in.z", out = dir_ / "out.txt";
    WriteFile(in, Text(packed));
    EXPECT_TRUE(CsTools::ZlibDecodeFile(in, out));
    EXPECT_EQ(ReadText(out), Text(plain));

    WriteFile(out, "precious");
    EXPECT_THROW(CsTools::ZlibDecodeFile(dir_ / "missing.z", out), ScriptError);
    EXPECT_EQ(ReadText(out), "precious");
    WriteFile(in, Text(B(packed.begin(), packed.begin() + packed.size() / 2)));
    EXPECT_FALSE(CsTools::ZlibDecodeFile(in, out));
    EXPECT_EQ(ReadText(out), "precious");
    WriteFile(in, "not zlib at all");
    EXPECT_FALSE(CsTools::ZlibDecodeFile(in, out));
    EXPECT_EQ(ReadText(out), "precious");

    // Decoding a file onto itself works, since the result goes to a temporary file first.
    WriteFile(in, Text(packed));
    EXPECT_TRUE(CsTools::ZlibDecodeFile(in, in));
    EXPECT_EQ(ReadText(in), Text(plain));

    // Disk paths with either separator.
    WriteFile(in, Text(packed));
    EXPECT_TRUE(CsTools::ZlibDecodeFile(dir_.path().string() + "\\in.z", dir_.path().string() + "\\back"));
    EXPECT_EQ(ReadText(dir_ / "back"), Text(plain));

    // Packaged sources, with "\" read as "/" on both sides.
    files_[std::string(kRoot) + "/pack.z"] = packed;
    EXPECT_TRUE(CsTools::ZlibDecodeFile("jar:file:///device/base.apk!\\assets\\pack.z", dir_ / "fromapk"));
    EXPECT_EQ(ReadText(dir_ / "fromapk"), Text(plain));
    WriteFile(out, "precious");
    EXPECT_FALSE(CsTools::ZlibDecodeFile(std::string(kRoot) + "/missing.z", out));
    EXPECT_EQ(ReadText(out), "precious");
    EXPECT_EQ(Testing::Sorted(dir_.Entries()),
              (std::vector<std::string>{"back", "fromapk", "in.z", "out.txt"}));
}

// Guards against the Base64 file forms not inverting each other or writing something but UTF-8 text.
TEST_F(PackagedFilesTest, Base64FileForms) {
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\xFF", 10);
    WriteFile(dir_.path() / "a.png", png);
    CsTools::WritePngToBase64(dir_ / "a.png", dir_ / "a.b64");
    EXPECT_EQ(ReadText(dir_ / "a.b64"), "iVBORw0KGgoA/w==");
    EXPECT_EQ(CsTools::ReadPngFromBase64(dir_ / "a.b64"), Bytes(png));
    EXPECT_EQ(CsTools::ReadPngFromBase64(std::string(kRoot) + "/none.b64"), std::nullopt);
    EXPECT_THROW(CsTools::WritePngToBase64(std::string(kRoot) + "/none.png", dir_ / "x"), ScriptError);
    WriteFile(dir_.path() / "bad.b64", "@@@");
    EXPECT_THROW(CsTools::ReadPngFromBase64(dir_ / "bad.b64"), ScriptError);
}

struct Outcome {
    int status = 0;
    std::string log;
};

// Runs TestForceCrash in a child and collects how it ended and what it wrote to standard error.
Outcome CrashInChild(int category) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        CsTools::TestForceCrash(category);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Outcome outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.log.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(child, &outcome.status, 0);
    return outcome;
}

// Guards against the crash trigger returning (or crashing the wrong way) and not logging first.
TEST(CsToolsCrashTest, TestForceCrashEndsTheProcess) {
    for (int category : {0, 1, 2, 3}) {
        const Outcome outcome = CrashInChild(category);
        const bool crashed =
            WIFSIGNALED(outcome.status) || (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) != 0);
        EXPECT_TRUE(crashed) << category;
        if (category >= 1 && WIFSIGNALED(outcome.status)) {
            EXPECT_EQ(WTERMSIG(outcome.status), SIGABRT) << category;
        }
        if (category == 0 && WIFSIGNALED(outcome.status)) {
            // A sanitizer's fault handler reports the segfault and then aborts.
            EXPECT_TRUE(WTERMSIG(outcome.status) == SIGSEGV || WTERMSIG(outcome.status) == SIGABRT);
        }
        EXPECT_NE(outcome.log.find("TestForceCrash:" + std::to_string(category)), std::string::npos)
            << outcome.log;
    }
    const Outcome unknown = CrashInChild(9);
    EXPECT_TRUE(WIFEXITED(unknown.status) && WEXITSTATUS(unknown.status) == 0);
    EXPECT_NE(unknown.log.find("TestForceCrash:9"), std::string::npos);
}

}  // namespace
}  // namespace Game::Vek
