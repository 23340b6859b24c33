// HttpDownload against the loopback HTTP server: bodies of every framing, error statuses, dropped
// connections, bad addresses and paths, Dispose mid-transfer, the speed limit on an injected clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "launcher/crypto/Md5.h"
#include "net/downloads/HttpDownload.h"
#include "net/downloads/HttpStatusText.h"
#include "tests/net/downloads/DownloadTestSupport.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace Game::Vek;
using namespace std::chrono_literals;
using downloads_test::Exists;
using downloads_test::IsOpenByProcess;
using downloads_test::Pattern;
using downloads_test::ReadFile;
using downloads_test::TempDir;
using vessa::test::HttpRoute;
using vessa::test::LoopbackHttpServer;
using vessa::test::WaitUntil;

namespace {

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Runs a job to its end (bounded).
    void Run(HttpDownload& d) {
        d.SendWebRequest();
        ASSERT_TRUE(WaitUntil([&] { return d.isDone(); }, 10s)) << "job did not end";
    }

    LoopbackHttpServer server;
    TempDir dir;
};

// Guards the plain success path for every body framing: the file lands at savePath (no temporary file
// left), the MD5 and the memory copy are of the body, and a body without a length still ends with 0.
TEST_F(HttpDownloadTest, BodiesOfEveryFramingEndWithSuccess) {
    const std::string body = Pattern(150000);
    struct Case {
        HttpRoute::Body mode;
        int expectedTotal;
    } cases[] = {
        {HttpRoute::Body::Fixed, 150000}, {HttpRoute::Body::NoLength, -1}, {HttpRoute::Body::Chunked, -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        server.AddRoute(HttpRoute("/f", 200, body, c.mode, 7));
        HttpDownload d(server.Url("/f"), dir / "sub/dir/file.bin");
        d.bKeeyBytes = true;
        Run(d);
        EXPECT_EQ(d.errorCode(), 0);
        EXPECT_FALSE(d.error());
        EXPECT_FALSE(d.errorMsg().has_value());
        EXPECT_EQ(d.totalSize(), c.expectedTotal);
        EXPECT_EQ(d.downloadSize(), 150000);
        EXPECT_FLOAT_EQ(d.progress(), c.expectedTotal > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(ReadFile(dir / "sub/dir/file.bin"), body);
        EXPECT_FALSE(Exists(dir / "sub/dir/file.bin_tmpfile"));
        EXPECT_EQ(d.md5(), Game::Crypto::Md5::HexOf(std::string_view(body)));
        auto data = d.data();
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(std::string(data->begin(), data->end()), body);
        EXPECT_EQ(d.downSpeed(), 0.0f);  // only while running
    }
}

// Guards the request's shape (GET, the user agent and content type) and that a second
// SendWebRequest does not start a second transfer.
TEST_F(HttpDownloadTest, OneRequestWithTheConfiguredHeaders) {
    server.AddRoute(HttpRoute("/f", 200, "abc"));
    HttpDownload d(server.Url("/f"), dir / "a.bin");
    d.SendWebRequest();
    d.SendWebRequest();
    ASSERT_TRUE(WaitUntil([&] { return d.isDone(); }, 10s));
    d.SendWebRequest();
    EXPECT_EQ(d.errorCode(), 0);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].headers["user-agent"], HttpDownload::DefaultUserAgent);
    EXPECT_EQ(requests[0].headers["content-type"], "application/octet-stream");
}

// Guards the options that change how the file is written: no temporary file, the dedicated thread,
// the asynchronous-write buffer, frequent flushes and no MD5.
TEST_F(HttpDownloadTest, WriteOptionsKeepTheBodyIntact) {
    const std::string body = Pattern(70000, 3);
    server.AddRoute(HttpRoute("/f", 200, body, HttpRoute::Body::Fixed, 5));
    downloads_test::WriteFile(dir / "old.bin", "an older copy");
    HttpDownload d(server.Url("/f"), dir / "old.bin");
    d.createTempFile = false;
    d.useThreadPool = false;
    d.threadPriority = 1;
    d.writeAsync = true;
    d.flushBytesValue = 1000;
    d.dynamicCheckMD5 = false;
    Run(d);
    EXPECT_EQ(d.errorCode(), 0);
    EXPECT_EQ(ReadFile(dir / "old.bin"), body);
    EXPECT_FALSE(d.md5().has_value());
    EXPECT_FALSE(d.data().has_value());
}

