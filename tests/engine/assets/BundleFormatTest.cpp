// The bundle container itself: writer and reader agree in every form, and the reader refuses
// anything damaged or forged without crashing or allocating what a forged header asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

namespace bf = bundle_format;
using test::Bytes;
using test::WordBytes;

std::vector<BundleSource> SampleAssets() {
    std::vector<uint8_t> noise(70000);
    std::mt19937 rng(7);
    for (auto& b : noise) b = uint8_t(rng());
    return {
        {"Lua/LuaCore", AssetKind::Text, Bytes("print('core')")},
        {"Lua/Empty", AssetKind::Text, {}},
        {"Big/Words", AssetKind::Text, WordBytes(300000)},
        {"Big/Noise", AssetKind::Text, noise},              // does not compress: stored blocks
        {"Lua/LuaCore", AssetKind::Template, Bytes("{}")},  // same name, other kind
    };
}

const BundleCompression kAll[] = {BundleCompression::Uncompressed, BundleCompression::LZ4,
                                  BundleCompression::LZ4Runtime};

// Guards against the writer and reader disagreeing on any field, block boundary or form.
TEST(BundleFormatTest, RoundTripsEveryForm) {
    auto assets = SampleAssets();
    for (BundleCompression c : kAll) {
        for (uint32_t block : {bf::kMinBlockSize, bf::kDefaultBlockSize}) {
            SCOPED_TRACE(std::string(BundleCompressionName(c)) + " block " + std::to_string(block));
            std::string error;
            auto bytes = BundleWriter::Write(assets, c, &error, block);
            ASSERT_FALSE(bytes.empty()) << error;
            auto img = BundleReader::Read(bytes, &error);
            ASSERT_TRUE(img) << error;
            EXPECT_EQ(img->compression, c);
            ASSERT_EQ(img->entries.size(), assets.size());
            for (size_t i = 0; i < assets.size(); ++i) {
                EXPECT_EQ(img->entries[i].name, assets[i].name);
                EXPECT_EQ(img->entries[i].kind, assets[i].kind);
                auto data = img->data(img->entries[i]);
                EXPECT_TRUE(
                    std::equal(data.begin(), data.end(), assets[i].data.begin(), assets[i].data.end()));
            }
            EXPECT_EQ(img->contentCrc, BundleReader::Crc32(img->payload()));
            // Rewriting into another form keeps the content (what recompression relies on).
            auto again = BundleReader::Read(BundleWriter::Rewrite(*img, BundleCompression::LZ4Runtime));
            ASSERT_TRUE(again);
            EXPECT_EQ(again->contentCrc, img->contentCrc);
        }
    }
    // Compression actually compresses the compressible part.
    auto plain = BundleWriter::Write(assets, BundleCompression::Uncompressed);
    EXPECT_LT(BundleWriter::Write(assets, BundleCompression::LZ4Runtime).size(), plain.size() * 3 / 4);
    EXPECT_LT(BundleWriter::Write(assets, BundleCompression::LZ4).size(), plain.size() * 3 / 4);
}

// Guards against an empty bundle being treated as an error (the writer's empty result means failure).
TEST(BundleFormatTest, EmptyBundleIsValid) {
    for (BundleCompression c : kAll) {
        auto bytes = BundleWriter::Write({}, c);
        ASSERT_EQ(bytes.size(), bf::kHeaderSize);
        auto img = BundleReader::Read(bytes);
        ASSERT_TRUE(img);
        EXPECT_TRUE(img->entries.empty());
    }
}

// Guards against bundles whose names cannot be looked up (empty, over-long, duplicated per kind).
TEST(BundleFormatTest, WriterRefusesBadTables) {
    std::string error;
    EXPECT_TRUE(
        BundleWriter::Write({{"", AssetKind::Text, {}}}, BundleCompression::Uncompressed, &error).empty());
    EXPECT_TRUE(BundleWriter::Write({{std::string(bf::kMaxNameLength + 1, 'a'), AssetKind::Text, {}}},
                                    BundleCompression::Uncompressed, &error)
                    .empty());
    EXPECT_TRUE(BundleWriter::Write({{"a", AssetKind::Text, {}}, {"a", AssetKind::Text, {}}},
                                    BundleCompression::Uncompressed, &error)
                    .empty());
    EXPECT_NE(error.find("named 'a'"), std::string::npos);
    EXPECT_TRUE(BundleWriter::Write({{"a", AssetKind::Text, {}}}, BundleCompression::LZ4Runtime, &error, 100)
                    .empty());
}

// Guards against reading past the end of a truncated download, in any form, at any cut.
TEST(BundleFormatTest, EveryTruncationIsRefused) {
    std::vector<BundleSource> assets = {{"a", AssetKind::Text, WordBytes(9000)},
                                        {"b/c", AssetKind::Text, Bytes("xyz")}};
    for (BundleCompression c : kAll) {
        auto bytes = BundleWriter::Write(assets, c, nullptr, bf::kMinBlockSize);
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
            EXPECT_FALSE(BundleReader::Read(cut)) << BundleCompressionName(c) << " cut at " << n;
        }
        bytes.push_back(0);
        EXPECT_FALSE(BundleReader::Read(bytes)) << "trailing byte accepted";
    }
}

