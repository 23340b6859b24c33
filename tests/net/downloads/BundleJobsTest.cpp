// AssetDownload and StreamAssetRecompress in a headless frame loop, fetching from the loopback HTTP
// server or from local files, with the engine's real recompression.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/BundleReader.h"
#include "engine/player/Player.h"
#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Md5.h"
#include "launcher/crypto/Xor.h"
#include "net/downloads/AssetDownload.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/StreamAssetRecompress.h"
#include "tests/net/downloads/DownloadTestSupport.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace Game::Vek;
using namespace std::chrono_literals;
namespace crypto = Game::Crypto;
using downloads_test::BundleBytes;
using downloads_test::Exists;
using downloads_test::Pattern;
using downloads_test::ReadFile;
using downloads_test::TempDir;
using vessa::test::HttpRoute;
using vessa::test::LoopbackHttpServer;

namespace {

std::string Md5Of(const std::string& s) {
    return crypto::Md5::HexOf(std::string_view(s));
}

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::optional<vessa::BundleCompression> FormOf(const std::string& path) {
    auto image = vessa::BundleReader::ReadFile(path);
    if (!image) return std::nullopt;
    return image->compression;
}

class BundleJobsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override { downloads_test::ResetCipher(); }

    template <class Job>
    bool StepUntilDone(const Job& job) {
        return vessa::test::StepUntil(
            player, [&] { return job.isDone(); }, 10s);
    }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    LoopbackHttpServer server;
    TempDir dir;
    const std::string bundle = BundleBytes(vessa::BundleCompression::LZ4);
};

// Guards the main road: the fetched bundle is checked and rewritten in the runtime form in place,
// with no helper files left behind.
TEST_F(BundleJobsTest, AssetDownloadChecksAndRecompresses) {
    server.AddRoute(HttpRoute("/b.ab", 200, bundle, HttpRoute::Body::Chunked, 9));
    AssetDownload job(server.Url("/b.ab"), dir / "res/b.ab", Md5Of(bundle));
    job.SendWebRequest();
    EXPECT_FALSE(job.isDone());
    EXPECT_TRUE(job.error());
    EXPECT_EQ(job.errorCode(), -1);
    EXPECT_EQ(job.errorMsg(), "Unknow error, Not Finish");
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.errorCode(), 0);
    EXPECT_FALSE(job.error());
    EXPECT_FALSE(job.errorMsg().has_value());
    EXPECT_EQ(FormOf(dir / "res/b.ab"), vessa::BundleCompression::LZ4Runtime);
    EXPECT_FALSE(Exists(dir / "res/b.ab_tmp"));
    EXPECT_FALSE(Exists(dir / "res/b.ab_tmpfile"));
    ASSERT_NE(AssetRecompressManager::Instance(), nullptr);
    EXPECT_EQ(AssetRecompressManager::Instance()->gameObject()->name(), "AssetRecompressManager");
}

// Guards the MD5 check: exact text comparison (an upper-case expectation fails, as does none), the
// failure text, and deleteExceptionFile deciding whether the fetched file stays.
TEST_F(BundleJobsTest, AssetDownloadMd5MismatchGivesMinusFour) {
    server.AddRoute(HttpRoute("/b.ab", 200, bundle));
    struct Case {
        std::optional<std::string> md5;
        bool deleteFile;
    } cases[] = {{Upper(Md5Of(bundle)), true}, {std::nullopt, true}, {"0", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.md5.value_or("(none)"));
        AssetDownload job(server.Url("/b.ab"), dir / "m.ab", c.md5);
        job.deleteExceptionFile = c.deleteFile;
        job.SendWebRequest();
        ASSERT_TRUE(StepUntilDone(job));
        EXPECT_TRUE(job.error());
        EXPECT_EQ(job.errorCode(), -4);
        EXPECT_EQ(job.errorMsg(), "md5 error localsize:" + std::to_string(bundle.size()) +
                                      " localmd5:" + Md5Of(bundle) + " md5:" + c.md5.value_or(""));
        EXPECT_EQ(Exists(dir / "m.ab"), !c.deleteFile);
        EXPECT_FALSE(Exists(dir / "m.ab_tmpfile"));
    }
}

