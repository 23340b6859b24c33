// The downloads as scripts see them: RegisterDownloads in a real VM, jobs driven from Lua.
#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "launcher/crypto/Md5.h"
#include "lua/Binding.h"
#include "net/downloads/DownloadsRegistration.h"
#include "tests/net/downloads/DownloadTestSupport.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace std::chrono_literals;
using downloads_test::TempDir;
using vessa::test::HttpRoute;
using vessa::test::LoopbackHttpServer;

namespace {

class DownloadsRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua::FileHook::Install(nullptr);
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterDownloads(reg);
        state->Start();
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        state.reset();
        lua::FileHook::Install(nullptr);
    }
    lua::Value Eval(const std::string& expr) {
        auto r = state->DoString("return " + expr, "@test.lua");
        return r.empty() ? lua::Value() : r.front();
    }
    bool True(const std::string& expr) { return Eval(expr).AsBool(); }
    // Steps frames until the script expression holds (bounded).
    bool StepUntil(const std::string& expr) {
        return vessa::test::StepUntil(
            player, [&] { return True(expr); }, 10s);
    }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    std::unique_ptr<lua::State> state;
    LoopbackHttpServer server;
    TempDir dir;
};

// Guards the script surface of HttpDownload: defaults, settable fields, the polled state and the
// body as a byte array, nil where the job gives none.
TEST_F(DownloadsRegistrationTest, HttpDownloadFromScript) {
    const std::string body = downloads_test::Pattern(20000);
    server.AddRoute(HttpRoute("/f", 200, body));
    state->DoString(
        "HttpDownload = Game.Vek.HttpDownload\n"
        "job = HttpDownload.New('" +
            server.Url("/f") + "', '" + dir / "f.bin" +
            "')\n"
            "job.bKeeyBytes = true\n"
            "job.limitSpeed = 0.5 * 0\n",
        "@test.lua");
    EXPECT_TRUE(True("HttpDownload.buffSize == 4096 and HttpDownload.httpVersion == 11"));
    EXPECT_TRUE(True("HttpDownload.DefaultFlushWriteBytes == 2100000000"));
    EXPECT_TRUE(
        True("job.errorCode == -1 and job.errorMsg == 'Unknow error, Not Finish' and not job.isDone"));
    EXPECT_TRUE(True("job.md5 == nil and job.data == nil and job.downSpeed == 0"));
    state->DoString("job:SendWebRequest()", "@test.lua");
    ASSERT_TRUE(StepUntil("job.isDone"));
    EXPECT_TRUE(True("job.errorCode == 0 and job.error == false and job.errorMsg == nil"));
    EXPECT_TRUE(True("job.totalSize == 20000 and job.downloadSize == 20000 and job.progress == 1"));
    EXPECT_EQ(Eval("job.md5").AsString(), Game::Crypto::Md5::HexOf(std::string_view(body)));
    EXPECT_EQ(Eval("job.data:ToLuaString()").AsString(), body);
    EXPECT_TRUE(True("Game.Vek.HttpDownload.SetThreadPoolParams(4, 4)"));
    state->DoString("job:Dispose()", "@test.lua");
    EXPECT_TRUE(True("job.md5 == nil and job.data == nil"));
}

// Guards the script surface of the bundle and recompression jobs and the manager.
TEST_F(DownloadsRegistrationTest, BundleJobsFromScript) {
    const std::string bundle = downloads_test::BundleBytes(vessa::BundleCompression::LZ4);
    server.AddRoute(HttpRoute("/b.ab", 200, bundle));
    downloads_test::WriteFile(dir / "from.ab", bundle);
    state->DoString(
        "V = Game.Vek\n"
        "dl = V.AssetDownload.New('" +
            server.Url("/b.ab") + "', '" + dir / "b.ab" +
            "', nil)\n"
            "dl.recompress = false\n"
            "dl:SendWebRequest()\n"
            "rc = V.AssetRecompress.New('" +
            dir / "from.ab" + "', '" + dir / "to.ab" +
            "')\n"
            "rc:StartRecompress()\n"
            "safe = V.AssetSafeRecompress.New('" +
            dir / "none.ab" + "', '" + dir / "x.ab" +
            "')\n"
            "safe:StartRecompress()\n",
        "@test.lua");
    ASSERT_TRUE(StepUntil("dl.isDone and rc.isDone and safe.isDone"));
    EXPECT_TRUE(True("dl.errorCode == -4 and dl.checkMd5 == nil"));
    EXPECT_EQ(Eval("dl.errorMsg").AsString().rfind("md5 error localsize:", 0), 0u);
    EXPECT_TRUE(True("rc.success and rc.result == 'Success' and rc.option.isDone and rc.option.success"));
    EXPECT_TRUE(True("not safe.success and safe.result == 'recompress fromPath file not exist'"));
    EXPECT_TRUE(True("V.AssetRecompressManager.Instance ~= nil"));
    EXPECT_TRUE(True("V.StreamAssetRecompress.New('a', 'b', 'c', 'd', 'e').priority == 2"));
    EXPECT_TRUE(True("V.CustomDownloadHandler.New().receiveSize == 0"));
}

}  // namespace