void Patch32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Patch64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Recomputes the header checksum, so the forgeries below reach the deeper checks.
void Reseal(std::vector<uint8_t>& b, size_t frontEnd) {
    uint32_t crc = BundleReader::Crc32(std::span<const uint8_t>(b.data(), bf::kOffHeaderCrc));
    crc = BundleReader::Crc32(
        std::span<const uint8_t>(b.data() + bf::kHeaderSize, frontEnd - bf::kHeaderSize), crc);
    Patch32(b, bf::kOffHeaderCrc, crc);
}

// Guards against forged headers with a valid checksum: sizes that would make the reader allocate
// without bound, offsets outside the payload, unknown kinds or flags.
TEST(BundleFormatTest, ForgedHeadersAreRefused) {
    struct Case {
        const char* what;
        BundleCompression form;
        std::function<void(std::vector<uint8_t>&)> forge;
    };
    const size_t table = bf::kHeaderSize;  // first record
    const Case cases[] = {
        {"lz4 raw size 1 GiB", BundleCompression::LZ4,
         [](auto& b) { Patch64(b, bf::kOffRawSize, 1ull << 30); }},
        {"lz4 raw size far above ratio", BundleCompression::LZ4,
         [](auto& b) { Patch64(b, bf::kOffRawSize, 100u << 20); }},
        {"runtime raw size with few blocks", BundleCompression::LZ4Runtime,
         [](auto& b) { Patch64(b, bf::kOffRawSize, 1u << 28); }},
        {"block size 0", BundleCompression::LZ4Runtime, [](auto& b) { Patch32(b, bf::kOffBlockSize, 0); }},
        {"plain raw != stored", BundleCompression::Uncompressed,
         [](auto& b) { Patch64(b, bf::kOffRawSize, 1u << 20); }},
        {"asset count huge", BundleCompression::Uncompressed,
         [](auto& b) { Patch32(b, bf::kOffCount, 0xFFFFFFFF); }},
        {"asset offset outside", BundleCompression::Uncompressed,
         [&](auto& b) { Patch64(b, table + 4, 1u << 20); }},
        {"asset size outside", BundleCompression::Uncompressed,
         [&](auto& b) { Patch64(b, table + 12, ~uint64_t(0)); }},
        {"unknown kind", BundleCompression::Uncompressed, [&](auto& b) { b[table] = 99; }},
        {"zero name length", BundleCompression::Uncompressed, [&](auto& b) { b[table + 2] = 0; }},
        {"unknown flag", BundleCompression::Uncompressed, [](auto& b) { b[bf::kOffFlags + 1] = 0x80; }},
        {"compression 3", BundleCompression::Uncompressed, [](auto& b) { b[bf::kOffFlags] = 3; }},
        {"version 2", BundleCompression::Uncompressed, [](auto& b) { b[bf::kOffVersion] = 2; }},
    };
    std::vector<BundleSource> assets = {{"only", AssetKind::Text, WordBytes(20000)}};
    for (const Case& c : cases) {
        auto bytes = BundleWriter::Write(assets, c.form, nullptr, bf::kMinBlockSize);
        auto good = BundleReader::Read(bytes);
        ASSERT_TRUE(good);
        uint32_t tableSize = uint32_t(bytes[bf::kOffTableSize]) | uint32_t(bytes[bf::kOffTableSize + 1]) << 8;
        uint32_t blocks = uint32_t(bytes[bf::kOffBlockCount]) | uint32_t(bytes[bf::kOffBlockCount + 1]) << 8;
        c.forge(bytes);
        Reseal(bytes, bf::kHeaderSize + tableSize + blocks * 4);
        std::string error;
        EXPECT_FALSE(BundleReader::Read(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Guards against a damaged payload crashing the decompressor or loading with altered content, and
// against damaged header or table bytes going unnoticed.
TEST(BundleFormatTest, FlippedBytesNeverCrash) {
    std::vector<BundleSource> assets = {{"a", AssetKind::Text, WordBytes(12000)},
                                        {"b", AssetKind::Template, Bytes("{}")}};
    std::mt19937 rng(3);
    for (BundleCompression c : kAll) {
        auto bytes = BundleWriter::Write(assets, c, nullptr, bf::kMinBlockSize);
        uint32_t tableSize = uint32_t(bytes[bf::kOffTableSize]) | uint32_t(bytes[bf::kOffTableSize + 1]) << 8;
        size_t tableEnd = bf::kHeaderSize + tableSize;
        auto original = BundleReader::Read(bytes);
        ASSERT_TRUE(original);
        for (int i = 0; i < 400; ++i) {
            auto damaged = bytes;
            size_t at = rng() % damaged.size();
            damaged[at] ^= uint8_t(1 + rng() % 255);
            auto img = BundleReader::Read(damaged);
            // Header and table are sealed by the header checksum, the payload by the content
            // checksum: nothing damaged loads with other content than was packed.
            if (at < tableEnd || c == BundleCompression::Uncompressed) {
                EXPECT_FALSE(img) << "byte " << at << " flipped unnoticed";
            } else if (img) {
                auto a = img->payload(), b = original->payload();
                EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "byte " << at;
            }
        }
    }
    std::mt19937 g(11);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> garbage(g() % 512);
        for (auto& b : garbage) b = uint8_t(g());
        if (garbage.size() >= 4) std::memcpy(garbage.data(), bf::kMagic, 4);
        EXPECT_FALSE(BundleReader::Read(garbage));
    }
}

}  // namespace
}  // namespace vessa
