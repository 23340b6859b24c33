// Every type code through both decoders, as a single value and as the element of a Value array.
#include "tests/net/decoders/DecoderFixture.h"

#include "net/bytes/WireSettings.h"

namespace {

using decoder_test::DecoderFixture;

using Bytes = std::vector<uint8_t>;
const Bytes kFF8(8, 0xFF);

struct CodeRow {
    int code;
    Bytes bytes;
    const char* value;  // predicate over v; null: an unknown type
};

const CodeRow kCodes[] = {
    {1, {1}, "v == true"},
    {1, {0}, "v == false"},
    {1, {2}, "v == true"},
    {2, {0xFF}, "math.type(v) == 'integer' and v == 255"},
    {3, {0xFF}, "v == -1"},
    {3, {0x80}, "v == -128"},
    {4, {0xFF, 0xFF}, "v == 65535"},
    {4, {1, 2}, "v == 258"},
    {5, {0xFF, 0xFE}, "v == -2"},
    {6, {0xFF, 0xFF, 0xFF, 0xFF}, "v == 4294967295"},
    {7, {0x80, 0, 0, 0}, "v == -2147483648"},
    {7, {0xFF, 0xFF, 0xFF, 0xFF}, "v == -1"},
    {8, kFF8, "tostring(v) == '-1' and getmetatable(v) == getmetatable(int64.new(0))"},  // switch off
    {9, kFF8, "tostring(v) == '-1' and getmetatable(v) == getmetatable(int64.new(0))"},
    {10, {0, 5, 'h', 'e', 'l', 'l', 'o'}, "v == 'hello'"},
    {10, {0, 0}, "v == ''"},
    {10, {0, 3, 0xC3, 0xA9, 0x21}, "v == '\\xC3\\xA9!'"},
    {10, {0, 2, 0xC3, 0x28}, "v == '\\xEF\\xBF\\xBD('"},
    {10, {0, 3, 'a', 0, 'b'}, "v == 'a\\0b'"},
    {12, kFF8, "math.type(v) == 'float' and v == 18446744073709551615.0"},
    {12, {0, 0, 0, 0, 0, 0, 0, 3}, "math.type(v) == 'float' and v == 3.0"},
    {13, kFF8, "math.type(v) == 'float' and v == -1.0"},
    {14, kFF8, "v == '18446744073709551615'"},
    {15, kFF8, "v == '-1'"},
    {15, {0, 0, 0, 0, 0, 0, 0, 42}, "v == '42'"},
    {16, {0, 3, 0, 0xFF, 0x41}, "v == '\\0\\255A'"},
    {16, {0, 0}, "v == ''"},
    {0, {1}, nullptr},
    {17, {1}, nullptr},
    {255, {1}, nullptr},
};

std::string Row(const CodeRow& r) {
    return "code " + std::to_string(r.code) + " (" + std::to_string(r.bytes.size()) + " bytes)";
}

// Guards the wire form and script value of every type code (FF x 8 rows included) in both
// decoders, that each stops exactly after its value, and that an unknown code reads nothing.
TEST_F(DecoderFixture, EveryTypeCodeAsSingleValue) {
    for (const CodeRow& r : kCodes) {
        SCOPED_TRACE(Row(r));
        Schemas("{ S1 = {{'v', " + std::to_string(r.code) + "}} }");
        lines.clear();
        auto b1 = Body(1, r.bytes), b2 = Body(1, r.bytes);
        lua::Value bound = Binding(1, *b1), stacked = Stack(1, *b2);
        std::string pred = r.value ? std::string("(function(v) return ") + r.value + " end)(t.v)" : "";
        if (r.value) {
            EXPECT_TRUE(Holds(bound, pred));
            EXPECT_TRUE(Holds(stacked, pred));
            EXPECT_EQ(b1->intReadIndex(), r.bytes.size());
            EXPECT_EQ(b2->intReadIndex(), r.bytes.size());
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            std::string unknown = "E: UnKnow Data Type Proto:1 DataType:" + std::to_string(r.code);
            EXPECT_TRUE(Holds(bound, "next(t) == nil"));
            EXPECT_TRUE(stacked.IsNil());
            EXPECT_EQ(CountLogged(unknown), 2u);
            EXPECT_EQ(b1->intReadIndex(), 0u);
            EXPECT_EQ(b2->intReadIndex(), 0u);
        }
    }
}

// Guards that a value one byte short is not read at all (position unchanged) and that the
// buffer's own length-error lines are never written by a decoder.
TEST_F(DecoderFixture, ShortValueIsNeverReadPartly) {
    for (const CodeRow& r : kCodes) {
        if (!r.value || r.bytes.size() < 2) continue;
        SCOPED_TRACE(Row(r));
        Schemas("{ S1 = {{'v', " + std::to_string(r.code) + "}} }");
        lines.clear();
        Bytes cut(r.bytes.begin(), r.bytes.end() - 1);
        auto b1 = Body(1, cut), b2 = Body(1, cut);
        EXPECT_TRUE(Holds(Binding(1, *b1), "t.v == nil"));
        EXPECT_TRUE(Stack(1, *b2).IsNil());
        EXPECT_EQ(b1->intReadIndex(), 0u);
        EXPECT_EQ(b2->intReadIndex(), 0u);
        EXPECT_FALSE(Logged("Length Error"));
        EXPECT_EQ(CountLogged("proto 1 length error, bytes length is not right"), 2u);
    }
}

// Guards Value arrays of every code: two elements in order, the unknown codes failing on their
// first element with each decoder's own line.
TEST_F(DecoderFixture, EveryTypeCodeAsArrayElement) {
    for (const CodeRow& r : kCodes) {
        SCOPED_TRACE(Row(r));
        Schemas("{ S1 = {{'a', 11, " + std::to_string(r.code) + "}} }");
        lines.clear();
        Bytes body = {0, 2};
        body.insert(body.end(), r.bytes.begin(), r.bytes.end());
        body.insert(body.end(), r.bytes.begin(), r.bytes.end());
        auto b1 = Body(1, body), b2 = Body(1, body);
        lua::Value bound = Binding(1, *b1), stacked = Stack(1, *b2);
        if (r.value) {
            std::string pred = std::string("#t.a == 2 and (function(v) return ") + r.value +
                               " end)(t.a[1]) and (function(v) return " + r.value + " end)(t.a[2])";
            EXPECT_TRUE(Holds(bound, pred));
            EXPECT_TRUE(Holds(stacked, pred));
            EXPECT_EQ(b2->intReadIndex(), body.size());
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            std::string code = std::to_string(r.code);
            EXPECT_TRUE(Holds(bound, "next(t.a) == nil"));
            EXPECT_TRUE(stacked.IsNil());
            EXPECT_TRUE(Logged("E: UnKnow Array Value Data Type, Proto:1 DataType:" + code));
            EXPECT_TRUE(Logged("E: UnKnow Data Type Proto:1 DataType:" + code));
            EXPECT_EQ(b1->intReadIndex(), 2u);
        }
    }
}

// Guards the binding's unsigned 64-bit switch on code 8 in both decoders: off (the start value),
// eight FF bytes arrive signed, -1; on, unsigned; code 9 stays signed either way.
TEST_F(DecoderFixture, UnsignedSwitchDecidesCode8) {
    Schemas("{ S1 = {{'u', 8}, {'s', 9}, {'a', 11, 8}} }");
    Bytes body = kFF8;
    body.insert(body.end(), kFF8.begin(), kFF8.end());
    body.insert(body.end(), {0, 1});
    body.insert(body.end(), kFF8.begin(), kFF8.end());
    const char* sign = "getmetatable(int64.new(0))";
    const char* unsign = "getmetatable(uint64.new(0))";
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        lua::useUInt64Userdata = on;
        auto b1 = Body(1, body), b2 = Body(1, body);
        std::string pred = std::string("tostring(t.u) == '") + (on ? "18446744073709551615" : "-1") +
                           "' and getmetatable(t.u) == " + (on ? unsign : sign) + " and tostring(t.s) == '-1'" +
                           " and getmetatable(t.s) == " + sign + " and getmetatable(t.a[1]) == " + (on ? unsign : sign);
        EXPECT_TRUE(Holds(Binding(1, *b1), pred));
        EXPECT_TRUE(Holds(Stack(1, *b2), pred));
    }
    lua::useUInt64Userdata = false;
}

// Guards the wire settings' prefix widths: with 4-byte prefixes strings and byte strings take an
// unsigned 32-bit length.
TEST_F(DecoderFixture, FourBytePrefixes) {
    Game::Vek::WireSettings::intStringMaxLen = 4;
    Game::Vek::WireSettings::intBytesDataMaxLen = 4;
    Schemas("{ S1 = {{'s', 10}, {'b', 16}} }");
    Bytes body = {0, 0, 0, 2, 'h', 'i', 0, 0, 0, 1, 7};
    auto b1 = Body(1, body), b2 = Body(1, body);
    EXPECT_TRUE(Holds(Binding(1, *b1), "t.s == 'hi' and t.b == '\\7'"));
    EXPECT_TRUE(Holds(Stack(1, *b2), "t.s == 'hi' and t.b == '\\7'"));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