// Guards error statuses: the status number and its name, and (a fault of the original behaviour)
// the file opened for the body is closed, and deleted when deleteExceptionFile is set. An older copy
// at savePath is gone either way.
TEST_F(HttpDownloadTest, ErrorStatusEndsWithItsNameAndLeavesNoOpenFile) {
    struct Case {
        int status;
        const char* name;
        bool deleteFile;
    } cases[] = {{404, "NotFound", true}, {500, "InternalServerError", true}, {404, "NotFound", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.AddRoute(HttpRoute("/e", c.status, "no such thing"));
        downloads_test::WriteFile(dir / "e.bin", "old");
        HttpDownload d(server.Url("/e"), dir / "e.bin");
        d.deleteExceptionFile = c.deleteFile;
        Run(d);
        EXPECT_TRUE(d.error());
        EXPECT_EQ(d.errorCode(), c.status);
        EXPECT_EQ(d.errorMsg(), c.name);
        EXPECT_FALSE(Exists(dir / "e.bin"));
        EXPECT_EQ(Exists(dir / "e.bin_tmpfile"), !c.deleteFile);
        EXPECT_FALSE(IsOpenByProcess(dir / "e.bin_tmpfile"));
        std::filesystem::remove(dir / "e.bin_tmpfile");
    }
}

// Guards a connection dropped mid-body: -3 with the read failure's text, and the partial temporary
// file is closed and deleted.
TEST_F(HttpDownloadTest, DroppedConnectionGivesMinusThreeAndNoTempFile) {
    server.AddRoute(HttpRoute("/d", 200, Pattern(100000), HttpRoute::Body::AbortMidBody, 1, {}, 30000));
    HttpDownload d(server.Url("/d"), dir / "d.bin");
    Run(d);
    EXPECT_TRUE(d.error());
    EXPECT_EQ(d.errorCode(), -3);
    ASSERT_TRUE(d.errorMsg().has_value());
    EXPECT_EQ(d.errorMsg()->rfind("Http ReadData Exception:", 0), 0u) << *d.errorMsg();
    EXPECT_FALSE(Exists(dir / "d.bin_tmpfile"));
    EXPECT_FALSE(Exists(dir / "d.bin"));
    EXPECT_FALSE(IsOpenByProcess(dir / "d.bin_tmpfile"));
}

// Guards that a body that stalls longer than readWriteTimeOut ends the job instead of waiting on.
TEST_F(HttpDownloadTest, StalledBodyTimesOut) {
    server.AddRoute(HttpRoute("/s", 200, Pattern(4000), HttpRoute::Body::Fixed, 2, 4000ms));
    HttpDownload d(server.Url("/s"), dir / "s.bin");
    d.readWriteTimeOut = 300;
    Run(d);
    EXPECT_EQ(d.errorCode(), -3);
    EXPECT_NE(d.errorMsg()->find("timed out"), std::string::npos) << *d.errorMsg();
    EXPECT_FALSE(Exists(dir / "s.bin_tmpfile"));
}

// Guards that a job which cannot even start (bad address, a scheme other than http(s), nothing
// listening, an untrusted certificate) still ends, with -2 and a text, instead of never finishing.
TEST_F(HttpDownloadTest, BadAddressesEndTheJob) {
    LoopbackHttpServer tls(LoopbackHttpServer::Options{.tls = true});
    ASSERT_TRUE(tls.Start());
    tls.AddRoute(HttpRoute("/f", 200, "secret"));
    const std::string urls[] = {
        "",           "not a url", "file:///etc/hostname", "ftp://127.0.0.1/x", "http://127.0.0.1:1/none",
        tls.Url("/f")};
    for (auto& url : urls) {
        SCOPED_TRACE(url);
        HttpDownload d(url, dir / "x.bin");
        Run(d);
        EXPECT_TRUE(d.error());
        EXPECT_EQ(d.errorCode(), -2);
        ASSERT_TRUE(d.errorMsg().has_value());
        EXPECT_EQ(d.errorMsg()->rfind("Http Response Exception:", 0), 0u) << *d.errorMsg();
        EXPECT_FALSE(Exists(dir / "x.bin_tmpfile"));
        EXPECT_FALSE(Exists(dir / "x.bin"));
    }
}

// Guards the start step's own failures and path confinement: a folder that cannot be made, and a file
// name with ".." (as a server manifest could send) never writes outside its folder.
TEST_F(HttpDownloadTest, UnusablePathsEndTheJobWithoutWriting) {
    server.AddRoute(HttpRoute("/f", 200, "payload"));
    downloads_test::WriteFile(dir / "plain", "a file, not a folder");
    std::filesystem::create_directories(dir / "inner");
    const std::string paths[] = {dir / "plain/sub/x.bin", dir / "inner/../escaped.bin",
                                 dir / "inner\\..\\escaped.bin", ""};
    for (auto& p : paths) {
        SCOPED_TRACE(p);
        HttpDownload d(server.Url("/f"), p);
        Run(d);
        EXPECT_EQ(d.errorCode(), -2);
        EXPECT_EQ(d.errorMsg()->rfind("Http Response Exception:", 0), 0u);
    }
    EXPECT_FALSE(Exists(dir / "escaped.bin"));
    EXPECT_FALSE(Exists(dir / "escaped.bin_tmpfile"));
    EXPECT_TRUE(server.requests().empty());
}

// Guards Dispose during a running transfer: the transfer lets go at once (no waiting for the slow body),
// nothing changes afterwards, the texts are cleared and the file is closed but left on disk.
TEST_F(HttpDownloadTest, DisposeMidTransferStopsEveryLaterStep) {
    server.AddRoute(HttpRoute("/slow", 200, Pattern(64 * 1024), HttpRoute::Body::Fixed, 64, 50ms));
    HttpDownload d(server.Url("/slow"), dir / "slow.bin");
    d.SendWebRequest();
    ASSERT_TRUE(WaitUntil([&] { return d.downloadSize() > 0; }, 5s));
    d.Dispose();
    int size = d.downloadSize();
    ASSERT_TRUE(WaitUntil([&] { return !d.IsTransferRunning(); }, 2s)) << "transfer kept running";
    EXPECT_EQ(d.downloadSize(), size);
    EXPECT_FALSE(d.isDone());
    EXPECT_FALSE(d.errorMsg().has_value());
    EXPECT_FALSE(d.md5().has_value());
    EXPECT_TRUE(Exists(dir / "slow.bin_tmpfile"));
    EXPECT_FALSE(IsOpenByProcess(dir / "slow.bin_tmpfile"));
    d.SendWebRequest();  // a disposed job cannot start again
    EXPECT_FALSE(d.isDone());
}

// Guards against use after free: the object may die while its transfer still runs on the pool.
TEST_F(HttpDownloadTest, DestroyingTheObjectMidTransferIsSafe) {
    server.AddRoute(HttpRoute("/slow", 200, Pattern(32 * 1024), HttpRoute::Body::Fixed, 32, 20ms));
    auto d = std::make_unique<HttpDownload>(server.Url("/slow"), dir / "gone.bin");
    d->bKeeyBytes = true;
    d->SendWebRequest();
    ASSERT_TRUE(WaitUntil([&] { return d->downloadSize() > 0; }, 5s));
    d.reset();
    // A new job on the same pool still runs: the old one let go of its worker.
    server.AddRoute(HttpRoute("/f", 200, "after"));
    HttpDownload next(server.Url("/f"), dir / "next.bin");
    Run(next);
    EXPECT_EQ(next.errorCode(), 0);
}

// Guards the polled getters while the transfer writes them (run under ThreadSanitizer in CI).
TEST_F(HttpDownloadTest, PollingWhileRunningIsSafe) {
    server.AddRoute(HttpRoute("/p", 200, Pattern(1 << 20), HttpRoute::Body::Fixed, 32, 2ms));
    HttpDownload d(server.Url("/p"), dir / "p.bin");
    d.SendWebRequest();
    float lastProgress = 0;
    int lastSize = 0;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!d.isDone() && std::chrono::steady_clock::now() < deadline) {
        float p = d.progress();
        int s = d.downloadSize();
        EXPECT_GE(p, lastProgress);
        EXPECT_GE(s, lastSize);
        lastProgress = p;
        lastSize = s;
        (void)d.errorMsg();
        (void)d.downSpeed();
        (void)d.totalSize();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(d.isDone());
    EXPECT_EQ(d.errorCode(), 0);
    EXPECT_EQ(d.downloadSize(), 1 << 20);
}

// A clock for the speed limit: time moves a microsecond per reading, so the first measurement sees a
// very fast transfer; sleeps are recorded and take no time until the tenth, which jumps 1000 s ahead
// so that the measured speed collapses.
class SpeedClock : public vessa::IClock {
public:
    double Now() const override {
        std::lock_guard lock(mu_);
        ticks_ += 1;
        last_ = ticks_ * 1e-6 + jumped_;
        return last_;
    }
    void SleepUntil(double t) override {
        std::lock_guard lock(mu_);
        sleeps_.push_back(static_cast<int>(std::lround((t - last_) * 1000.0)));
        if (sleeps_.size() == 10) jumped_ += 1000.0;
    }
    std::vector<int> sleeps() const {
        std::lock_guard lock(mu_);
        return sleeps_;
    }

private:
    mutable std::mutex mu_;
    mutable int64_t ticks_ = 0;
    mutable double last_ = 0;
    double jumped_ = 0;
    std::vector<int> sleeps_;
};

// Guards the speed-limit rule: above the limit every read waits buffSize / 1024 KiB at the limit
// (40 ms for 4096 bytes at 100 KiB/s); once below, the wait halves at every fifth read down to 1 ms.
TEST_F(HttpDownloadTest, SpeedLimitWaitsFollowTheMeasuredSpeed) {
    const std::string body = Pattern(80 * 4096, 9);
    server.AddRoute(HttpRoute("/l", 200, body, HttpRoute::Body::Fixed, 80));
    auto clock = std::make_shared<SpeedClock>();
    HttpDownload d(server.Url("/l"), dir / "l.bin");
    d.limitSpeed = 100;
    d.SetClock(clock);
    Run(d);
    ASSERT_EQ(d.errorCode(), 0);
    EXPECT_EQ(ReadFile(dir / "l.bin"), body);
    auto sleeps = clock->sleeps();
    ASSERT_GE(sleeps.size(), 40u);
    std::vector<int> expected;
    for (int wait : {40, 40, 20, 10, 5, 2, 1, 1})
        for (int i = 0; i < 5; ++i) expected.push_back(wait);
    EXPECT_EQ(std::vector<int>(sleeps.begin(), sleeps.begin() + 40), expected);
    for (size_t i = 40; i < sleeps.size(); ++i) EXPECT_EQ(sleeps[i], 1) << i;
}

}  // namespace

namespace {

// Guards the status names a job ends with: the table's names, else the server's phrase without spaces,
// else the number.
TEST(HttpStatusTextTest, NamesStatuses) {
    struct Case {
        long code;
        const char* phrase;
        const char* name;
    } cases[] = {{404, "Not Found", "NotFound"},
                 {503, "", "ServiceUnavailable"},
                 {599, "Custom  Thing", "CustomThing"},
                 {599, "", "599"}};
    for (auto& c : cases) EXPECT_EQ(Game::Vek::HttpStatusText::Of(c.code, c.phrase), c.name) << c.code;
}

}  // namespace
