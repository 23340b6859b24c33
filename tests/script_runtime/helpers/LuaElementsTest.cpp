// LuaElements: the number-conversion rule, the typed and untyped reads and their failures, and the
// lists scripts build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script_runtime/LuaElements.h"
#include "tests/script_runtime/RuntimeTestSupport.h"

namespace {

using Game::Vek::LuaElements;
using E = LuaElements::Element;

// Guards the one conversion rule for every integer width, including NaN, infinities and values
// beyond the 64-bit range (no undefined float-to-integer casts).
TEST(LuaElementsRule, IntegerConversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        long long i8, u8, i16, u16, i32, u32;
        int64_t i64;
        uint64_t u64;
    };
    const Case cases[] = {
        {1.9, 1, 1, 1, 1, 1, 1, 1, 1},
        {-1.9, -1, 255, -1, 65535, -1, 4294967295, -1, UINT64_MAX},
        {300, 44, 44, 300, 300, 300, 300, 300, 300},
        {200, -56, 200, 200, 200, 200, 200, 200, 200},
        {-129, 127, 127, -129, 65407, -129, 4294967167, -129, UINT64_MAX - 128},
        {40000, 64, 64, -25536, 40000, 40000, 40000, 40000, 40000},
        {3e9, 0, 0, 24064, 24064, -1294967296, 3000000000, 3000000000, 3000000000},
        {4294967296.0, 0, 0, 0, 0, 0, 0, 4294967296, 4294967296},
        {1e19, -1, 0, -1, 0, -1, 2313682944, INT64_MAX, 10000000000000000000ull},
        {1e30, -1, 255, -1, 65535, -1, 4294967295, INT64_MAX, UINT64_MAX},
        {-1e30, 0, 0, 0, 0, 0, 0, INT64_MIN, 0x8000000000000000ull},
        {inf, -1, 255, -1, 65535, -1, 4294967295, INT64_MAX, UINT64_MAX},
        {-inf, 0, 0, 0, 0, 0, 0, INT64_MIN, 0x8000000000000000ull},
        {nan, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(*LuaElements::ConvertNumber<int8_t>(c.x), c.i8);
        EXPECT_EQ(*LuaElements::ConvertNumber<uint8_t>(c.x), c.u8);
        EXPECT_EQ(*LuaElements::ConvertNumber<int16_t>(c.x), c.i16);
        EXPECT_EQ(*LuaElements::ConvertNumber<uint16_t>(c.x), c.u16);
        EXPECT_EQ(*LuaElements::ConvertNumber<int32_t>(c.x), c.i32);
        EXPECT_EQ(*LuaElements::ConvertNumber<uint32_t>(c.x), c.u32);
        EXPECT_EQ(*LuaElements::ConvertNumber<int64_t>(c.x), c.i64);
        EXPECT_EQ(*LuaElements::ConvertNumber<uint64_t>(c.x), c.u64);
    }
}

// Guards float rounding and the types a number never becomes.
TEST(LuaElementsRule, FloatAndNonNumericTargets) {
    EXPECT_EQ(*LuaElements::ConvertNumber<float>(0.1), 0.1f);
    EXPECT_EQ(*LuaElements::ConvertNumber<float>(1e40), std::numeric_limits<float>::infinity());
    EXPECT_EQ(*LuaElements::ConvertNumber<float>(-1e40), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(*LuaElements::ConvertNumber<float>(std::nan(""))));
    EXPECT_FALSE(LuaElements::ConvertNumber<bool>(1));
    EXPECT_FALSE(LuaElements::ConvertNumber<double>(1));
    EXPECT_FALSE(LuaElements::ConvertNumber<vessa::Vector3>(1));
}

// Guards the typed reads: conversions in range, defaults past the end, and read errors for a
// number read as bool, a negative index and a released list.
TEST(LuaElementsReads, TypedReads) {
    LuaElements e({E(1.9), E(-1.9), E(300.0)});
    EXPECT_EQ(e.GetArg<int32_t>(0), 1);
    EXPECT_EQ(e.GetArg<int32_t>(1), -1);
    EXPECT_EQ(e.GetArg<uint8_t>(2), 44);
    EXPECT_EQ(e.GetArg<uint32_t>(1), 4294967295u);
    EXPECT_EQ(e.GetArg<float>(0), 1.9f);
    EXPECT_TRUE(e.GetArg<bool>(5, true));
    EXPECT_FALSE(e.GetArg<bool>(5));
    EXPECT_EQ(e.GetArg<int>(7, 9), 9);
    EXPECT_EQ(e.GetArg<vessa::Vector3>(3), vessa::Vector3());
    EXPECT_THROW(e.GetArg<bool>(0), LuaElements::ReadError);
    EXPECT_THROW(e.GetArg<double>(0), LuaElements::ReadError);
    EXPECT_FALSE(e.TryGetArg<std::string>(0));
    EXPECT_FALSE(e.TryGetArg<int>(-1));
    EXPECT_THROW(e.GetArg<int>(-1, 5), LuaElements::ReadError);
    EXPECT_THROW(e.GetArg(-1), LuaElements::ReadError);
    EXPECT_THROW(e.GetArgs(-1), LuaElements::ReadError);

    e.Release();
    EXPECT_EQ(e.ArgCount(), 0);
    EXPECT_FALSE(e.GetArgs(0));
    EXPECT_THROW(e.GetArg(0), LuaElements::ReadError);
    EXPECT_THROW(e.GetArg<int>(0), LuaElements::ReadError);
}

// Guards the untyped reads and GetArgs: null (not an empty list) at or past the end.
TEST(LuaElementsReads, UntypedReadsAndSlices) {
    LuaElements e({E(1.0), E(std::string("two")), E()});
    EXPECT_EQ(std::get<std::string>(e.GetArg(1)), "two");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(e.GetArg(9)));
    EXPECT_EQ(std::get<double>(e.GetArg(9, E(5.0))), 5.0);
    auto tail = e.GetArgs(1);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->size(), 2u);
    EXPECT_FALSE(e.GetArgs(3));
    EXPECT_FALSE(LuaElements().GetArgs(0));
}

