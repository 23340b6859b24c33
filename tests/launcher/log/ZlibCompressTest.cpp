// The zlib helpers: round trips, ranges, failures, streams, texts, files and the capped inflate.
#include <gtest/gtest.h>

#include <random>

#include "launcher/crypto/Base64.h"
#include "launcher/log/ZlibCompress.h"
#include "tests/launcher/records/FoundationSupport.h"

using Game::Crypto::AsBytes;
using Game::Crypto::Bytes;
using Game::Crypto::ToText;
using launcher_test::ReadText;
using launcher_test::ScratchDir;
using launcher_test::WriteText;
using Zlib::ZlibCompress;

namespace {

Bytes Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("vessa launcher "[i % 15]);
    return b;
}

// Guards the array round trip across sizes that cross the 2048-byte read size and the output
// buffer, for compressible and incompressible data, and the zlib header at the default level.
TEST(ZlibCompressTest, ArrayRoundTrips) {
    for (const Bytes& data :
         {Bytes{}, Bytes{'a'}, Pattern(2048), Pattern(2049), Pattern(200000), Random(70000, 1)}) {
        auto packed = ZlibCompress::CompressBytes(data);
        ASSERT_TRUE(packed) << data.size();
        ASSERT_GE(packed->size(), 2u);
        EXPECT_EQ((*packed)[0], 0x78);
        EXPECT_EQ((*packed)[1], 0x9C);  // default level
        auto plain = ZlibCompress::DecompressBytes(*packed);
        ASSERT_TRUE(plain) << data.size();
        EXPECT_EQ(*plain, data);
    }
}

// Guards the range forms: the same result as the slice, and none (not a clamp or a crash) for any
// range outside the array.
TEST(ZlibCompressTest, Ranges) {
    Bytes data = Pattern(100);
    Bytes slice(data.begin() + 10, data.begin() + 40);
    EXPECT_EQ(ZlibCompress::CompressBytes(data, 10, 30), ZlibCompress::CompressBytes(slice));
    EXPECT_TRUE(ZlibCompress::CompressBytes(data, 100, 0));
    struct Range {
        int64_t start, count;
    } bad[] = {{-1, 1}, {0, -1}, {101, 0}, {1, 100}, {50, INT64_MAX}, {INT64_MAX, 1}};
    for (auto r : bad)
        EXPECT_FALSE(ZlibCompress::CompressBytes(data, r.start, r.count)) << r.start << "," << r.count;

    Bytes framed = {0xEE, 0xEE};
    Bytes packed = *ZlibCompress::CompressBytes(slice);
    framed.insert(framed.end(), packed.begin(), packed.end());
    framed.push_back(0xEE);
    EXPECT_EQ(ZlibCompress::DecompressBytes(framed, 2, static_cast<int64_t>(packed.size())), slice);
    for (auto r : bad) EXPECT_FALSE(ZlibCompress::DecompressBytes(framed, r.start, r.count));
}

// Guards the failure results of inflating: a truncated stream (at any cut), garbage, an empty
// input and a damaged checksum all give none.
TEST(ZlibCompressTest, InflateFailures) {
    Bytes packed = *ZlibCompress::CompressBytes(Pattern(5000));
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, packed.size() / 2, packed.size() - 1})
        EXPECT_FALSE(ZlibCompress::DecompressBytes(Bytes(packed.begin(), packed.begin() + cut))) << cut;
    Bytes damaged = packed;
    damaged.back() ^= 0xFF;  // Adler-32 trailer
    EXPECT_FALSE(ZlibCompress::DecompressBytes(damaged));
    EXPECT_FALSE(ZlibCompress::DecompressBytes(Random(300, 2)));
}

// Guards the stream forms: the result is left at its end (a script reading without rewinding gets
// nothing), and rewound it holds the complete stream; a bad source gives none.
TEST(ZlibCompressTest, Streams) {
    std::string text(10000, 'q');
    std::istringstream src(text);
    auto packed = ZlibCompress::CompressStream(src);
    ASSERT_TRUE(packed);
    char c;
    EXPECT_FALSE(packed->read(&c, 1));
    packed->clear();
    packed->seekg(0);
    auto plain = ZlibCompress::DecompressStream(*packed);
    ASSERT_TRUE(plain);
    plain->seekg(0);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*plain), {}), text);

    std::istringstream junk("not a zlib stream");
    EXPECT_EQ(ZlibCompress::DecompressStream(junk), nullptr);
}