// Guards the failure codes of the transfer and the recompression, and the files each leaves.
TEST_F(BundleJobsTest, AssetDownloadFailureCodes) {
    const std::string notBundle = Pattern(2000);
    server.AddRoute(HttpRoute("/missing", 404, "nope"));
    server.AddRoute(HttpRoute("/drop", 200, bundle, HttpRoute::Body::AbortMidBody, 1, {}, 100));
    server.AddRoute(HttpRoute("/junk", 200, notBundle));
    server.AddRoute(HttpRoute("/b.ab", 200, bundle));
    struct Case {
        const char* path;
        std::string md5;
        uint32_t crc;
        int code;
        std::string text;  // exact, or a prefix when it ends in '*'
    } cases[] = {
        {"/missing", "x", 0, -2, "HTTP/1.1 404 Not Found"},
        {"/drop", "x", 0, -2, "*"},
        {"/junk", Md5Of(notBundle), 0, -5, "recompress error:NotValidBundle"},
        {"/b.ab", Md5Of(bundle), 12345, -5, "recompress error:CrcMismatch"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        AssetDownload job(server.Url(c.path), dir / "f.ab", c.md5);
        job.crc = c.crc;
        job.SendWebRequest();
        ASSERT_TRUE(StepUntilDone(job));
        EXPECT_TRUE(job.error());
        EXPECT_EQ(job.errorCode(), c.code);
        ASSERT_TRUE(job.errorMsg().has_value());
        if (c.text.ends_with('*'))
            EXPECT_FALSE(job.errorMsg()->empty());
        else
            EXPECT_EQ(*job.errorMsg(), c.text);
        EXPECT_FALSE(Exists(dir / "f.ab"));
        EXPECT_FALSE(Exists(dir / "f.ab_tmp"));
        EXPECT_FALSE(Exists(dir / "f.ab_tmpfile"));
    }
}

// Guards recompress = false (the file is kept as fetched) and that a second SendWebRequest starts a new
// run with its state reset.
TEST_F(BundleJobsTest, AssetDownloadWithoutRecompressionAndRerun) {
    server.AddRoute(HttpRoute("/b.ab", 200, bundle));
    AssetDownload job(server.Url("/b.ab"), dir / "k.ab", "wrong");
    job.recompress = false;
    job.SendWebRequest();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.errorCode(), -4);
    job.checkMd5 = Md5Of(bundle);
    job.SendWebRequest();
    EXPECT_FALSE(job.isDone());
    EXPECT_EQ(job.errorCode(), -1);
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.errorCode(), 0);
    EXPECT_EQ(ReadFile(dir / "k.ab"), bundle);
}

// Guards a local path that climbs out of its folder: refused before anything is fetched.
TEST_F(BundleJobsTest, AssetDownloadRefusesEscapingPath) {
    server.AddRoute(HttpRoute("/b.ab", 200, bundle));
    AssetDownload job(server.Url("/b.ab"), dir / "a/../../escape.ab", Md5Of(bundle));
    job.SendWebRequest();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.errorCode(), -3);
    EXPECT_EQ(job.errorMsg(), "Move Temp File Error");
    EXPECT_TRUE(server.requests().empty());
}

// Guards Dispose mid-transfer: the routine stops, the state stays as it was, the request is let go and
// the handler's file is closed.
TEST_F(BundleJobsTest, AssetDisposeStopsTheRun) {
    server.AddRoute(HttpRoute("/slow", 200, bundle, HttpRoute::Body::Fixed, 40, 50ms));
    AssetDownload job(server.Url("/slow"), dir / "s.ab", Md5Of(bundle));
    job.SendWebRequest();
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    player.Step(1.0 / 60);
    job.Dispose();
    for (int i = 0; i < 10; ++i) player.Step(1.0 / 60);
    EXPECT_FALSE(job.isDone());
    EXPECT_EQ(job.errorCode(), -1);
    EXPECT_FALSE(Exists(dir / "s.ab"));
    EXPECT_FALSE(downloads_test::IsOpenByProcess(dir / "s.ab_tmpfile"));
}

