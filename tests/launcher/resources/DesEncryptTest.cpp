// Resource::DesEncrypt: the key text, the Base64 DES-CBC text against openssl's output, the missing
// key, and the failures.
#include "launcher/resources/DesEncrypt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/crypto/Base64.h"
#include "tests/launcher/crypto/CryptoTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using Game::Crypto::Testing::Fixture;
using Game::Crypto::Testing::FixtureText;
using Resource::DesEncrypt;

// Guards the key text: eight letters a to z, made once and kept.
TEST(DesEncryptTest, KeyTextIsEightLowerCaseLettersMadeOnce) {
    const std::string key = DesEncrypt::Instance().DesKey();
    ASSERT_EQ(key.size(), 8u);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << key;
    EXPECT_EQ(DesEncrypt::Instance().DesKey(), key);
    // Its own key round-trips.
    auto text = DesEncrypt::Instance().Encode("round trip ü", key);
    ASSERT_TRUE(text);
    EXPECT_EQ(DesEncrypt::Instance().Decode(*text, key), std::optional<std::string>("round trip ü"));
}

// Guards the cipher text: the Base64 text of openssl's DES-CBC output with the key text as key and
// IV; a missing key gives the source unchanged; a bad key, a text that is not Base64 and a wrong key
// give none with an error line that does not quote the key.
TEST(DesEncryptTest, MatchesOpensslAndFailsCleanly) {
    DesEncrypt& des = DesEncrypt::Instance();
    const std::string plain = FixtureText("plain.txt");
    const std::string expected = Game::Crypto::Base64::Encode(Fixture("des-cbc.plain.bin"));
    EXPECT_EQ(des.Encode(plain, std::string("abcdefgh")), std::optional<std::string>(expected));
    EXPECT_EQ(des.Decode(expected, std::string("abcdefgh")), std::optional<std::string>(plain));
    EXPECT_EQ(des.Encode("as is", std::nullopt), std::optional<std::string>("as is"));
    EXPECT_EQ(des.Decode("as is", std::nullopt), std::optional<std::string>("as is"));

    vessa::test::LogCapture log;
    EXPECT_EQ(des.Encode(plain, std::string("shortk")), std::nullopt);
    EXPECT_EQ(des.Decode("not base64 !", std::string("abcdefgh")), std::nullopt);
    EXPECT_EQ(des.Decode(expected, std::string("zzzzzzzz")), std::nullopt);
    EXPECT_EQ(log.Count(vessa::LogType::Error, "DesEncrypt."), 3u);
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find("shortk"), std::string::npos);
        EXPECT_EQ(e.message.find("zzzzzzzz"), std::string::npos);
    }
}

}  // namespace
