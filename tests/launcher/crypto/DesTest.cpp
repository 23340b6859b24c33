#include "launcher/crypto/Des.h"

#include <gtest/gtest.h>

#include <thread>

#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Md5.h"
#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

using Testing::Fixture;

// The DES callers use the key text's bytes as key and IV alike.
constexpr std::string_view kKey = "abcdefgh";

// Guards that DES-CBC works at all on this OpenSSL 3 (legacy provider loaded) and matches `openssl enc`.
TEST(Des, KnownAnswersFromOpenssl) {
    ASSERT_TRUE(Des::IsAvailable());
    for (const auto& [plainName, cipherName] :
         {std::pair{"plain.txt", "des-cbc.plain.bin"}, std::pair{"empty.bin", "des-cbc.empty.bin"}}) {
        std::string error;
        std::optional<Bytes> encrypted =
            Des::EncryptCbc(AsBytes(kKey), AsBytes(kKey), Fixture(plainName), &error);
        ASSERT_TRUE(encrypted) << error;
        EXPECT_EQ(*encrypted, Fixture(cipherName));
        std::optional<Bytes> decrypted =
            Des::DecryptCbc(AsBytes(kKey), AsBytes(kKey), Fixture(cipherName), &error);
        ASSERT_TRUE(decrypted) << error;
        EXPECT_EQ(*decrypted, Fixture(plainName));
    }
}

// Guards the failure paths: bad padding, cut data and wrong key or IV sizes fail with a reason.
TEST(Des, FailuresAreReported) {
    std::string error;
    EXPECT_FALSE(Des::DecryptCbc(AsBytes(kKey), AsBytes(kKey), Fixture("des-cbc.badpad-zero.bin"), &error));
    EXPECT_FALSE(error.empty());
    Bytes cut = Fixture("des-cbc.plain.bin");
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(Des::DecryptCbc(AsBytes(kKey), AsBytes(kKey), cut));
    for (std::string_view bad : {"", "abcdefg", "abcdefghi"}) {
        EXPECT_FALSE(Des::EncryptCbc(AsBytes(bad), AsBytes(kKey), AsBytes("x"))) << bad;
        EXPECT_FALSE(Des::EncryptCbc(AsBytes(kKey), AsBytes(bad), AsBytes("x"))) << bad;
    }
}

// Guards the shared state behind the static functions (the lazily loaded DES provider, the fetched AES
// ciphers, OpenSSL's per-thread error queues) when worker threads use them at once, failures included.
TEST(Des, ConcurrentUseWithAesAndMd5IsSafe) {
    const Bytes plain = Fixture("plain.txt");
    const Bytes desCipher = Fixture("des-cbc.plain.bin");
    const Bytes aesCipher = Fixture("aes-256-ecb.plain.bin");
    const Bytes badPad = Fixture("aes-256-ecb.badpad-zero.bin");
    const Bytes aesKey = ToBytes("k32-0123456789abcdefghijklmnopqr");
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (Des::EncryptCbc(AsBytes(kKey), AsBytes(kKey), plain) != desCipher) ++mismatches[t];
                if (Aes::EncryptEcb(aesKey, plain) != aesCipher) ++mismatches[t];
                if (Aes::DecryptEcb(aesKey, badPad)) ++mismatches[t];
                if (Md5::HexOf(std::string_view("abc")) != "900150983cd24fb0d6963f7d28e17f72")
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace Game::Crypto