class LuaElementsScriptTest : public runtimetest::RuntimeTest {
protected:
    std::shared_ptr<LuaElements> captured;
    void SetUp() override {
        RuntimeTest::SetUp();
        NewState().Start();
        lua::Registry(*state).Function("Capture", [this](std::shared_ptr<LuaElements> e) { captured = e; });
    }
};

// Guards what a script-built list holds: numbers as doubles, booleans, texts, nil, the engine value
// types, engine objects (reading null once destroyed) and other values as script values; SetArgs
// replaces and Release empties the list.
TEST_F(LuaElementsScriptTest, ListsBuiltByScripts) {
    auto* go = vessa::GameObject::Create("Target");
    state->SetGlobal("target", go);
    Run("list = Game.Vek.LuaElements.New(1.9, true, 's', nil, Vector3.New(1, 2, 3), target, {k = 1}, 7) "
        "Capture(list)");
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->ArgCount(), 8);
    EXPECT_EQ(captured->GetArg<float>(0), 1.9f);
    EXPECT_TRUE(captured->GetArg<bool>(1));
    EXPECT_EQ(captured->GetArg<std::string>(2), "s");
    EXPECT_EQ(captured->GetArg<vessa::Object*>(3), nullptr);
    EXPECT_THROW(captured->GetArg<bool>(3), LuaElements::ReadError);
    EXPECT_EQ(captured->GetArg<vessa::Vector3>(4), vessa::Vector3(1, 2, 3));
    EXPECT_EQ(captured->GetArg<vessa::GameObject*>(5), go);
    EXPECT_THROW(captured->GetArg<vessa::Transform*>(5), LuaElements::ReadError);
    EXPECT_EQ(captured->GetArg<lua::Value>(6).AsTable().Get<int>("k"), 1);
    EXPECT_EQ(captured->GetArg<int64_t>(7), 7);
    vessa::Object::DestroyImmediate(go);
    EXPECT_EQ(captured->GetArg<vessa::GameObject*>(5), nullptr);

    Run("list:SetArgs(3, 4)");
    EXPECT_EQ(captured->ArgCount(), 2);
    EXPECT_EQ(captured->GetArg<int>(1), 4);
    Run("list:Release()");
    EXPECT_TRUE(captured->released());
}

}  // namespace
