// CustomDownloadHandler fed directly, chunk by chunk, as the engine's web request feeds it.
#include <gtest/gtest.h>

#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Md5.h"
#include "launcher/crypto/Xor.h"
#include "net/downloads/CustomDownloadHandler.h"
#include "tests/net/downloads/DownloadTestSupport.h"

using namespace Game::Vek;
namespace crypto = Game::Crypto;
using downloads_test::Exists;
using downloads_test::Pattern;
using downloads_test::ReadFile;
using downloads_test::TempDir;

namespace {

class CustomDownloadHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { xorKey = downloads_test::UseXorCipher("resource key text"); }
    void TearDown() override { downloads_test::ResetCipher(); }

    // Feeds `body` in chunks of the given sizes (cycled), then completes.
    static bool Feed(CustomDownloadHandler& h, const std::string& body, const std::vector<size_t>& sizes) {
        size_t at = 0, i = 0;
        while (at < body.size()) {
            size_t n = std::min(sizes[i++ % sizes.size()], body.size() - at);
            if (!h.ReceiveData(reinterpret_cast<const uint8_t*>(body.data()) + at, n)) return false;
            at += n;
        }
        h.CompleteContent();
        return true;
    }

    TempDir dir;
    crypto::Bytes xorKey;
};

// Guards the XOR key position across chunks: whatever the chunk boundaries (odd sizes, single bytes,
// sizes that straddle the 32-byte key), the file equals the whole-array XOR of the body, and the MD5 is
// of the decoded bytes.
TEST_F(CustomDownloadHandlerTest, XorKeyRunsOnAcrossOddChunkBoundaries) {
    const std::string plain = Pattern(10007, 5);
    crypto::Bytes encoded(plain.begin(), plain.end());
    crypto::Xor::Apply(encoded, xorKey);
    const std::string body(encoded.begin(), encoded.end());
    const std::vector<std::vector<size_t>> splits = {{1}, {7, 31, 33}, {3, 64, 1, 95}, {10007}};
    for (auto& sizes : splits) {
        SCOPED_TRACE(sizes.size());
        CustomDownloadHandler h;
        h.useXorDecodeBytes = true;
        ASSERT_TRUE(h.Init(dir / "x/bundle.ab"));
        ASSERT_TRUE(Feed(h, body, sizes));
        EXPECT_EQ(ReadFile(dir / "x/bundle.ab"), plain);
        EXPECT_FALSE(Exists(dir / "x/bundle.ab_tmpfile"));
        EXPECT_EQ(h.md5(), crypto::Md5::HexOf(std::string_view(plain)));
        EXPECT_EQ(h.receiveSize(), 10007);
        h.Clear();
    }
}

// Guards the AES mode: partial blocks carried across chunks, `receiveSize` counting the encrypted
// bytes, and `md5` of the decrypted file.
TEST_F(CustomDownloadHandlerTest, AesDecodesChunksAndCountsEncryptedBytes) {
    const std::string plain = Pattern(5000, 6);
    auto key = crypto::Aes::ResourceKey("bundles/ui.ab");
    ASSERT_TRUE(key);
    auto cipher = crypto::Aes::EncryptEcb(*key, crypto::AsBytes(plain));
    ASSERT_TRUE(cipher);
    const std::string body(cipher->begin(), cipher->end());
    CustomDownloadHandler h;
    h.useAesDecodeBytes = true;
    h.aesDecodeKey = "bundles/ui.ab";
    ASSERT_TRUE(h.Init(dir / "ui.ab"));
    ASSERT_TRUE(Feed(h, body, {5, 17, 1000}));
    EXPECT_EQ(ReadFile(dir / "ui.ab"), plain);
    EXPECT_EQ(h.receiveSize(), static_cast<int>(body.size()));
    EXPECT_EQ(h.md5(), crypto::Md5::HexOf(std::string_view(plain)));
}

// Guards a wrong AES key (bad padding at the end): no file at the destination and no temporary file,
// so the job sees a missing file instead of garbage passing for the bundle.
TEST_F(CustomDownloadHandlerTest, WrongAesKeyLeavesNoFile) {
    auto key = crypto::Aes::ResourceKey("right key");
    auto cipher = crypto::Aes::EncryptEcb(*key, crypto::AsBytes(Pattern(4096)));
    CustomDownloadHandler h;
    h.useAesDecodeBytes = true;
    h.aesDecodeKey = "wrong key";
    ASSERT_TRUE(h.Init(dir / "w.ab"));
    Feed(h, std::string(cipher->begin(), cipher->end()), {100});
    EXPECT_FALSE(Exists(dir / "w.ab"));
    EXPECT_FALSE(Exists(dir / "w.ab_tmpfile"));
    EXPECT_TRUE(h.md5().empty());
}

// Guards Init: the old file and an old temporary file are removed first, and a path that climbs out of
// its folder is refused (the transfer then stops at the first chunk).
TEST_F(CustomDownloadHandlerTest, InitClearsOldFilesAndRefusesEscapingPaths) {
    downloads_test::WriteFile(dir / "a.ab", "old");
    downloads_test::WriteFile(dir / "a.ab_tmpfile", "older");
    CustomDownloadHandler h;
    ASSERT_TRUE(h.Init(dir / "a.ab"));
    EXPECT_FALSE(Exists(dir / "a.ab"));
    EXPECT_EQ(ReadFile(dir / "a.ab_tmpfile"), "");
    h.Clear();
    uint8_t byte = 1;
    EXPECT_FALSE(h.ReceiveData(&byte, 1));  // cleared: the engine is told to stop

    CustomDownloadHandler bad;
    EXPECT_FALSE(bad.Init(dir / "sub/../../outside.ab"));
    EXPECT_FALSE(bad.ReceiveData(&byte, 1));
    EXPECT_FALSE(Exists(dir / "../outside.ab_tmpfile"));
}

}  // namespace
