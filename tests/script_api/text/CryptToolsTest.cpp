// CryptTools against known answers made with the openssl tool (tests/fixtures/script_api), plus the
// XOR helpers and the rules for missing and bad keys.
#include <gtest/gtest.h>

#include "launcher/crypto/Base64.h"
#include "launcher/crypto/Des.h"
#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/text/CryptTools.h"
#include "tests/script_api/cstools/HelperTestSupport.h"

namespace Game::Vek {
namespace {

using Testing::FixtureText;
using B = std::vector<std::uint8_t>;

const std::string kIv = "iv16-0123456789a";

struct AesCase {
    const char* fixture;
    std::string key;
};

// Guards against the key or vector being taken as characters instead of UTF-8 bytes, the wrong
// mode or padding, and a decrypt that does not invert the encrypt.
TEST(CryptToolsTest, AesCbcKnownAnswers) {
    const std::string plain = FixtureText("cipher-plain.txt");
    const AesCase cases[] = {
        {"aes-128-cbc.b64", "\xE9\x92\xA5\xE5\x8C\x99-012345678"},  // 12 characters, 16 bytes
        {"aes-192-cbc.b64", "k24-0123456789abcdefghij"},
        {"aes-256-cbc.b64", "k32-0123456789abcdefghijklmnopqr"},
    };
    for (const auto& c : cases) {
        const std::string expected = FixtureText(c.fixture);
        EXPECT_EQ(CryptTools::AesCBCEncode_Base64(plain, c.key, kIv), expected) << c.fixture;
        EXPECT_EQ(CryptTools::AesCBCDecode_Base64(expected, c.key, kIv), plain) << c.fixture;
        const B raw = CryptTools::AesCBCEncode_Bytes(plain, c.key, kIv);
        EXPECT_EQ(CryptTools::BytesToBase64String(raw), expected) << c.fixture;
        EXPECT_EQ(CryptTools::AesCBCDecode_Bytes(raw, c.key, kIv), plain) << c.fixture;
    }
}

// Guards against keys of the wrong size being padded or cut, and a failed padding check passing.
TEST(CryptToolsTest, AesBadKeysRaise) {
    const std::string key = "k32-0123456789abcdefghijklmnopqr";
    EXPECT_THROW(CryptTools::AesCBCEncode_Bytes("x", "short", kIv), ScriptError);
    EXPECT_THROW(CryptTools::AesCBCEncode_Bytes("x", key, "short-iv"), ScriptError);
    const std::string cipher = FixtureText("aes-256-cbc.b64");
    EXPECT_THROW(CryptTools::AesCBCDecode_Base64(cipher, "k32-0123456789abcdefghijklmnopqX", kIv),
                 ScriptError);
    EXPECT_THROW(CryptTools::AesCBCDecode_Base64("not base64!", key, kIv), ScriptError);
    EXPECT_THROW(CryptTools::AesCBCDecode_Bytes(B{1, 2, 3}, key, kIv), ScriptError);
}

// Guards against DES using something other than the key's ASCII bytes as key and vector.
TEST(CryptToolsTest, DesKnownAnswers) {
    if (!Crypto::Des::IsAvailable()) GTEST_SKIP() << "OpenSSL legacy provider not available";
    const std::string plain = FixtureText("cipher-plain.txt");
    const std::string expected = FixtureText("des-cbc.b64");
    EXPECT_EQ(CryptTools::DesEncodeString(plain, std::string("abcdefgh")), expected);
    EXPECT_EQ(CryptTools::DesDecodeString(expected, std::string("abcdefgh")), plain);
    EXPECT_EQ(CryptTools::PlatformEncryptStr(plain, std::string("abcdefgh")), expected);
    EXPECT_EQ(CryptTools::PlatformDecryptStr(expected, std::string("abcdefgh")), plain);
    const B raw = *Crypto::Base64::Decode(expected);
    const B plainBytes(plain.begin(), plain.end());
    EXPECT_EQ(CryptTools::DesEncodeBytes(plainBytes, std::string("abcdefgh")), raw);
    EXPECT_EQ(CryptTools::DesDecodeBytes(raw, std::string("abcdefgh")), plainBytes);
    // A character beyond ASCII is one "?" byte of the key.
    EXPECT_EQ(CryptTools::DesEncodeString(plain, std::string("abcdefg\xE4\xB8\xAD")),
              CryptTools::DesEncodeString(plain, std::string("abcdefg?")));
}

// Guards against the documented pass-through and null answers for missing inputs being mixed up,
// and against keys that are not 8 bytes being accepted.
TEST(CryptToolsTest, DesMissingInputsAndBadKeys) {
    EXPECT_EQ(CryptTools::DesEncodeString(std::string("text"), std::string("")), "text");
    EXPECT_EQ(CryptTools::DesEncodeString(std::string("text"), std::nullopt), "text");
    EXPECT_EQ(CryptTools::DesDecodeString(std::string(""), std::string("abcdefgh")), "");
    EXPECT_EQ(CryptTools::DesEncodeBytes(B{}, std::string("abcdefgh")), B{});
    EXPECT_EQ(CryptTools::DesEncodeBytes(std::nullopt, std::string("abcdefgh")), std::nullopt);
    EXPECT_EQ(CryptTools::PlatformEncryptStr(std::string("text"), std::string("")), std::nullopt);
    EXPECT_EQ(CryptTools::PlatformDecryptStr(std::nullopt, std::string("abcdefgh")), std::nullopt);
    EXPECT_THROW(CryptTools::DesEncodeString(std::string("text"), std::string("abcdefg")), ScriptError);
    EXPECT_THROW(CryptTools::DesEncodeString(std::string("text"), std::string("abcdefghi")), ScriptError);
    if (Crypto::Des::IsAvailable()) {
        EXPECT_THROW(CryptTools::DesDecodeString(FixtureText("des-cbc.b64"), std::string("abcdefgX")),
                     ScriptError);
        EXPECT_THROW(CryptTools::DesDecodeString(std::string("***"), std::string("abcdefgh")), ScriptError);
    }
}

// Guards against Base64 of anything but the UTF-8 bytes, and white space in the input being refused.
TEST(CryptToolsTest, Base64AndMd5KnownAnswers) {
    const std::string plain = FixtureText("cipher-plain.txt");
    const std::string b64 = FixtureText("cipher-plain.b64");
    EXPECT_EQ(CryptTools::Base64EncodeString(plain), b64);
    EXPECT_EQ(CryptTools::Base64DecodeString(b64.substr(0, 10) + "\r\n " + b64.substr(10)), plain);
    EXPECT_EQ(CsTools::Base64Encode(CryptTools::GetUTF8Bytes(plain)), b64);
    EXPECT_EQ(CryptTools::GetUTF8String(CsTools::Base64Decode(b64)), plain);
    EXPECT_EQ(CsTools::GetMD5(plain), FixtureText("cipher-plain.md5"));
    EXPECT_THROW(CryptTools::Base64DecodeString("abc"), ScriptError);
    EXPECT_THROW(CsTools::Base64Decode("ab=c"), ScriptError);
}

// Guards against XOR that does not restore its input, uses the wrong key position, or mishandles
// missing and empty keys.
TEST(CryptToolsTest, XorHelpers) {
    const B source{0x00, 0x01, 0x02, 0x03, 0x04};
    const auto once = CryptTools::XorString(std::optional<B>(source), std::string("AB"));
    EXPECT_EQ(once, (B{0x41, 0x43, 0x43, 0x41, 0x45}));
    EXPECT_EQ(CryptTools::XorString(once, std::string("AB")), source);
    EXPECT_EQ(CryptTools::XorString(std::optional<B>(source), std::nullopt), source);
    EXPECT_EQ(CryptTools::XorString(std::optional<B>(B{}), std::string("")), B{});
    EXPECT_THROW(CryptTools::XorString(std::optional<B>(source), std::string("")), ScriptError);

    EXPECT_EQ(CryptTools::XorString(std::string("abc"), std::string("\x02")), "c`a");
    EXPECT_EQ(
        CryptTools::XorString(CryptTools::XorString(std::string("abc"), std::string("k")), std::string("k")),
        "abc");
    EXPECT_EQ(CryptTools::XorString(std::string("abc"), std::nullopt), "abc");
    EXPECT_EQ(CryptTools::XorString(std::string(""), std::string("")), "");
    EXPECT_THROW(CryptTools::XorString(std::string("abc"), std::string("")), ScriptError);
    // The intermediate bytes 82 E8 are no UTF-8: they come back as two U+FFFD, so a second XOR
    // cannot restore the text.
    const auto garbled = CryptTools::XorString(std::string("\xC3\xA9"), std::string("A"));
    EXPECT_EQ(garbled, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_NE(CryptTools::XorString(garbled, std::string("A")), "\xC3\xA9");
}

}  // namespace
}  // namespace Game::Vek
