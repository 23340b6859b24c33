#include <gtest/gtest.h>

#include "engine/modules/ModuleImage.h"
#include "engine/modules/ModuleVerifier.h"
#include "tests/engine/modules/TestKeyPair.h"

using namespace vessa;
using vessa::test::TestKeyPair;

namespace {

std::vector<uint8_t> Payload(size_t n) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(i * 7 + 1);
    return p;
}

// Guards the layout both sides rely on: the header, payload and signature land where the tool put
// them, and the signed part is exactly everything before the signature.
TEST(ModuleImageTest, AssembleAndParseAgree) {
    auto payload = Payload(300);
    std::vector<uint8_t> sig(64, 0xAB);
    auto image = ModuleImage::Assemble(payload, sig);
    ASSERT_EQ(image.size(), 16u + 300u + 64u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "VESSAMOD");
    EXPECT_EQ(image[8], 1);
    EXPECT_EQ(image[12] | image[13] << 8, 300);
    auto parsed = ModuleImage::Parse(image);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(
        std::equal(parsed->payload().begin(), parsed->payload().end(), payload.begin(), payload.end()));
    EXPECT_TRUE(std::equal(parsed->signature().begin(), parsed->signature().end(), sig.begin(), sig.end()));
    EXPECT_EQ(parsed->signedPart().size(), 316u);
    EXPECT_EQ(parsed->signedPart().data(), image.data());
    auto signedPart = ModuleImage::SignedPart(payload);
    EXPECT_TRUE(std::equal(signedPart.begin(), signedPart.end(), image.begin()));
}

// Guards the size checks that run before any signature work: each malformed image is refused with
// a reason, none reads past its end (the sanitizer builds would catch that).
TEST(ModuleImageTest, MalformedImagesAreRefused) {
    auto good = ModuleImage::Assemble(Payload(100), std::vector<uint8_t>(64, 1));
    auto with = [&](auto change) {
        auto img = good;
        change(img);
        return img;
    };
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"header and signature only", std::vector<uint8_t>(good.begin(), good.begin() + 79)},
        {"bad magic", with([](auto& i) { i[0] = 'X'; })},
        {"version 0", with([](auto& i) { i[8] = 0; })},
        {"size too big", with([](auto& i) { i[12] = 101; })},
        {"size too small", with([](auto& i) { i[12] = 99; })},
        {"size zero", with([](auto& i) { i[12] = 0; })},
        {"huge size", with([](auto& i) { i[15] = 0xFF; })},
        {"truncated", with([](auto& i) { i.pop_back(); })},
        {"padded", with([](auto& i) { i.push_back(0); })},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(ModuleImage::Parse(image, &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_TRUE(ModuleImage::Parse(good));
    EXPECT_TRUE(ModuleImage::Assemble({}, std::vector<uint8_t>(64)).empty());
}

// Guards the pre-load sanity check: a real shared library passes, text and truncated ELF do not.
TEST(ModuleImageTest, SharedLibraryCheck) {
    auto lib = test::ReadFileBytes(TEST_GAME_MODULE_PATH);
    ASSERT_FALSE(lib.empty());
    EXPECT_TRUE(ModuleImage::LooksLikeSharedLibrary(lib));
    EXPECT_FALSE(ModuleImage::LooksLikeSharedLibrary(std::span(lib).first(20)));
    EXPECT_FALSE(ModuleImage::LooksLikeSharedLibrary(Payload(100)));
}

// Guards the parsing of the build setting's key: only exactly 64 hex digits make a key.
TEST(ModuleVerifierTest, ParseHexKey) {
    std::string hex(64, 'a');
    auto key = ModuleVerifier::ParseHexKey(" " + hex + "\n");
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0xAA);
    EXPECT_TRUE(
        ModuleVerifier::ParseHexKey("0123456789ABCDEFabcdef0123456789abcdef0123456789abcdef0123456789"));
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(66, 'a'),
                                   std::string(64, 'g'), std::string(32, 'a') + " " + std::string(31, 'a')})
        EXPECT_FALSE(ModuleVerifier::ParseHexKey(bad)) << bad;
}

// Guards the signature check itself: right key and message verify; another message, another key or
// a short signature do not.
TEST(ModuleVerifierTest, VerifiesOnlyTheTrustedKeysSignature) {
    TestKeyPair keys, other;
    auto message = Payload(1000);
    auto sig = keys.Sign(message);
    ASSERT_EQ(sig.size(), 64u);
    ModuleVerifier::SetTrustedKeyForTests(keys.PublicKey());
    EXPECT_TRUE(ModuleVerifier::Verify(message, sig));
    auto altered = message;
    altered[500] ^= 1;
    std::string why;
    EXPECT_FALSE(ModuleVerifier::Verify(altered, sig, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(ModuleVerifier::Verify(message, std::span(sig).first(63)));
    ModuleVerifier::SetTrustedKeyForTests(other.PublicKey());
    EXPECT_FALSE(ModuleVerifier::Verify(message, sig));
    ModuleVerifier::ResetTrustedKeyForTests();
}

}  // namespace
