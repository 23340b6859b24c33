#include "launcher/crypto/Base64.h"

#include <gtest/gtest.h>

#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

// Guards the alphabet, the padding of one and two trailing bytes, and decoding back (RFC 4648 vectors).
TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        std::optional<Bytes> decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(ToText(*decoded), plain);
    }
}

// Guards against `openssl base64` and the characters beyond the letters ("+", "/") over all byte values.
TEST(Base64, MatchesOpensslAndRoundTripsAllBytes) {
    EXPECT_EQ(Base64::Encode(Testing::Fixture("plain.txt")), Testing::FixtureText("plain.txt.b64"));
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    std::optional<Bytes> back = Base64::Decode(Base64::Encode(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

// Guards the strict decoder: every malformed text is refused rather than decoded to something.
TEST(Base64, StrictDecodeRejects) {
    using namespace std::string_view_literals;
    const std::string_view bad[] = {
        "Zg"sv,          // length not a multiple of four
        "Zg="sv,         // short padding
        "Zm9v!mFy"sv,    // character outside the alphabet
        "Z==="sv,        // three padding characters
        "===="sv,        // padding only
        "=Zg="sv,        // padding first
        "Zg=a"sv,        // padding inside the last group
        "Zg==Zg=="sv,    // padding before the end
        "Zm9v YmFy"sv,   // space
        "Zm9v\nYmFy"sv,  // line break
        "Zm-v"sv,        // URL-safe alphabet
        "Zm_v"sv,        // URL-safe alphabet
        "Zm\xc3\xa9"sv,  // non-ASCII
        "Zm9v\0Zm9"sv,   // NUL inside
    };
    for (std::string_view text : bad) EXPECT_FALSE(Base64::Decode(text)) << '"' << text << '"';
}

// Guards the scripts' lenient rule: spaces, tabs and line breaks anywhere are skipped, and nothing else.
TEST(Base64, LenientDecodeSkipsOnlyWhitespace) {
    const std::pair<const char*, const char*> good[] = {
        {"Zm9v\r\nYmFy", "foobar"}, {" Zm9vYmFy ", "foobar"}, {"Zm9v\tYm Fy", "foobar"},
        {"Zm9vYg= =", "foob"},      {"\nZg==\n", "f"},        {" \r\n", ""},
    };
    for (const auto& [text, plain] : good) {
        std::optional<Bytes> decoded = Base64::DecodeIgnoringWhitespace(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(ToText(*decoded), plain);
    }
    for (const char* text : {"Zm-v", "Zg=", "Zm9v\vYmFy", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64::DecodeIgnoringWhitespace(text)) << text;
    }
}

}  // namespace
}  // namespace Game::Crypto
