#include "launcher/crypto/Aes.h"

#include <gtest/gtest.h>

#include "launcher/crypto/CryptoConfig.h"
#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

using Testing::Fixture;

constexpr std::string_view kKey16 = "k16-0123456789ab";
constexpr std::string_view kKey24 = "k24-0123456789abcdefghij";
constexpr std::string_view kKey32 = "k32-0123456789abcdefghijklmnopqr";
constexpr std::string_view kIv = "iv16-0123456789a";

struct Vector {
    AesMode mode;
    std::string_view key;
    const char* plain;
    const char* cipher;
};

const Vector kVectors[] = {
    {AesMode::Ecb, kKey16, "plain.txt", "aes-128-ecb.plain.bin"},
    {AesMode::Ecb, kKey24, "plain.txt", "aes-192-ecb.plain.bin"},
    {AesMode::Ecb, kKey32, "plain.txt", "aes-256-ecb.plain.bin"},
    {AesMode::Ecb, kKey32, "block16.bin", "aes-256-ecb.block16.bin"},
    {AesMode::Ecb, kKey32, "empty.bin", "aes-256-ecb.empty.bin"},
    {AesMode::Cbc, kKey16, "plain.txt", "aes-128-cbc.plain.bin"},
    {AesMode::Cbc, kKey24, "plain.txt", "aes-192-cbc.plain.bin"},
    {AesMode::Cbc, kKey32, "plain.txt", "aes-256-cbc.plain.bin"},
};

// Guards every mode and key size (chosen by key length), the padding of a partial, a full and an empty
// last block, in both directions, against vectors made with `openssl enc`.
TEST(Aes, KnownAnswersFromOpenssl) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.cipher);
        const Bytes plain = Fixture(v.plain);
        const Bytes cipher = Fixture(v.cipher);
        std::string error;
        std::optional<Bytes> encrypted =
            Aes::Run(CipherDirection::Encrypt, v.mode, AsBytes(v.key), AsBytes(kIv), plain, &error);
        ASSERT_TRUE(encrypted) << error;
        EXPECT_EQ(*encrypted, cipher);
        std::optional<Bytes> decrypted =
            Aes::Run(CipherDirection::Decrypt, v.mode, AsBytes(v.key), AsBytes(kIv), cipher, &error);
        ASSERT_TRUE(decrypted) << error;
        EXPECT_EQ(*decrypted, plain);
    }
    // The named entry points are the same transforms.
    EXPECT_EQ(Aes::EncryptEcb(AsBytes(kKey32), Fixture("plain.txt")), Fixture("aes-256-ecb.plain.bin"));
    EXPECT_EQ(Aes::DecryptCbc(AsBytes(kKey16), AsBytes(kIv), Fixture("aes-128-cbc.plain.bin")),
              Fixture("plain.txt"));
}

// Guards the edge the resource cipher documents: encrypting nothing still gives one padding block.
TEST(Aes, EmptyInputGivesOneBlock) {
    EXPECT_EQ(Aes::EncryptEcb(AsBytes(kKey32), {})->size(), 16u);
    EXPECT_EQ(Aes::EncryptCbc(AsBytes(kKey16), AsBytes(kIv), {})->size(), 16u);
}

// Guards that a failed padding check is a failure with a reason, never garbage output.
TEST(Aes, BadPaddingFails) {
    for (const char* name :
         {"aes-256-ecb.badpad-zero.bin", "aes-256-ecb.badpad-over16.bin", "aes-256-ecb.badpad-mixed.bin"}) {
        std::string error;
        EXPECT_FALSE(Aes::DecryptEcb(AsBytes(kKey32), Fixture(name), &error)) << name;
        EXPECT_FALSE(error.empty());
    }
    Bytes cut = Fixture("aes-256-ecb.plain.bin");
    cut.pop_back();
    EXPECT_FALSE(Aes::DecryptEcb(AsBytes(kKey32), cut));
    EXPECT_FALSE(Aes::DecryptEcb(AsBytes(kKey32), {}));
    // The key texts above are not the one this ciphertext was made with.
    EXPECT_FALSE(Aes::DecryptCbc(AsBytes(kKey16), AsBytes(kIv), Fixture("aes-256-cbc.plain.bin")));
}

// Guards key and IV size checks: a wrong size fails instead of reading past the buffer or truncating.
TEST(Aes, WrongKeyOrIvSizeFails) {
    const Bytes plain = Fixture("plain.txt");
    for (std::size_t size : {0u, 8u, 15u, 17u, 31u, 33u, 64u}) {
        const Bytes key(size, 'k');
        std::string error;
        EXPECT_FALSE(Aes::EncryptEcb(key, plain, &error)) << size;
        EXPECT_NE(error.find("16, 24 or 32"), std::string::npos);
    }
    for (std::size_t size : {0u, 8u, 15u, 17u, 32u}) {
        EXPECT_FALSE(Aes::EncryptCbc(AsBytes(kKey16), Bytes(size, 'i'), plain)) << size;
    }
    // ECB has no IV: whatever is passed is ignored.
    EXPECT_TRUE(Aes::Run(CipherDirection::Encrypt, AesMode::Ecb, AsBytes(kKey16), Bytes(3), plain));
}

std::string Filler() {
    return std::string(Config::kResourceKeyFiller.begin(), Config::kResourceKeyFiller.end());
}

// Guards the resource key rule: 32 characters unchanged, longer cut, shorter and empty filled from the
// build's filler, and non-ASCII characters among the kept 32 refused (they make the key too long).
TEST(Aes, ResourceKeyRule) {
    const std::string filler = Filler();
    const std::string k32 = "0123456789abcdefghijklmnopqrstuv";
    struct Case {
        std::string text;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {k32, k32},
        {k32 + "wxyz1234", k32},                    // 40 characters: cut
        {"", filler},                               // empty: the filler itself
        {"abcde", "abcde" + filler.substr(0, 27)},  // short: filled
        {k32 + "\xc3\xa9", k32},                    // the non-ASCII character is cut away
        {"\xc3\xa9", std::nullopt},                 // kept: key would be 33 bytes
        {k32.substr(0, 31) + "\xc3\xa9", std::nullopt},
        {k32.substr(0, 31) + "\xf0\x9f\x98\x80", std::nullopt},  // a surrogate pair cut in half
    };
    for (const Case& c : cases) {
        std::optional<Bytes> key = Aes::ResourceKey(c.text);
        if (!c.key) {
            EXPECT_FALSE(key) << c.text;
            continue;
        }
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(ToText(*key), *c.key);
    }
}

// Guards agreement with the packaging side: a short key text filled with the default filler enciphers
// exactly as `openssl enc` with that key does.
TEST(Aes, ResourceKeyMatchesOpensslWithDefaultFiller) {
    if (Filler() != Testing::FixtureText("key-filler-default.txt")) {
        GTEST_SKIP() << "build uses a non-default VESSA_CRYPTO_KEY_FILLER";
    }
    std::optional<Bytes> key = Aes::ResourceKey("abcde");
    ASSERT_TRUE(key);
    EXPECT_EQ(Aes::EncryptEcb(*key, Fixture("plain.txt")), Fixture("aes-256-ecb.resource-abcde.plain.bin"));
}

}  // namespace
}  // namespace Game::Crypto
