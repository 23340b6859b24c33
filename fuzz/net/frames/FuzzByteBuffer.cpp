// fuzz_net_bytebuffer: the packet buffer both ways.
//  - Round trip: a random sequence of writes (every writer, values and texts from the input, texts too
//    long for their prefix included) into a write buffer, then the written bytes wrapped in a read
//    buffer and read back in the same order: every value must come back as written (texts with
//    invalid UTF-8 as their replaced form, a refused over-long text as nothing at all), and the reads
//    must end exactly at the end of the body.
//  - Garbage: random bodies and random read sequences (including script-set read indices): no crash,
//    no read outside the body.
// Byte 0 picks the prefix widths (bits 0 and 1) and the mode (bit 2).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/text/Utf8.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/WireSettings.h"
#include "fuzz/FuzzCheck.h"

using namespace Game::Vek;

namespace {

struct Input {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    uint64_t Fixed(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
        return v;
    }
    std::string Text(size_t n) {
        n = std::min(n, size - pos);
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return s;
    }
};

// What was written, in order, and how to read it back.
enum class Kind { Bool, Byte, SByte, Short, UShort, Int, UInt, Long, ULong, Double, UDouble, String, Bytes, U64Text, I64Text, Raw };
struct Written {
    Kind kind;
    uint64_t number = 0;
    std::string text;
};

void RoundTrip(Input& in) {
    const int stringWidth = WireSettings::intStringMaxLen == 4 ? 4 : 2;
    const int bytesWidth = WireSettings::intBytesDataMaxLen == 4 ? 4 : 2;
    ByteBuffer w(7, static_cast<int>(in.Byte()));
    std::vector<Written> log;
    while (in.more() && log.size() < 64) {
        uint8_t op = in.Byte();
        Written e{static_cast<Kind>(op % 16), 0, {}};
        switch (e.kind) {
            case Kind::Bool: e.number = in.Byte() & 1; w.WriteBoolean(e.number); break;
            case Kind::Byte: e.number = in.Byte(); w.WriteByte(uint8_t(e.number)); break;
            case Kind::SByte: e.number = in.Byte(); w.WriteSByte(int8_t(e.number)); break;
            case Kind::Short: e.number = in.Fixed(2); w.WriteShort(int16_t(e.number)); break;
            case Kind::UShort: e.number = in.Fixed(2); w.WriteUShort(uint16_t(e.number)); break;
            case Kind::Int: e.number = in.Fixed(4); w.WriteInt(int32_t(e.number)); break;
            case Kind::UInt: e.number = in.Fixed(4); w.WriteUInt(uint32_t(e.number)); break;
            case Kind::Long: e.number = in.Fixed(8); w.WriteLong(int64_t(e.number)); break;
            case Kind::ULong: e.number = in.Fixed(8); w.WriteULong(e.number); break;
            // Whole numbers within 2^53 come back exactly.
            case Kind::Double: e.number = uint64_t(int64_t(int32_t(in.Fixed(4))) * 4096); w.WriteDouble(double(int64_t(e.number))); break;
            case Kind::UDouble: e.number = in.Fixed(6); w.WriteUDouble(double(e.number)); break;
            case Kind::String:
            case Kind::Bytes: {
                size_t n = in.Byte();
                // Now and then a text too long for a 2-byte prefix (refused: nothing is written).
                if ((op & 0x30) == 0x30) n = 0x10000 + in.Byte();
                e.text = n > 0xFFFF ? std::string(n, char(in.Byte())) : in.Text(n);
                const bool isString = e.kind == Kind::String;
                if (isString)
                    w.WriteString(std::optional<std::string_view>(e.text));
                else
                    w.WriteBytes(vessa::MakeByteArray(reinterpret_cast<const uint8_t*>(e.text.data()), e.text.size()));
                if (e.text.size() > 0xFFFF && (isString ? stringWidth : bytesWidth) == 2) {
                    e.kind = Kind::Raw;  // refused: nothing was written, nothing to read
                    e.text.clear();
                }
                break;
            }
            case Kind::U64Text: e.number = in.Fixed(8); w.WriteUInt64String(std::to_string(e.number)); break;
            case Kind::I64Text: e.number = in.Fixed(8); w.WriteInt64String(std::to_string(int64_t(e.number))); break;
            case Kind::Raw: {
                e.text = in.Text(in.Byte() % 16);
                auto bytes = vessa::MakeByteArray(reinterpret_cast<const uint8_t*>(e.text.data()), e.text.size());
                w.WriteBuffBytes(bytes);
                break;
            }
        }
        log.push_back(std::move(e));
    }
    const uint32_t written = w.intWriteIndex();
    auto body = vessa::MakeByteArray(w.GetStreamBytes()->data(), written);
    w.Release();
    ByteBuffer r(7, static_cast<int>(written), body);
    for (const Written& e : log) {
        switch (e.kind) {
            case Kind::Bool: FUZZ_CHECK(r.ReadBoolean() == (e.number != 0)); break;
            case Kind::Byte: FUZZ_CHECK(r.ReadByte() == uint8_t(e.number)); break;
            case Kind::SByte: FUZZ_CHECK(r.ReadSByte() == int8_t(e.number)); break;
            case Kind::Short: FUZZ_CHECK(r.ReadShort() == int16_t(e.number)); break;
            case Kind::UShort: FUZZ_CHECK(r.ReadUShort() == uint16_t(e.number)); break;
            case Kind::Int: FUZZ_CHECK(r.ReadInt() == int32_t(e.number)); break;
            case Kind::UInt: FUZZ_CHECK(r.ReadUInt() == uint32_t(e.number)); break;
            case Kind::Long: FUZZ_CHECK(r.ReadLong() == int64_t(e.number)); break;
            case Kind::ULong: FUZZ_CHECK(r.ReadULong() == e.number); break;
            case Kind::Double: FUZZ_CHECK(r.ReadDouble() == double(int64_t(e.number))); break;
            case Kind::UDouble: FUZZ_CHECK(r.ReadUDouble() == double(e.number)); break;
            case Kind::String:
                FUZZ_CHECK(r.CanReadString());
                FUZZ_CHECK(r.ReadString() == vessa::Utf8::ReplaceInvalid(e.text));
                break;
            case Kind::Bytes: {
                FUZZ_CHECK(r.CanReadBytes());
                auto got = r.ReadBytes();
                FUZZ_CHECK(got && std::string(got->begin(), got->end()) == e.text);
                break;
            }
            case Kind::U64Text: FUZZ_CHECK(r.ReadUInt64String() == std::to_string(e.number)); break;
            case Kind::I64Text: FUZZ_CHECK(r.ReadInt64String() == std::to_string(int64_t(e.number))); break;
            case Kind::Raw:
                for (char c : e.text) FUZZ_CHECK(r.ReadByte() == uint8_t(c));
                break;
        }
    }
    FUZZ_CHECK(r.isReadEnd() && r.intReadIndex() == written);
    r.Release();
}

void Garbage(const uint8_t* data, size_t size) {
    if (size < 2) return;
    size_t ops = data[0] % 32 + 1;
    auto body = vessa::MakeByteArray(data + 1, size - 1);
    ByteBuffer b(1, static_cast<int>(body->size()), body);
    for (size_t i = 0; i < ops; ++i) {
        uint8_t op = data[1 + (i % (size - 1))];
        switch (op % 12) {
            case 0: b.ReadBoolean(); break;
            case 1: b.ReadShort(); break;
            case 2: b.ReadInt(); break;
            case 3: b.ReadLong(); break;
            case 4: b.ReadString(); break;
            case 5: b.ReadBytes(); break;
            case 6: b.ReadUInt64String(); break;
            case 7: b.ReadDouble(); break;
            case 8: b.CanReadString(); b.CanReadBytes(); break;
            case 9: b.set_intReadIndex(0xFFFFFFF0u + op); break;
            case 10: b.set_intReadIndex(op); break;
            case 11: b.PrintDebugString(); break;
        }
    }
    b.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (vessa::Logger::SetStderrEnabled(false), true);
    (void)quiet;
    if (size < 2) return 0;
    WireSettings::intStringMaxLen = (data[0] & 1) ? 4 : 2;
    WireSettings::intBytesDataMaxLen = (data[0] & 2) ? 4 : 2;
    if (data[0] & 4) {
        Input in{data + 1, size - 1};
        RoundTrip(in);
    } else {
        Garbage(data + 1, size - 1);
    }
    return 0;
}
