#include "launcher/crypto/AesStream.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

constexpr std::string_view kKey = "k32-0123456789abcdefghijklmnopqr";
constexpr std::string_view kIv = "iv16-0123456789a";

// Feeds `data` in pieces of the given sizes (cycled) and returns the whole output, or nullopt.
std::optional<Bytes> RunChunked(CipherDirection direction, AesMode mode, ByteView data,
                                const std::vector<std::size_t>& sizes) {
    std::optional<AesStream> stream = AesStream::Create(direction, mode, AsBytes(kKey), AsBytes(kIv));
    if (!stream) return std::nullopt;
    Bytes out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < data.size(); ++i) {
        const std::size_t n = std::min(sizes[i % sizes.size()], data.size() - at);
        if (!stream->Update(data.subspan(at, n), out)) return std::nullopt;
        at += n;
    }
    if (!stream->Finish(out)) return std::nullopt;
    return out;
}

// Guards partial blocks carried across chunks: odd, block-sized and random chunking, both directions
// and both modes, give exactly the one-shot result.
TEST(AesStream, ChunkedEqualsOneShot) {
    const Bytes plain = Testing::RandomBytes(5000 + 7, 11);
    std::mt19937 rng(12);
    std::vector<std::size_t> randomSizes;
    for (int i = 0; i < 64; ++i) randomSizes.push_back(rng() % 100);  // zero-length chunks included
    const std::vector<std::vector<std::size_t>> chunkings = {{1},  {3},  {7},    {15},           {16},
                                                             {17}, {31}, {1000}, {1, 16, 2, 33}, randomSizes};
    for (AesMode mode : {AesMode::Ecb, AesMode::Cbc}) {
        const Bytes cipher = *Aes::Run(CipherDirection::Encrypt, mode, AsBytes(kKey), AsBytes(kIv), plain);
        for (const auto& sizes : chunkings) {
            SCOPED_TRACE(::testing::Message() << "mode " << int(mode) << " first chunk " << sizes[0]);
            EXPECT_EQ(RunChunked(CipherDirection::Encrypt, mode, plain, sizes), cipher);
            EXPECT_EQ(RunChunked(CipherDirection::Decrypt, mode, cipher, sizes), plain);
        }
    }
}

// Guards that a decryptor fed damaged data in chunks reports failure at Finish() instead of succeeding.
TEST(AesStream, BadPaddingFailsAtFinish) {
    Bytes cipher = Testing::Fixture("aes-256-ecb.badpad-zero.bin");
    std::optional<AesStream> stream =
        AesStream::Create(CipherDirection::Decrypt, AesMode::Ecb, AsBytes(kKey));
    ASSERT_TRUE(stream);
    Bytes out;
    EXPECT_TRUE(stream->Update(ByteView(cipher).first(5), out));
    EXPECT_TRUE(stream->Update(ByteView(cipher).subspan(5), out));
    EXPECT_FALSE(stream->Finish(out));
    EXPECT_FALSE(stream->LastError().empty());
    EXPECT_TRUE(out.empty());
}

// Guards the stream's end: no work after Finish() or after a failure, so output cannot silently continue.
TEST(AesStream, RefusesWorkWhenEnded) {
    std::optional<AesStream> stream =
        AesStream::Create(CipherDirection::Encrypt, AesMode::Ecb, AsBytes(kKey));
    ASSERT_TRUE(stream);
    Bytes out;
    ASSERT_TRUE(stream->Finish(out));
    EXPECT_EQ(out.size(), 16u);
    EXPECT_FALSE(stream->Update(AsBytes("more"), out));
    EXPECT_FALSE(stream->Finish(out));
    EXPECT_EQ(out.size(), 16u);

    std::string error;
    EXPECT_FALSE(AesStream::Create(CipherDirection::Decrypt, AesMode::Cbc, AsBytes(kKey), {}, &error));
    EXPECT_NE(error.find("16 bytes"), std::string::npos);
}

}  // namespace
}  // namespace Game::Crypto