// Guards the packaged-bundle job in XOR mode: the file on the device is the decoded bundle, checked
// against the MD5 of the decoded content.
TEST_F(BundleJobsTest, StreamAssetDecodesXorAndRecompresses) {
    crypto::Bytes key = downloads_test::UseXorCipher("packaged key");
    crypto::Bytes encoded(bundle.begin(), bundle.end());
    crypto::Xor::Apply(encoded, key);
    downloads_test::WriteFile(dir / "packaged.ab", std::string(encoded.begin(), encoded.end()));
    StreamAssetRecompress job(dir / "packaged.ab", dir / "out/ui.ab", Md5Of(bundle), "ui", ".ab");
    job.StartRecompress();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.errorCode(), 0) << job.errorMsg().value_or("");
    EXPECT_EQ(FormOf(dir / "out/ui.ab"), vessa::BundleCompression::LZ4Runtime);
}

// Guards the AES mode's size counting: the failure text reports the encrypted byte count and the MD5
// of the decrypted file; with that MD5 the job succeeds.
TEST_F(BundleJobsTest, StreamAssetAesCountsEncryptedBytes) {
    downloads_test::UseAesCipher();
    auto key = crypto::Aes::ResourceKey("ui");  // no name map: the bundle name is its key text
    auto cipher = crypto::Aes::EncryptEcb(*key, crypto::AsBytes(bundle));
    ASSERT_TRUE(cipher);
    server.AddRoute(
        HttpRoute("/ui.ab", 200, std::string(cipher->begin(), cipher->end()), HttpRoute::Body::Fixed, 7));

    StreamAssetRecompress bad(server.Url("/ui.ab"), dir / "ui.ab", "none", "ui", ".ab");
    bad.StartRecompress();
    ASSERT_TRUE(StepUntilDone(bad));
    EXPECT_EQ(bad.errorCode(), -4);
    EXPECT_EQ(bad.errorMsg(), "md5 error localsize:" + std::to_string(cipher->size()) +
                                  " localmd5:" + Md5Of(bundle) + " checkmd5:none");

    StreamAssetRecompress good(server.Url("/ui.ab"), dir / "ui.ab", Md5Of(bundle), "ui", ".ab");
    good.StartRecompress();
    ASSERT_TRUE(StepUntilDone(good));
    EXPECT_EQ(good.errorCode(), 0) << good.errorMsg().value_or("");
    EXPECT_EQ(FormOf(dir / "ui.ab"), vessa::BundleCompression::LZ4Runtime);
}

// Guards the packaged job's own texts: a source that cannot be read is -2; an AES body that does not
// decode leaves no file, -3 "Load Stream Asset File Error".
TEST_F(BundleJobsTest, StreamAssetFailureTexts) {
    StreamAssetRecompress missing(dir / "no-such.ab", dir / "m.ab", "x", "m", ".ab");
    missing.StartRecompress();
    ASSERT_TRUE(StepUntilDone(missing));
    EXPECT_EQ(missing.errorCode(), -2);

    downloads_test::UseAesCipher();
    downloads_test::WriteFile(dir / "plain.ab", bundle);  // not encrypted: bad padding
    StreamAssetRecompress undecodable(dir / "plain.ab", dir / "u.ab", "x", "u", ".ab");
    undecodable.StartRecompress();
    ASSERT_TRUE(StepUntilDone(undecodable));
    EXPECT_EQ(undecodable.errorCode(), -3);
    EXPECT_EQ(undecodable.errorMsg(), "Load Stream Asset File Error");
    EXPECT_FALSE(Exists(dir / "u.ab"));
    EXPECT_FALSE(Exists(dir / "u.ab_tmpfile"));
}

// Guards a job started with no frame loop to run it: it ends at once instead of never.
TEST(BundleJobsNoPlayerTest, EndsAtOnceWithoutAFrameLoop) {
    AssetDownload job("http://127.0.0.1:1/x", "/tmp/vessa-never-written.ab", "x");
    job.SendWebRequest();
    EXPECT_TRUE(job.isDone());
    EXPECT_EQ(job.errorCode(), -2);
}

}  // namespace
