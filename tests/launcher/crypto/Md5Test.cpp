#include "launcher/crypto/Md5.h"

#include <gtest/gtest.h>

#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

using Testing::Fixture;
using Testing::FixturePath;
using Testing::FixtureText;

// Guards the digest itself and its text form (lower case, digest order, 32 digits even for empty input)
// against the RFC 1321 test suite.
TEST(Md5, KnownAnswers) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5::HexOf(std::string_view(c.text)), c.hex) << c.text;
        EXPECT_EQ(Md5::HexOf(AsBytes(c.text)), c.hex) << c.text;
    }
}

// Guards the raw form: 16 bytes, the same digest as the text form reads.
TEST(Md5, RawDigestMatchesHex) {
    const Md5Digest digest = Md5::Of(std::string_view("abc"));
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    EXPECT_EQ(Md5::ToHex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

// Guards file hashing (chunked reads must not drop or repeat bytes) against `openssl dgst`.
TEST(Md5, FileMatchesOpensslDigest) {
    const std::string expected = FixtureText("plain.txt.md5").substr(0, 32);
    std::string error;
    std::optional<std::string> hex = Md5::HexOfFile(FixturePath("plain.txt"), &error);
    ASSERT_TRUE(hex) << error;
    EXPECT_EQ(*hex, expected);
    EXPECT_EQ(Md5::HexOfFile(FixturePath("empty.bin")), "d41d8cd98f00b204e9800998ecf8427e");
}

// Guards that a missing file or a folder fails cleanly with a reason instead of hashing nothing.
TEST(Md5, UnreadableFileFails) {
    std::string error;
    EXPECT_FALSE(Md5::OfFile(FixturePath("no-such-file.bin"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Md5::HexOfFile(FixturePath("")));
}

// Guards the download path: feeding chunks of any sizes gives the one-shot digest, and Final() starts
// over so one object can hash the next body.
TEST(Md5, IncrementalEqualsOneShot) {
    const Bytes data = Testing::RandomBytes(10000, 7);
    const std::string expected = Md5::HexOf(data);
    for (std::size_t chunk : {1u, 3u, 63u, 64u, 65u, 4096u, 10000u}) {
        Md5 md5;
        for (std::size_t at = 0; at < data.size(); at += chunk) {
            md5.Update(ByteView(data).subspan(at, std::min(chunk, data.size() - at)));
        }
        EXPECT_EQ(md5.FinalHex(), expected) << "chunk " << chunk;
    }
    Md5 md5;
    md5.Update(std::string_view("ab"));
    md5.Update(std::string_view("c"));
    EXPECT_EQ(md5.FinalHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5.FinalHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace Game::Crypto
