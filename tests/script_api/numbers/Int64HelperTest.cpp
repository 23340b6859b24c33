// Int64Helper: exact decimal division at the limits of both integer kinds against a reference
// table made once with exact rational arithmetic (tests/fixtures/script_api/int64-division.txt),
// the double-precision forms and their conversion back, and the clamped ratios.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "script_api/base/ScriptError.h"
#include "script_api/numbers/Decimal96.h"
#include "script_api/numbers/Int64Helper.h"
#include "tests/script_api/cstools/HelperTestSupport.h"

namespace Game::Vek {
namespace {

using H = Int64Helper;
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// The result of one operation as the table writes it: a double, an integer or an error name.
using Run = std::function<std::string(const std::string& a, const std::string& b)>;

std::string Show(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

template <class Fn>
std::string Guard(Fn fn) {
    try {
        return fn();
    } catch (const ScriptError& e) {
        const std::string what = e.what();
        if (what == Decimal96::kDivideByZero) return "DIV0";
        if (what == Decimal96::kOverflow) return "OVERFLOW";
        return "ERROR " + what;
    }
}

std::int64_t I(const std::string& s) {
    return std::stoll(s);
}
std::uint64_t U(const std::string& s) {
    return std::stoull(s);
}
double D(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

std::map<std::string, Run> Operations() {
    auto dbl = [](double v) { return Show(v); };
    return {
        {"GetInt64Div", [=](auto& a, auto& b) { return dbl(H::GetInt64Div(I(a), D(b))); }},
        {"GetInt64Div2", [](auto& a, auto& b) { return std::to_string(H::GetInt64Div2(I(a), D(b))); }},
        {"GetInt64Mod", [=](auto& a, auto& b) { return dbl(H::GetInt64Mod(I(a), D(b))); }},
        {"GetInt64Mod2", [](auto& a, auto& b) { return std::to_string(H::GetInt64Mod2(I(a), D(b))); }},
        {"GetInt64DivValue2", [=](auto& a, auto& b) { return dbl(H::GetInt64DivValue2(I(a), I(b))); }},
        {"GetUInt64Div", [=](auto& a, auto& b) { return dbl(H::GetUInt64Div(U(a), D(b))); }},
        {"GetUInt64Div2", [](auto& a, auto& b) { return std::to_string(H::GetUInt64Div2(U(a), D(b))); }},
        {"GetUInt64Mod", [=](auto& a, auto& b) { return dbl(H::GetUInt64Mod(U(a), D(b))); }},
        {"GetUInt64Mod2", [](auto& a, auto& b) { return std::to_string(H::GetUInt64Mod2(U(a), D(b))); }},
        {"GetUInt64DivValue2", [=](auto& a, auto& b) { return dbl(H::GetUInt64DivValue2(U(a), U(b))); }},
    };
}

// Expected doubles are compared as doubles (the table writes them in Python's shortest form).
bool Same(const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    if (expected == "DIV0" || expected == "OVERFLOW" || actual == "DIV0" || actual == "OVERFLOW")
        return false;
    if (expected.find_first_of(".en") == std::string::npos) return false;  // integers must match as text
    return D(expected) == D(actual);
}

// Guards against quotients formed in double precision, rounding at the wrong digit, remainders with
// the wrong sign, truncation in the wrong direction, and missing or spurious range errors.
TEST(Int64HelperTest, DivisionMatchesExactReferenceTable) {
    std::istringstream table(Testing::FixtureText("int64-division.txt"));
    const auto operations = Operations();
    int checked = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string op, a, b, expected;
        fields >> op >> a >> b >> expected;
        auto it = operations.find(op);
        ASSERT_NE(it, operations.end()) << line;
        const std::string actual = Guard([&] { return it->second(a, b); });
        EXPECT_TRUE(Same(expected, actual)) << line << "  ->  " << actual;
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// Guards against the documented edge cases drifting (they are what scripts were written against).
TEST(Int64HelperTest, DocumentedEdgeCases) {
    EXPECT_EQ(H::GetUInt64Add2(0, -1), kU64Max);
    EXPECT_EQ(H::GetInt64Add2((std::int64_t{1} << 53) + 1, 0), std::int64_t{1} << 53);
    EXPECT_EQ(H::GetInt64DivValue2((std::int64_t{1} << 53) + 1, 3), 3002399751580331.0);
    EXPECT_NE(static_cast<double>((std::int64_t{1} << 53) + 1) / 3.0, 3002399751580331.0);
    EXPECT_EQ(H::GetInt64Div(7, 2), 3.5);
    EXPECT_EQ(H::GetInt64Div2(7, 2), 3);
    EXPECT_EQ(H::GetInt64Div2(-7, 2), -3);
    EXPECT_EQ(H::GetInt64Mod2(-7, 2), -1);
    EXPECT_EQ(H::GetInt64Div01Value(5, 0), 1.0);
    EXPECT_EQ(H::GetInt64Div01Value(0, 0), 0.0);
    EXPECT_EQ(H::GetInt64Div01Value(3, 4), 0.75);
    EXPECT_EQ(H::GetInt64Div01Value(5, 4), 1.0);
    EXPECT_EQ(H::GetInt64Div01Value4(0, 5, 0, 0), 1.0);
    EXPECT_EQ(H::GetInt64Div01Value4(0, 0, 0, 7), 0.0);
    EXPECT_EQ(H::GetUInt64Div01Value4(4294967295u, 4294967295u, 0, 1), 1.0);
    EXPECT_EQ(H::GetInt64Div01Value4(4294967295u, 4294967295u, 0, 1), -1.0);
    EXPECT_THROW(H::GetInt64Div(1, 0), ScriptError);
}

// Guards against the conversions back from double wrapping instead of saturating, and NaN becoming
// an arbitrary value.
TEST(Int64HelperTest, ConversionBackTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(H::ToInt64(1e300), kI64Max);
    EXPECT_EQ(H::ToInt64(-1e300), kI64Min);
    EXPECT_EQ(H::ToInt64(nan), 0);
    EXPECT_EQ(H::ToInt64(-2.9), -2);
    EXPECT_EQ(H::ToInt64(9223372036854775807.0), kI64Max);  // 2^63 as a double: saturates
    EXPECT_EQ(H::ToUInt64(1e300), kU64Max);
    EXPECT_EQ(H::ToUInt64(-1.0), kU64Max);
    EXPECT_EQ(H::ToUInt64(-2.5), kU64Max - 1);
    EXPECT_EQ(H::ToUInt64(-0.5), 0u);
    EXPECT_EQ(H::ToUInt64(nan), 0u);
    EXPECT_EQ(H::ToUInt64(18446744073709549568.0), 18446744073709549568u);
    EXPECT_EQ(H::GetInt64Minus2(kI64Min, 1e19), kI64Min);
    EXPECT_EQ(H::GetUInt64Multi2(3, 0.5), 1u);
    EXPECT_EQ(H::GetInt64Multi(3, 0.5), 1.5);
    EXPECT_EQ(H::GetUInt64Minus(0, 1), -1.0);
    EXPECT_EQ(H::ConvertUInt64ToDouble(kU64Max), 18446744073709551616.0);
}

// Guards against the clamped ratios dividing before their tests, or the joined words read with the
// wrong signedness.
TEST(Int64HelperTest, ClampedRatiosAndJoinedWords) {
    EXPECT_EQ(H::GetInt64Div01Value2(0, 0), 0.0);
    EXPECT_EQ(H::GetInt64Div01Value2(1, 0), 1.0);
    EXPECT_EQ(H::GetInt64Div01Value2(1, 3), 1.0 / 3.0);
    EXPECT_EQ(H::GetUInt64Div01Value2(kU64Max / 4, kU64Max), 0.25);
    EXPECT_THROW(H::GetUInt64Div01Value(1, 1e300), ScriptError);  // no decimal holds 1e300
    EXPECT_EQ(H::GetInt64DivValue4(0, 10, 0, 4), 2.5);
    EXPECT_EQ(H::GetUInt64DivValue4(1, 0, 0, 2), 2147483648.0);
    EXPECT_EQ(H::GetInt64DivValue4(0xFFFFFFFFu, 0xFFFFFFF6u, 0, 4), -2.5);
    EXPECT_THROW(H::GetUInt64DivValue4(0, 1, 0, 0), ScriptError);
}

}  // namespace
}  // namespace Game::Vek
