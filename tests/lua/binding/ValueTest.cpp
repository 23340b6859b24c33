// How values cross: numbers by target type, boxed 64-bit integers, byte arrays, engine value types
// as tables, containers.
#include <cmath>
#include <limits>
#include <map>

#include "BindingFixture.h"
#include "engine/math/Quaternion.h"

namespace bindingtest {
namespace {

class ValueTest : public BindingTest {};

// Guards: every number conversion is defined (no undefined behaviour under UBSan): integers keep
// their low bits, floats truncate toward zero and saturate, NaN gives 0, doubles beyond float range
// become infinities.
TEST_F(ValueTest, NumbersByTargetType) {
    auto r = reg();
    r.Function("I32", [](int32_t v) { return static_cast<double>(v); });
    r.Function("U8", [](uint8_t v) { return static_cast<double>(v); });
    r.Function("U32", [](uint32_t v) { return static_cast<double>(v); });
    r.Function("I64", [](int64_t v) { return std::to_string(v); });
    r.Function("F32", [](float v) { return static_cast<double>(v); });
    const std::pair<const char*, double> cases[] = {
        {"I32(-7.9)", -7},
        {"I32(7.9)", 7},
        {"I32(0/0)", 0},
        {"I32(1e300)", 2147483647},
        {"I32(-1e300)", -2147483648.0},
        {"I32(4294967301)", 5},
        {"U8(300)", 44},
        {"U8(-1)", 255},
        {"U8(-1.5)", 0},
        {"U32(0x1FFFFFFFF)", 4294967295.0},
        {"U32(1e20)", 4294967295.0},
    };
    for (auto& [expr, want] : cases) EXPECT_EQ(Eval(expr).AsNumber(), want) << expr;
    EXPECT_EQ(Eval("I64(1e300)").AsString(), "9223372036854775807");
    EXPECT_EQ(Eval("I64(math.mininteger)").AsString(), "-9223372036854775808");
    EXPECT_TRUE(std::isinf(Eval("F32(1e300)").AsNumber()));
    EXPECT_TRUE(std::isnan(Eval("F32(0/0)").AsNumber()));
    EXPECT_NE(ErrorOf("I32('12')").find("number expected, got string"), std::string::npos);
}

// Guards: 64-bit results reach scripts as boxes distinct from numbers, with exact text at the limits
// in both directions, and 64-bit parameters accept boxes and numbers.
TEST_F(ValueTest, Int64BoxesAtTheLimits) {
    auto r = reg();
    r.Function("MaxI64", [] { return std::numeric_limits<int64_t>::max(); });
    r.Function("MinI64", [] { return std::numeric_limits<int64_t>::min(); });
    r.Function("MaxU64", [] { return std::numeric_limits<uint64_t>::max(); });
    r.Function("EchoU64", [](uint64_t v) { return v; });
    r.Function("Native", []() -> lua_Integer { return 5; });
    EXPECT_EQ(Eval("type(MaxI64())").AsString(), "userdata");
    EXPECT_EQ(Eval("math.type(Native())").AsString(), "integer");
    EXPECT_EQ(Eval("tostring(MaxI64())").AsString(), "9223372036854775807");
    EXPECT_EQ(Eval("tostring(MinI64())").AsString(), "-9223372036854775808");
    EXPECT_EQ(Eval("tostring(MaxU64())").AsString(), "18446744073709551615");
    r.Function("EchoI64", [](int64_t v) { return v; });
    // Text -> box -> C++ -> box -> text at and around the limits.
    const std::pair<const char*, const char*> roundTrips[] = {
        {"int64", "9223372036854775807"},
        {"int64", "-9223372036854775808"},
        {"int64", "-1"},
        {"int64", "0"},
        {"uint64", "18446744073709551615"},
        {"uint64", "9223372036854775808"},
    };
    for (auto& [kind, text] : roundTrips) {
        std::string echo = std::string(kind) == "int64" ? "EchoI64" : "EchoU64";
        EXPECT_EQ(Eval("tostring(" + echo + "(" + kind + ".new('" + text + "')))").AsString(), text)
            << kind << " " << text;
    }
    EXPECT_EQ(Eval("tostring(EchoU64(uint64.new('18446744073709551615')))").AsString(),
              "18446744073709551615");
    EXPECT_EQ(Eval("tostring(EchoU64(12))").AsString(), "12");
    EXPECT_EQ(Eval("tostring(uint64.new('0xFFFFFFFFFFFFFFFF'))").AsString(), "18446744073709551615");
}

// Guards: box arithmetic wraps modulo 2^64 (no signed overflow), divides truncating with a script
// error for zero, compares mathematically across kinds and with numbers, and refuses bad text.
TEST_F(ValueTest, Int64Arithmetic) {
    Run("MAX = int64.new('9223372036854775807'); MIN = int64.new('-9223372036854775808');"
        "UMAX = uint64.new('18446744073709551615')");
    const std::pair<const char*, const char*> cases[] = {
        {"MAX + 1", "-9223372036854775808"},
        {"MIN - 1", "9223372036854775807"},
        {"-MIN", "-9223372036854775808"},
        {"MIN / -1", "-9223372036854775808"},
        {"MIN % -1", "0"},
        {"UMAX + 1", "0"},
        {"uint64.new(0) - 1", "18446744073709551615"},
        {"int64.new(-7) / 2", "-3"},
        {"int64.new(-7) // 2", "-4"},
        {"int64.new(-7) % 2", "-1"},
        {"MAX * 2", "-2"},
        {"int64.new(6) * 7", "42"},
        {"UMAX // 2", "9223372036854775807"},
        {"int64.new('123') .. 'x'", "123x"},
    };
    for (auto& [expr, want] : cases)
        EXPECT_EQ(Eval("tostring(" + std::string(expr) + ")").AsString(), want) << expr;
    EXPECT_TRUE(Eval("MIN < MAX and MAX < UMAX and int64.new(-1) < uint64.new(0) and MAX > 1e18").AsBool());
    EXPECT_TRUE(Eval("int64.new(5) == int64.new(5) and int64.new(5) ~= 5 and int64.equals(int64.new(5), 5)")
                    .AsBool());
    EXPECT_TRUE(Eval("int64.new(2) <= 2.5 and not (int64.new(3) < 2.5)").AsBool());
    EXPECT_EQ(Eval("math.type(MAX:tonumber())").AsString(), "integer");
    EXPECT_NE(ErrorOf("return MAX / 0").find("division by zero"), std::string::npos);
    EXPECT_NE(ErrorOf("return MAX + UMAX").find("cannot mix int64 and uint64"), std::string::npos);
    EXPECT_NE(ErrorOf("return int64.new('12x')").find("invalid text"), std::string::npos);
    EXPECT_NE(ErrorOf("return int64.new('9223372036854775808')").find("out of range"), std::string::npos);
    EXPECT_NE(ErrorOf("return uint64.new(-1)").find("out of range"), std::string::npos);
    EXPECT_NE(ErrorOf("return int64.new(1.5)").find("no integer representation"), std::string::npos);
}

// Guards: byte parameters take byte arrays and Lua strings (binary-safe); a byte array is shared
// by reference and keeps one userdata per buffer.
TEST_F(ValueTest, ByteArrays) {
    lua::ByteArray kept(std::string_view("ab\0c", 4));
    auto r = reg();
    r.Function("Size", [](std::span<const uint8_t> b) { return static_cast<int>(b.size()); });
    r.Function("Copy", [](std::vector<uint8_t> v) { return v; });
    r.Function("Kept", [kept] { return kept; });
    r.Function("Poke", [](lua::ByteArray a) { a.bytes()[0] = 'Z'; });
    EXPECT_EQ(Eval("Size('ab\\0c')").AsInteger(), 4);
    EXPECT_EQ(Eval("Size(ByteArray.New(10))").AsInteger(), 10);
    EXPECT_EQ(Eval("Copy('xyz'):AsString()").AsString(), "xyz");
    EXPECT_TRUE(Eval("rawequal(Kept(), Kept())").AsBool());
    Run("Poke(Kept())");
    EXPECT_EQ(kept.bytes()[0], 'Z');
    Run("local b = Kept(); b[2] = 66");
    EXPECT_EQ(kept.bytes()[1], 'B');
    EXPECT_EQ(Eval("#Kept()").AsInteger(), 4);
    EXPECT_EQ(Eval("Kept().Length").AsInteger(), 4);
    EXPECT_EQ(Eval("Kept():AsString(2, 2)").AsString(), "B");
    EXPECT_NE(ErrorOf("return Kept()[5]").find("out of range"), std::string::npos);
    EXPECT_NE(ErrorOf("Kept()[1] = 256").find("0..255"), std::string::npos);
    EXPECT_NE(ErrorOf("Size(12)").find("ByteArray or string expected"), std::string::npos);
}

// Guards: engine value types cross as tables by field, and come out with the base scripts'
// metatables; the script-side rotation agrees with the engine's.
TEST_F(ValueTest, ValueTypesAsTables) {
    auto r = reg();
    r.Function("Grow", [](const vessa::Vector3& v) { return vessa::Vector3(v.x * 2, v.y * 2, v.z * 2); });
    r.Function("Rotate", [](const vessa::Quaternion& q, const vessa::Vector3& v) { return q * v; });
    r.Function("Euler", [](float x, float y, float z) { return vessa::Quaternion::Euler(x, y, z); });
    r.Function("Tint", [](vessa::Color c) { return c; });
    r.Function("Area", [](vessa::Rect rc) { return rc.width * rc.height; });
    EXPECT_EQ(Eval("tostring(Grow({x = 1, y = 2, z = 3}))").AsString(), "(2.00, 4.00, 6.00)");
    EXPECT_TRUE(Eval("getmetatable(Grow(Vector3.New(1, 0, 0))) == Vector3").AsBool());
    EXPECT_DOUBLE_EQ(Eval("Grow(Vector3.New(3, 4, 0)).magnitude").AsNumber(), 10.0);
    EXPECT_TRUE(Eval("Grow(Vector3.up) == Vector3.New(0, 2, 0)").AsBool());
    EXPECT_TRUE(Eval("Rotate(Euler(10, 20, 30), Vector3.New(1, 2, 3)) == Quaternion.Euler(10, 20, 30) * "
                     "Vector3.New(1, 2, 3)")
                    .AsBool());
    EXPECT_TRUE(Eval("Euler(10, 20, 30) == Quaternion.Euler(10, 20, 30)").AsBool());
    EXPECT_NEAR(Eval("Quaternion.Euler(10, 20, 30).eulerAngles.y").AsNumber(), 20.0, 1e-3);
    EXPECT_DOUBLE_EQ(Eval("Tint(Color.red).a").AsNumber(), 1.0);
    EXPECT_DOUBLE_EQ(Eval("Area(Rect.New(0, 0, 2, 3))").AsNumber(), 6.0);
    EXPECT_DOUBLE_EQ(Eval("Grow({x = 'no'}).x").AsNumber(), 0.0);  // a non-number field reads 0
    EXPECT_NE(ErrorOf("Grow(5)").find("Vector3 expected, got number"), std::string::npos);
}

// Guards: lists, maps and optionals are copied as tables both ways, with a clear error for a bad
// element.
TEST_F(ValueTest, Containers) {
    auto r = reg();
    r.Function("Rev", [](std::vector<std::string> v) {
        std::reverse(v.begin(), v.end());
        return v;
    });
    r.Function("Keys", [](const std::map<std::string, int>& m) {
        int sum = 0;
        for (auto& [k, v] : m) sum += v;
        return sum;
    });
    r.Function("Maybe", [](std::optional<int> v) { return v ? std::optional<int>(*v + 1) : std::nullopt; });
    EXPECT_EQ(Eval("table.concat(Rev({'a', 'b', 'c'}), ',')").AsString(), "c,b,a");
    EXPECT_EQ(Eval("Keys({a = 1, b = 2})").AsInteger(), 3);
    EXPECT_EQ(Eval("Maybe(1)").AsInteger(), 2);
    EXPECT_TRUE(Eval("Maybe(nil) == nil").AsBool());
    EXPECT_NE(ErrorOf("Rev({'a', 2})").find("bad element #2 of a list (string expected, got number)"),
              std::string::npos);
}

}  // namespace
}  // namespace bindingtest