// Guards the text forms: the empty text has a real stream, a round trip keeps UTF-8, invalid UTF-8
// decodes to U+FFFD, white space in Base64 is accepted, non-Base64 raises and a Base64 text that
// holds no zlib stream gives none.
TEST(ZlibCompressTest, Texts) {
    auto empty = ZlibCompress::CompressString("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, Game::Crypto::Base64::Encode(*ZlibCompress::CompressBytes(Bytes{})));
    EXPECT_EQ(ZlibCompress::DecompressString(*empty), "");

    const std::string text = "\xE5\x90\xAF\xE5\x8A\xA8 start";
    auto packed = ZlibCompress::CompressString(text);
    ASSERT_TRUE(packed);
    EXPECT_EQ(ZlibCompress::DecompressString(*packed), text);
    std::string wrapped = packed->substr(0, 4) + "\r\n" + packed->substr(4);
    EXPECT_EQ(ZlibCompress::DecompressString(wrapped), text);

    auto badUtf8 =
        ZlibCompress::CompressString(std::string("a\xFF"
                                                 "b\xE5\x90",
                                                 5));
    EXPECT_EQ(ZlibCompress::DecompressString(*badUtf8),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");

    EXPECT_THROW(ZlibCompress::DecompressString("not base64!"), ZlibCompress::Error);
    EXPECT_FALSE(
        ZlibCompress::DecompressString(Game::Crypto::Base64::Encode(std::string_view("plain text"))));
}

class ZlibFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

// Guards the file round trip through CompressFile and DecompressFile.
TEST_F(ZlibFileTest, RoundTrip) {
    std::string text(50000, 'z');
    text += "end";
    WriteText(dir.path() / "a.txt", text);
    ASSERT_TRUE(ZlibCompress::CompressFile(dir / "a.txt", dir / "a.z"));
    EXPECT_LT(ReadText(dir.path() / "a.z").size(), text.size());
    ASSERT_TRUE(ZlibCompress::DecompressFile(dir / "a.z", dir / "b.txt"));
    EXPECT_EQ(ReadText(dir.path() / "b.txt"), text);
}

// Guards the documented failure forms: a missing source raises after the target was emptied, a
// compressed source cut inside its stream raises, a source that is no zlib stream gives false.
TEST_F(ZlibFileTest, Failures) {
    WriteText(dir.path() / "target", "old contents");
    EXPECT_THROW(ZlibCompress::CompressFile(dir / "missing", dir / "target"), ZlibCompress::Error);
    EXPECT_TRUE(launcher_test::fs::exists(dir.path() / "target"));
    EXPECT_EQ(ReadText(dir.path() / "target"), "");
    EXPECT_THROW(ZlibCompress::DecompressFile(dir.path().string(), dir / "t2"),
                 ZlibCompress::Error);  // a folder

    Bytes packed = *ZlibCompress::CompressBytes(Pattern(9000));
    WriteText(dir.path() / "cut.z", ToText(Game::Crypto::ByteView(packed).first(packed.size() / 2)));
    EXPECT_THROW(ZlibCompress::DecompressFile(dir / "cut.z", dir / "out"), ZlibCompress::Error);
    WriteText(dir.path() / "junk.z", "this is not compressed at all");
    EXPECT_FALSE(ZlibCompress::DecompressFile(dir / "junk.z", dir / "out"));
}

// Guards the mend: the same file as source and target (also spelled differently, or through a
// link) is refused before the target is created, so the source survives.
TEST_F(ZlibFileTest, SameFileIsRefused) {
    WriteText(dir.path() / "s.txt", "keep me");
    launcher_test::fs::create_hard_link(dir.path() / "s.txt", dir.path() / "hard.txt");
    const std::string spellings[] = {dir / "s.txt", dir / "./s.txt", dir / "hard.txt"};
    for (const std::string& other : spellings) {
        EXPECT_FALSE(ZlibCompress::CompressFile(dir / "s.txt", other)) << other;
        EXPECT_FALSE(ZlibCompress::DecompressFile(dir / "s.txt", other)) << other;
        EXPECT_EQ(ReadText(dir.path() / "s.txt"), "keep me");
    }
}

// Guards the byte and stream forms writing a file: success, every failure as false (a cut stream
// and an unwritable target included), and the input file stream closed afterwards.
TEST_F(ZlibFileTest, BytesAndStreamToFile) {
    Bytes data = Pattern(7000);
    Bytes packed = *ZlibCompress::CompressBytes(data);
    ASSERT_TRUE(ZlibCompress::DecompressByteToFile(packed, dir / "o.bin"));
    EXPECT_EQ(ReadText(dir.path() / "o.bin"), ToText(data));
    EXPECT_FALSE(
        ZlibCompress::DecompressByteToFile(Game::Crypto::ByteView(packed).first(10), dir / "o2.bin"));
    EXPECT_FALSE(ZlibCompress::DecompressByteToFile(packed, dir / "no/such/dir/o.bin"));

    WriteText(dir.path() / "p.z", ToText(packed));
    std::ifstream in(dir.path() / "p.z", std::ios::binary);
    ASSERT_TRUE(ZlibCompress::DecompressStreamToFile(in, dir / "o3.bin"));
    EXPECT_FALSE(in.is_open());
    EXPECT_EQ(ReadText(dir.path() / "o3.bin"), ToText(data));
}

// Guards the network's capped inflate: exact fit passes, one byte over fails, and a small body that
// would expand to megabytes stops at the cap instead of allocating it.
TEST(ZlibCappedTest, CapIsEnforced) {
    Bytes data = Pattern(4000);
    Bytes packed = *ZlibCompress::CompressBytes(data);
    Bytes out;
    EXPECT_TRUE(ZlibCompress::DecompressCapped(packed.data(), packed.size(), data.size(), out));
    EXPECT_EQ(out, data);
    EXPECT_FALSE(ZlibCompress::DecompressCapped(packed.data(), packed.size(), data.size() - 1, out));
    EXPECT_TRUE(out.empty());

    Bytes bomb = *ZlibCompress::CompressBytes(Bytes(16 << 20, 0));
    ASSERT_LT(bomb.size(), 64u << 10);
    EXPECT_FALSE(ZlibCompress::DecompressCapped(bomb.data(), bomb.size(), 1 << 20, out));
    EXPECT_FALSE(ZlibCompress::DecompressCapped(packed.data(), packed.size() - 1, 1 << 20, out));
    EXPECT_FALSE(ZlibCompress::DecompressCapped(nullptr, 5, 1 << 20, out));
}

}  // namespace
