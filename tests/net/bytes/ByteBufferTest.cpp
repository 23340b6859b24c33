#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Logger.h"
#include "launcher/log/CustomLog.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/bytes/WireSettings.h"

using namespace Game::Vek;

namespace {

std::vector<uint8_t> Payload(const ByteBuffer& b) {
    auto& s = *b.GetStreamBytes();
    return {s.begin(), s.begin() + b.intWriteIndex()};
}

// Lines of the engine log and of the script debugger log, in order; the debugger log's error
// channel also on its own.
struct LogCapture {
    std::vector<std::string> lines;
    std::vector<std::string> debuggerErrors;
    int id;
    LogCapture() {
        vessa::Logger::SetStderrEnabled(false);
        id = vessa::Logger::AddThreadedCallback([this](auto& m, auto&, auto) { lines.push_back(m); });
        CustomLog::SetDebuggerLog({[this](vessa::LogType type, std::string_view m) {
                                       lines.emplace_back(m);
                                       if (type == vessa::LogType::Error) debuggerErrors.emplace_back(m);
                                   },
                                   [](bool) {}});
    }
    ~LogCapture() {
        CustomLog::ResetForTests();
        vessa::Logger::RemoveCallback(id);
        vessa::Logger::SetStderrEnabled(true);
    }
};

struct ByteBufferTest : ::testing::Test {
    void SetUp() override {
        WireSettings::ResetDefaults();
        ByteMemoryCache::set_useCache(true);
        ByteMemoryCache::InitCache(false);
    }
};

using V = std::vector<uint8_t>;

// Golden bytes for every writer.
TEST_F(ByteBufferTest, WriterGoldenBytes) {
    struct Case {
        const char* name;
        std::function<void(ByteBuffer&)> write;
        V bytes;
    } cases[] = {
        {"bool", [](auto& b) { b.WriteBoolean(true); }, {1}},
        {"sbyte", [](auto& b) { b.WriteSByte(-2); }, {254}},
        {"ushort+int", [](auto& b) { b.WriteUShort(513); b.WriteInt(-1); }, {2, 1, 255, 255, 255, 255}},
        {"short", [](auto& b) { b.WriteShort(-2); }, {255, 254}},
        {"uint", [](auto& b) { b.WriteUInt(0x01020304); }, {1, 2, 3, 4}},
        {"long", [](auto& b) { b.WriteLong(-2); }, {255, 255, 255, 255, 255, 255, 255, 254}},
        {"ulong", [](auto& b) { b.WriteULong(0x0102030405060708ull); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"double -2.9", [](auto& b) { b.WriteDouble(-2.9); }, {255, 255, 255, 255, 255, 255, 255, 254}},
        {"udouble -1", [](auto& b) { b.WriteUDouble(-1.0); }, V(8, 255)},
        {"udouble huge", [](auto& b) { b.WriteUDouble(1e30); }, V(8, 255)},
        {"udouble nan", [](auto& b) { b.WriteUDouble(NAN); }, V(8, 0)},
        {"double huge", [](auto& b) { b.WriteDouble(1e30); }, {127, 255, 255, 255, 255, 255, 255, 255}},
        {"string", [](auto& b) { b.WriteString("\u00e9\u20ac"); }, {0, 5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {"null string", [](auto& b) { b.WriteString(std::nullopt); }, {0, 0}},
        {"bytes", [](auto& b) { b.WriteBytes(vessa::MakeByteArray(2)); }, {0, 2, 0, 0}},
        {"null bytes", [](auto& b) { b.WriteBytes(nullptr); }, {0, 0}},
        {"int64 text", [](auto& b) { b.WriteInt64String(" -2 "); }, {255, 255, 255, 255, 255, 255, 255, 254}},
        {"uint64 text", [](auto& b) { b.WriteUInt64String("18446744073709551615"); }, V(8, 255)},
    };
    for (auto& c : cases) {
        ByteBuffer b(1, 0);
        c.write(b);
        EXPECT_EQ(Payload(b), c.bytes) << c.name;
    }
    WireSettings::intStringMaxLen = 4;
    ByteBuffer b4(1, 0);
    b4.WriteString("ab");
    EXPECT_EQ(Payload(b4), (V{0, 0, 0, 2, 'a', 'b'}));
}

// Parse failures of the 64-bit texts write an error line and zero.
TEST_F(ByteBufferTest, Int64TextErrors) {
    LogCapture log;
    ByteBuffer b(1, 0);
    b.WriteInt64String("12a");
    b.WriteUInt64String("-5");
    b.WriteInt64String("9223372036854775808");
    EXPECT_EQ(Payload(b), V(24, 0));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "WriteInt64String long parse error:12a");
    EXPECT_EQ(log.lines[1], "WriteUInt64String ulong parse error:-5");
}

// Stream sizes and growth.
TEST_F(ByteBufferTest, StreamGrowth) {
    EXPECT_EQ(ByteBuffer(1, 0).GetStreamBytes()->size(), 4096u);
    ByteBuffer b(1, 10);
    EXPECT_EQ(b.GetStreamBytes()->size(), 1024u);
    b.WriteBuffBytes(vessa::MakeByteArray(9000));
    EXPECT_EQ(b.GetStreamBytes()->size(), 16384u);
    EXPECT_EQ(b.intWriteIndex(), 9000u);
    ByteBuffer c(1, 1);
    for (int i = 0; i < 300; ++i) c.WriteLong(i);
    EXPECT_EQ(c.intWriteIndex(), 2400u);
    EXPECT_EQ(c.GetStreamBytes()->size(), 4096u);
    EXPECT_THROW(c.WriteBuffBytes(vessa::MakeByteArray(4), 2, 3), std::out_of_range);
    EXPECT_THROW(c.WriteBuffBytes(nullptr), std::invalid_argument);
    // The write index cannot be moved past the stream, so a send never reads beyond it.
    EXPECT_THROW(c.set_intWriteIndex(1u << 31), std::out_of_range);
    c.set_intWriteIndex(8);
    EXPECT_EQ(c.intWriteIndex(), 8u);
}

// Over-long strings are refused instead of sent with a wrapped length.
TEST_F(ByteBufferTest, OverlongStringRefused) {
    LogCapture log;
    ByteBuffer b(9, 0);
    b.WriteString(std::string(70000, 'x'));
    EXPECT_EQ(b.intWriteIndex(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
}

ByteBuffer Reader(V bytes, int readable = -1) {
    auto a = vessa::MakeByteArray(bytes.data(), bytes.size());
    return ByteBuffer(77, readable < 0 ? static_cast<int>(bytes.size()) : readable, a);
}

// Reader error lines go to the script debugger log's error channel, also with every log switch off.
TEST_F(ByteBufferTest, ReaderErrorsReachTheDebuggerLogWhateverTheSwitches) {
    LogCapture log;
    CustomLog::EnableLogError(false);
    CustomLog::EnableLogNormal(false);
    ByteBuffer r = Reader({1, 2, 3});
    EXPECT_EQ(r.ReadInt(), 0);
    EXPECT_EQ(r.ReadString(), "");
    r.set_intReadIndex(0);
    EXPECT_EQ(r.ReadBytes()->size(), 0u);
    EXPECT_EQ(log.debuggerErrors, (std::vector<std::string>{"ReadInt Length Error, cmd: 77",
                                                            "ReadString Length Error, cmd: 77",
                                                            "ReadBytes Length Error, cmd: 77"}));
}

// Readers: values, soft failures with their lines, and where the index stays.
TEST_F(ByteBufferTest, Readers) {
    LogCapture log;
    {
        ByteBuffer r = Reader({1, 2, 3});
        EXPECT_EQ(r.ReadInt(), 0);
        EXPECT_EQ(log.lines.back(), "ReadInt Length Error, cmd: 77");
        EXPECT_EQ(r.ReadShort(), 0x0102);
        EXPECT_FALSE(r.isReadEnd());
        EXPECT_EQ(r.ReadByte(), 3);
        EXPECT_TRUE(r.isReadEnd());
    }
    {
        ByteBuffer r = Reader({0, 10, 'a', 'b', 'c', 'd'});
        EXPECT_FALSE(r.CanReadString());
        EXPECT_EQ(r.ReadString(), "");
        EXPECT_EQ(log.lines.back(), "ReadString Length Error, cmd: 77");
        EXPECT_EQ(r.intReadIndex(), 2u);
    }
    size_t lines = log.lines.size();
    {
        ByteBuffer r = Reader({0, 0, 0, 3, 0xC3, 0xFF, 'z', 0, 1, 9});
        EXPECT_EQ(r.ReadString(), "");
        EXPECT_EQ(log.lines.size(), lines);  // an empty string is no error
        EXPECT_TRUE(r.CanReadString());
        EXPECT_EQ(r.ReadString(), "\xEF\xBF\xBD\xEF\xBF\xBDz");
        auto bytes = r.ReadBytes();
        EXPECT_EQ(*bytes, (V{9}));
    }
    {
        ByteBuffer r = Reader({255, 255, 255, 255, 255, 255, 255, 254});
        EXPECT_EQ(r.ReadInt64String(), "-2");
        r.set_intReadIndex(0);
        EXPECT_EQ(r.ReadUInt64String(), "18446744073709551614");
        EXPECT_EQ(r.ReadULong(), 0u);
        EXPECT_EQ(log.lines.back(), "ReadULong Length Error, cmd: 77");
        // An index near 2^32 must not wrap past the bound test.
        r.set_intReadIndex(0xFFFFFFFEu);
        EXPECT_EQ(r.ReadInt(), 0);
        EXPECT_FALSE(r.CanReadLong());
    }
    {
        // Readable size larger than the array: a hard error, never a read past it.
        auto a = vessa::MakeByteArray(2);
        ByteBuffer r(1, 100, a);
        EXPECT_THROW(r.ReadInt(), std::out_of_range);
    }
}

// Pinning, release and use after release.
TEST_F(ByteBufferTest, Release) {
    ByteBuffer b(1, 0);
    b.WriteInt(5);
    b.set_bHoldRelease(true);
    b.Release();
    EXPECT_EQ(b.BufferType(), ByteBuffer::WriteByteBufferType);
    b.WriteInt(6);
    b.set_bHoldRelease(false);
    int queued = ByteMemoryCache::Queued(2);
    b.Release();
    EXPECT_EQ(b.BufferType(), 0);
    EXPECT_EQ(b.GetStreamBytes(), nullptr);
    EXPECT_EQ(ByteMemoryCache::Queued(2), queued + 1);
    EXPECT_THROW(b.WriteInt(1), std::logic_error);
    b.Release();  // twice is harmless
    ByteBuffer r = Reader({1});
    EXPECT_EQ(r.PrintDebug(), "intReadIndex:0,intReadDataSize:1");
    EXPECT_EQ(r.PrintDebugString(), "intReadIndex:0,intReadDataSize:1,intStringMaxLen:2,:strlen:null");
    r.Release();
    EXPECT_THROW(r.ReadByte(), std::logic_error);
}

}  // namespace
