#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/modules/GameCodeModules.h"
#include "engine/player/Player.h"
#include "tests/engine/modules/TestKeyPair.h"

extern char** environ;

using namespace vessa;
using vessa::test::ReadFileBytes;
using vessa::test::TestKeyPair;
namespace fs = std::filesystem;

namespace {

struct SignModuleToolTest : ::testing::Test {
    fs::path dir;
    TestKeyPair keys;

    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "vessa-signmodule-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(templ.data()));
        dir = templ;
        ASSERT_TRUE(keys.WritePrivatePem((dir / "key.pem").string()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        ModuleVerifier::ResetTrustedKeyForTests();
    }

    // Runs the tool with `args`, its standard output into `stdoutFile`; the exit status, or -1 when
    // it could not run or did not end within the deadline.
    int Run(std::vector<std::string> args, const fs::path& stdoutFile = "/dev/null") {
        args.insert(args.begin(), SIGNMODULE_TOOL_PATH);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Guards the packaging path end to end: the tool's image of the test module, with the key's public
// half trusted, loads and yields "MainApp"; the tool prints that public half for the build setting.
TEST_F(SignModuleToolTest, SignedImageLoadsInTheClient) {
    Player player{std::make_unique<ManualClock>()};
    fs::path out = dir / "code.image";
    ASSERT_EQ(
        Run({"--key", (dir / "key.pem").string(), "--in", TEST_GAME_MODULE_PATH, "--out", out.string()}), 0);
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
    ModuleVerifier::SetTrustedKeyForTests(keys.PublicKey());
    auto module = GameCodeModules::LoadFromImage(ReadFileBytes(out.string()));
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->AddComponentTo(GameObject::Create("launcher"), GameCodeModules::kMainType));

    fs::path printed = dir / "pub.txt";
    ASSERT_EQ(Run({"--key", (dir / "key.pem").string(), "--print-public-key"}, printed), 0);
    auto text = ReadFileBytes(printed.string());
    EXPECT_EQ(std::string(text.begin(), text.end()), keys.PublicKeyHex() + "\n");
}

// Guards the tool's refusals: input that is no shared library, a key that is not an Ed25519 PEM key,
// and wrong usage all fail without leaving an output file.
TEST_F(SignModuleToolTest, RefusesBadInput) {
    fs::path out = dir / "code.image";
    fs::path text = dir / "notes.txt";
    { std::ofstream(text) << "not a library"; }
    EXPECT_EQ(Run({"--key", (dir / "key.pem").string(), "--in", text.string(), "--out", out.string()}), 1);
    EXPECT_EQ(Run({"--key", text.string(), "--in", TEST_GAME_MODULE_PATH, "--out", out.string()}), 1);
    EXPECT_EQ(
        Run({"--key", (dir / "missing.pem").string(), "--in", TEST_GAME_MODULE_PATH, "--out", out.string()}),
        1);
    EXPECT_EQ(Run({"--in", TEST_GAME_MODULE_PATH, "--out", out.string()}), 2);
    EXPECT_EQ(Run({"--key", (dir / "key.pem").string(), "--bogus"}), 2);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
}

}  // namespace
